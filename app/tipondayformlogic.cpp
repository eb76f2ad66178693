/*
 * TipBrowser keeps a position among the sorted files of the program's Tips folder. It starts one
 * past the stored TipIndex, and each step lists the folder again, wraps the position through
 * WrapTipIndex and reads that file with ReadTipFile. Store writes the position back together with
 * ShowOnStart.
 */
#include "app/tipondayformlogic.h"

#include "core/appstate.h"
#include "core/settings.h"
#include "platform/textfile.h"

#include <QDir>
#include <limits>

namespace lexarion {

QStringList TipFileNames(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QString ReadTipFile(const QString& path) {
    const LimitedRead read = ReadFileBytes(path, FileKind::Tip);
    // Size is checked first, so an oversized file is named in the text rather than reported as a
    // plain read error.
    if (read.tooLarge)
        return TipTooLargeText.arg(QDir::toNativeSeparators(path));
    if (!read.bytes)
        return TipReadErrorText.toString();
    QString text;
    for (const QString& line : DecodeLines(*read.bytes).lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

qint32 WrapTipIndex(qint32 index, qint32 count) {
    // With count 5, -1 becomes 4 and 5 becomes 0. With count 0, 0 stays 0, which is above count -
    // 1 = -1, so Show returns nothing.
    if (index < 0)
        return count - 1;
    if (index > count - 1)
        return 0;
    return index;
}

TipBrowser::TipBrowser(const AppState& app) : app_(app) {
    // A value beyond the 32-bit range (hand-edited) reads as the default.
    index_ = Read(app_, setting::TipIndex);
    // The increment stops at the largest value, which Show then wraps to 0.
    if (index_ < std::numeric_limits<qint32>::max())
        ++index_;
}

std::optional<QString> TipBrowser::Show() {
    const QString folder = ProgramFilePath(app_, QStringLiteral("Tips"));
    const QStringList files = TipFileNames(folder);
    const qint32 count = qint32(files.size());
    index_ = WrapTipIndex(index_, count);
    if (index_ < 0 || index_ > count - 1)
        return std::nullopt;
    return ReadTipFile(AddBackslash(folder) + files.at(index_));
}

std::optional<QString> TipBrowser::Back() {
    --index_;
    return Show();
}

std::optional<QString> TipBrowser::Forward() {
    if (index_ < std::numeric_limits<qint32>::max())
        ++index_;
    return Show();
}

bool TipBrowser::ShowOnStartChecked() const {
    // As start-up reads it: a fresh user is not shown the tip at start-up, and the box says so.
    return Read(app_, setting::ShowOnStart);
}

void TipBrowser::Store(bool showOnStart) const {
    SettingsBatch(app_)
        .Set(setting::ShowOnStart, showOnStart)
        .Set(setting::TipIndex, index_)
        .Write();
}

} // namespace lexarion
