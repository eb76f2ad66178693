#include "core/savelog.h"

#include "core/appstate.h"
#include "core/dialogguard.h"
#include "core/keptoriginal.h"
#include "core/settings.h"
#include "platform/filelock.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace lexarion {

namespace {

QString FaultKey(const QString& path, SaveFault fault) {
    return QString::number(int(fault)) + u'|' + path;
}

// Shows `message` in the program's message box.
void Show(const AppState& app, const QString& message, const QString& title, MessageIcon icon) {
    if (MessagePresenter* presenter = app.Presenter()) {
        // The writers take the state as const because they change nothing of it; the box marks
        // the screen as held while it is open, as every message of the program does.
        AppState& state = const_cast<AppState&>(app);
        DialogGuard guard(state);
        presenter->ShowMessage(message, title, icon);
    }
}

} // namespace

bool SaveLog::FirstFailure(const QString& path, SaveFault fault) {
    const QString key = FaultKey(path, fault);
    if (told_.contains(key))
        return false;
    told_.insert(key);
    return true;
}

void SaveLog::Saved(const QString& path) {
    for (auto it = told_.begin(); it != told_.end();) {
        if (it->section(u'|', 1) == path)
            it = told_.erase(it);
        else
            ++it;
    }
}

bool SaveLog::FirstNotice(const QString& path, QStringView notice) {
    const QString key = notice.toString() + u'|' + path;
    if (noticed_.contains(key))
        return false;
    noticed_.insert(key);
    return true;
}

void SaveLog::SetBase(const QString& path, const QStringList& lines) {
    bases_.insert(path, lines);
}

std::optional<QStringList> SaveLog::Base(const QString& path) const {
    const auto found = bases_.constFind(path);
    if (found == bases_.constEnd())
        return std::nullopt;
    return *found;
}

void SaveLog::AddPending(const PendingSetting& setting) {
    for (PendingSetting& pending : pending_) {
        if (pending.file == setting.file &&
            pending.section.compare(setting.section, Qt::CaseInsensitive) == 0 &&
            pending.key.compare(setting.key, Qt::CaseInsensitive) == 0) {
            pending.value = setting.value;
            return;
        }
    }
    pending_.append(setting);
}

std::optional<QString> SaveLog::Pending(const QString& file, const QString& section,
                                        const QString& key) const {
    for (const PendingSetting& pending : pending_)
        if (pending.file == file && pending.section.compare(section, Qt::CaseInsensitive) == 0 &&
            pending.key.compare(key, Qt::CaseInsensitive) == 0)
            return pending.value;
    return std::nullopt;
}

QList<SaveLog::PendingSetting> SaveLog::TakePending(const QString& file) {
    QList<PendingSetting> taken;
    for (qsizetype i = 0; i < pending_.size();) {
        if (pending_[i].file == file)
            taken.append(pending_.takeAt(i));
        else
            ++i;
    }
    return taken;
}

QString SaveFailureMessage(QStringView what, const QString& path, SaveFault fault) {
    return u"无法保存"_qs + what.toString() + u"：\n"_qs + QDir::toNativeSeparators(path) +
           u"\n\n"_qs + SaveFaultText(fault) + u"\n修改仍保留在程序中，下次保存时会再试。"_qs;
}

bool ReportSave(const AppState& app, const QString& path, SaveFault fault, QStringView what) {
    if (fault == SaveFault::None) {
        app.saveLog->Saved(path);
        return true;
    }
    const QString message = SaveFailureMessage(what, path, fault);
    qWarning("%s", qPrintable(message));
    if (!app.saveLog->FirstFailure(path, fault))
        return false;
    Show(app, message, u"保存失败"_qs, MessageIcon::Error);
    return false;
}

QString LostAtEndMessage(QStringView what, const QString& path, SaveFault fault, qsizetype count) {
    return u"无法保存"_qs + what.toString() + u"：\n"_qs + QDir::toNativeSeparators(path) +
           u"\n\n"_qs + SaveFaultText(fault) +
           u"\n程序结束时仍有 %1 条记录没能写入，它们没有保存下来。"_qs.arg(count);
}

