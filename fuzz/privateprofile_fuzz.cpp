// The private-profile engine on any file: any key reads without harm; a value written is the
// value read back, and every other line of the file stays as it was: byte for byte, or, when the
// write had to store a code-page file as UTF-8 to keep it readable, as the same text.

#include "fuzzsupport.h"
#include "platform/privateprofile.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"

#include <QList>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

using namespace lexarion;

namespace {

// A short name of letters and digits, never empty: the shape of every section and key the
// program writes.
QString NameFrom(FuzzedDataProvider& input, size_t longest) {
    static const char alphabet[] = "abcABC019xyzGnrl";
    QString name;
    const size_t length = input.ConsumeIntegralInRange<size_t>(1, longest);
    for (size_t i = 0; i < length; ++i)
        name += QLatin1Char(alphabet[input.ConsumeIntegralInRange<size_t>(0, 15)]);
    return name;
}

// A value of name characters and a few Chinese ones: "郑" and "叶" have GB18030 bytes that also
// form UTF-8, "中" and "文" do not.
QString ValueFrom(FuzzedDataProvider& input, size_t longest) {
    static const QString alphabet = QString::fromUtf8("abcABC019xyz=郑叶中文");
    QString value;
    const size_t length = input.ConsumeIntegralInRange<size_t>(1, longest);
    for (size_t i = 0; i < length; ++i)
        value += alphabet[qsizetype(input.ConsumeIntegralInRange<size_t>(0, alphabet.size() - 1))];
    return value;
}

// The lines of a file as text: a UTF-8 byte-order mark marks the encoding and belongs to no line
// (a file of a mark alone has none, and the first line written after it follows the mark).
QList<QByteArray> Lines(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QList<QByteArray> lines;
    ForEachLine(bytes, [&](QByteArrayView line) { lines.append(line.toByteArray()); });
    return lines;
}

// The lines of a file as the program reads them.
QStringList TextLinesOf(const QByteArray& bytes) {
    return DecodeLines(bytes).lines;
}

template <typename Line> bool IsSubsequence(const QList<Line>& part, const QList<Line>& whole) {
    qsizetype j = 0;
    for (const Line& line : part) {
        while (j < whole.size() && whole[j] != line)
            ++j;
        if (j == whole.size())
            return false;
        ++j;
    }
    return true;
}

template <typename Line> qsizetype DifferingLines(const QList<Line>& a, const QList<Line>& b) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        count += a[i] != b[i];
    return count;
}

// At most the key's line replaced, or up to two lines (a section header and the key) added.
template <typename Line>
void CheckOtherLinesKept(const QList<Line>& before, const QList<Line>& after) {
    if (after.size() == before.size())
        FUZZ_CHECK(DifferingLines(before, after) <= 1);
    else
        FUZZ_CHECK(after.size() <= before.size() + 2 && IsSubsequence(before, after));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const QString section = NameFrom(input, 6);
    const QString key = NameFrom(input, 6);
    const QString value = input.ConsumeBool() ? QString() : ValueFrom(input, 12);
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QByteArray before(rest.data(), qsizetype(rest.size()));
    const QString file = fuzz::WriteScratchFile(QStringLiteral("profile.ini"), before);

    GetPrivateProfileString(section, key, QStringLiteral("default"), file);
    GetPrivateProfileValue(section, key, file);

    if (!WritePrivateProfileString(section, key, value, file)) {
        FUZZ_CHECK(fuzz::ReadScratchFile(file) == before);
        return 0;
    }
    FUZZ_CHECK(GetPrivateProfileValue(section, key, file) == value);

    const QByteArray after = fuzz::ReadScratchFile(file);
    const TextEncoding oldEncoding = DetectEncoding(before);
    const TextEncoding newEncoding = DetectEncoding(after);
    if (newEncoding == oldEncoding) {
        CheckOtherLinesKept(Lines(before), Lines(after));
    } else {
        // Stored as UTF-8 to stay readable, or the write took out the file's only non-ASCII text.
        FUZZ_CHECK((oldEncoding == TextEncoding::Gb18030 && newEncoding == TextEncoding::Utf8Bom) ||
                   IsAscii(after));
        CheckOtherLinesKept(TextLinesOf(before), TextLinesOf(after));
    }
    return 0;
}