void ReportLostAtEnd(const AppState& app, const QString& path, SaveFault fault, QStringView what,
                     qsizetype count) {
    const QString message = LostAtEndMessage(what, path, fault, count);
    qWarning("%s", qPrintable(message));
    Show(app, message, u"保存失败"_qs, MessageIcon::Error);
}

QString UnreadFileMessage(QStringView what, const QString& path, SaveFault fault) {
    return u"没有读取"_qs + what.toString() + u"：\n"_qs + QDir::toNativeSeparators(path) +
           u"\n\n"_qs + SaveFaultText(fault) + u"\n程序按没有这个文件的情况继续运行。"_qs;
}

void ReportUnreadFile(const AppState& app, const QString& path, SaveFault fault, QStringView what) {
    const QString message = UnreadFileMessage(what, path, fault);
    qWarning("%s", qPrintable(message));
    if (!app.saveLog->FirstFailure(path, fault))
        return;
    Show(app, message, u"读取失败"_qs, MessageIcon::Warning);
}

QString SetAsideMessage(QStringView what, const QString& path, const QString& aside) {
    return u"无法读取"_qs + what.toString() + u"：\n"_qs + QDir::toNativeSeparators(path) +
           u"\n\n它不是程序能读懂的"_qs + what.toString() + u"，已原样改名保存为：\n"_qs +
           QDir::toNativeSeparators(aside) + u"\n程序从新的"_qs + what.toString() + u"开始。"_qs;
}

void ReportSetAside(const AppState& app, const QString& path, const QString& aside,
                    QStringView what) {
    const QString message = SetAsideMessage(what, path, aside);
    qWarning("%s", qPrintable(message));
    Show(app, message, u"读取失败"_qs, MessageIcon::Warning);
}

bool LeadsOutOfUserFolder(const AppState& app, const QString& path) {
    // Only the file itself can lead elsewhere: the folders on its way are the user folder's own.
    // Asked at every setting read, so the common case costs one lstat.
    if (app.currentUser.isEmpty() || !QFileInfo(path).isSymLink())
        return false;
    const QString userFolder = UserFilePath(app, QString());
    return QFileInfo(path).absoluteFilePath().startsWith(userFolder) &&
           !StaysInFolder(path, userFolder);
}

void TellUnreadSettings(const AppState& app) {
    for (const QString& file :
         {UserSettingsFile(app), ComputerSettingsFile(app), GlobalSettingsFile(app)}) {
        if (LeadsOutOfUserFolder(app, file))
            ReportUnreadFile(app, file, SaveFault::LinkOutside, u"设置");
        else if (IsTooLarge(file, FileKind::Settings))
            ReportUnreadFile(app, file, SaveFault::TooLarge, u"设置");
    }
}

QString SaveFolderFor(const AppState& app, const QString& path) {
    if (!app.currentUser.isEmpty()) {
        const QString userFolder = UserFilePath(app, QString());
        if (QFileInfo(path).absoluteFilePath().startsWith(userFolder))
            return userFolder;
    }
    return AddBackslash(app.ProgramFolder());
}

QStringList MergeLines(const QStringList& base, const QStringList& ours,
                       const QStringList& theirs) {
    if (theirs == base)
        return ours;
    QHash<QString, qsizetype> baseCount, ourCount, theirCount;
    for (const QString& line : base)
        ++baseCount[line];
    for (const QString& line : ours)
        ++ourCount[line];
    for (const QString& line : theirs)
        ++theirCount[line];
    // How many of each line the merge holds: each side's change applies, and the same change
    // made on both sides (the same line added, or removed) counts once.
    QHash<QString, qsizetype> target;
    const auto aim = [&](const QString& line) {
        if (target.contains(line))
            return;
        const qsizetype b = baseCount.value(line);
        const qsizetype o = ourCount.value(line) - b;
        const qsizetype t = theirCount.value(line) - b;
        const qsizetype change = (o > 0 && t > 0)   ? std::max(o, t)
                                 : (o < 0 && t < 0) ? std::min(o, t)
                                                    : o + t;
        target.insert(line, std::max<qsizetype>(0, b + change));
    };
    for (const QString& line : ours)
        aim(line);
    for (const QString& line : theirs)
        aim(line);
    // Our lines in our order, then the other side's additions in theirs.
    QStringList merged;
    merged.reserve(ours.size());
    for (const QStringList* side : {&ours, &theirs}) {
        for (const QString& line : *side) {
            qsizetype& left = target[line];
            if (left > 0) {
                merged.append(line);
                --left;
            }
        }
    }
    return merged;
}

namespace {

// True when a line the program keeps without reading it would not come back byte for byte
// (bytes that are no text in the file's encoding).
bool KeptLinesChange(QByteArrayView bytes, TextEncoding encoding, const QStringList& kept) {
    if (kept.isEmpty())
        return false;
    if (encoding == TextEncoding::Utf8Bom) {
        bytes = bytes.sliced(3);
        encoding = TextEncoding::Utf8;
    }
    bool changes = false;
    ForEachLine(bytes, [&](QByteArrayView raw) {
        const QString line = DecodeText(raw, encoding);
        if (!changes && kept.contains(line) && EncodeText(line, encoding) != raw)
            changes = true;
    });
    return changes;
}

// What cannot be written back as it was is set aside, whole, before a rewrite: as
// "<path>.bak", or "<path>.bak-2" and on when an earlier original holds other bytes there. The
// user is told where, once for each original.
void SetAsideOriginal(const AppState& app, const QString& path, const QByteArray& bytes,
                      TextEncoding encoding, const QStringList& kept, const QString& folder) {
    if (!KeptLinesChange(bytes, encoding, kept))
        return;
    QString original = path + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(original) || QFileInfo(original).isSymLink(); ++n) {
        if (ReadFileBytes(original, qint64(bytes.size())).bytes == bytes)
            return; // set aside already
        original = path + QStringLiteral(".bak-%1").arg(n);
    }
    if (ReplaceFile(original, bytes, folder) != SaveFault::None)
        return;
    Show(
        app,
        KeptOriginalMessage.arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(original)),
        u"信息"_qs, MessageIcon::Information);
}

} // namespace

void SetAsideUnkeptOriginal(const AppState& app, const QString& path, const QByteArray& bytes,
                            const ListFileKind& kind) {
    const QString folder = SaveFolderFor(app, path);
    if (!kind.keptOf || !StaysInFolder(path, folder))
        return;
    const TextLines file = DecodeLines(bytes);
    SetAsideOriginal(app, path, bytes, file.encoding, kind.keptOf(file.lines), folder);
}

bool SaveListFile(const AppState& app, const QString& path, QStringList& lines,
                  const ListFileKind& kind) {
    const QString folder = SaveFolderFor(app, path);
    // What lies outside the user's folder is neither read nor written.
    if (!StaysInFolder(path, folder))
        return ReportSave(app, path, SaveFault::LinkOutside, kind.what);
    // Held from the reading to the writing, so that no other writer's change falls between.
    const FileWriteLock lock(path);
    if (lock.TimedOut())
        return ReportSave(app, path, SaveFault::Failed, kind.what);
    const LimitedRead read = ReadFileBytes(path, kind.size);
    const std::optional<QByteArray>& bytes = read.bytes;
    TextEncoding encoding = TextEncoding::Gb18030;
    QStringList kept;
    if (bytes) {
        const TextLines file = DecodeLines(*bytes);
        encoding = file.encoding;
        if (const std::optional<QStringList> base = app.saveLog->Base(path))
            lines = MergeLines(*base, lines, kind.listOf(file.lines));
        if (kind.keptOf)
            kept = kind.keptOf(file.lines);
        // Set aside when the file was read, as a rule; here when it has changed since.
        SetAsideOriginal(app, path, *bytes, encoding, kept, folder);
    }
    SaveFault fault = SaveFault::None;
    if (read.tooLarge) {
        fault = SaveFault::TooLarge;
    } else if (!bytes && QFileInfo::exists(path)) {
        fault = QFileInfo(path).isFile() ? SaveFault::NoPermission : SaveFault::NotAFile;
    } else {
        const QByteArray out = EncodeLines(kept + lines, encoding);
        // A file that holds these bytes already is left alone.
        if (!bytes || *bytes != out)
            fault = ReplaceFile(path, out, folder);
    }
    if (fault == SaveFault::None)
        app.saveLog->SetBase(path, lines);
    return ReportSave(app, path, fault, kind.what);
}

} // namespace lexarion
