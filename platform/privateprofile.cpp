#include "platform/privateprofile.h"

#include "platform/textcodec.h"
#include "platform/textfile.h"

#include <QFileInfo>
#include <vector>

namespace lexarion {

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView TrimBlanks(QStringView s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

QStringView StripQuotes(QStringView s) {
    if (s.size() >= 2 && (s.front() == u'"' || s.front() == u'\'') && s.back() == s.front())
        return s.sliced(1, s.size() - 2);
    return s;
}

enum class LineKind { Other, Section, Key };

struct ProfileLine {
    qsizetype begin = 0;  // offset of the line's text in the file
    qsizetype length = 0; // without the line ending
    qsizetype next = 0;   // offset of the following line
    LineKind kind = LineKind::Other;
    QString name;         // section or key name, trimmed
    QString value;        // key value, trimmed and unquoted
    qsizetype keyEnd = 0; // in the decoded line: where the key name (untrimmed) ends
};

struct ProfileFile {
    QByteArray bytes;
    TextEncoding encoding = TextEncoding::Gb18030;
    qsizetype bodyStart = 0; // after a byte-order mark
    std::vector<ProfileLine> lines;
};

ProfileLine ParseLine(QStringView text) {
    ProfileLine line;
    const QStringView t = TrimBlanks(text);
    if (t.isEmpty() || t.front() == u';')
        return line;
    if (t.front() == u'[') {
        const qsizetype close = t.indexOf(u']');
        line.kind = LineKind::Section;
        line.name = TrimBlanks(t.sliced(1, (close < 0 ? t.size() : close) - 1)).toString();
        return line;
    }
    line.kind = LineKind::Key;
    const qsizetype eq = text.indexOf(u'=');
    if (eq < 0) {
        line.name = t.toString();
        line.keyEnd = text.size();
        return line;
    }
    line.name = TrimBlanks(text.first(eq)).toString();
    line.value = StripQuotes(TrimBlanks(text.sliced(eq + 1))).toString();
    line.keyEnd = eq;
    return line;
}

ProfileFile ParseProfile(QByteArray bytes) {
    ProfileFile file;
    file.bytes = std::move(bytes);
    file.encoding = DetectEncoding(file.bytes);
    if (file.encoding == TextEncoding::Utf8Bom)
        file.bodyStart = 3;
    const TextEncoding lineEncoding =
        file.encoding == TextEncoding::Gb18030 ? TextEncoding::Gb18030 : TextEncoding::Utf8;
    const QByteArrayView body = QByteArrayView(file.bytes).sliced(file.bodyStart);
    const char* base = file.bytes.constData();
    ForEachLine(body, [&](QByteArrayView raw) {
        ProfileLine line = ParseLine(DecodeText(raw, lineEncoding));
        line.begin = raw.data() - base;
        line.length = raw.size();
        qsizetype next = line.begin + line.length;
        const qsizetype size = file.bytes.size();
        if (next < size && file.bytes[next] == '\r') {
            ++next;
            if (next < size && file.bytes[next] == '\n')
                ++next;
        } else if (next < size && file.bytes[next] == '\n') {
            ++next;
        }
        line.next = next;
        file.lines.push_back(std::move(line));
    });
    return file;
}

bool NameMatches(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the first section header named `section`, or -1.
qsizetype FindSection(const ProfileFile& file, const QString& section) {
    for (size_t i = 0; i < file.lines.size(); ++i) {
        if (file.lines[i].kind == LineKind::Section && NameMatches(file.lines[i].name, section))
            return qsizetype(i);
    }
    return -1;
}

// Index of the first key line named `key` in the section starting at `header`, or -1.
qsizetype FindKey(const ProfileFile& file, qsizetype header, const QString& key) {
    for (size_t i = size_t(header) + 1; i < file.lines.size(); ++i) {
        const ProfileLine& line = file.lines[i];
        if (line.kind == LineKind::Section)
            break;
        if (line.kind == LineKind::Key && NameMatches(line.name, key))
            return qsizetype(i);
    }
    return -1;
}

QString CutToBuffer(const QString& text) {
    return TruncateToAnsiBytes(text, ProfileBufferSize - 1);
}

QString WithoutLineBreaks(QString text) {
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

ProfileValues::ProfileValues(const QByteArray& bytes) {
    const ProfileFile profile = ParseProfile(bytes);
    // Keys before the first section belong to none; a later section of a name already seen,
    // and a later key of a name already seen in its section, are never read.
    std::optional<QString> section;
    for (const ProfileLine& line : profile.lines) {
        if (line.kind == LineKind::Section) {
            const QString name = line.name.toCaseFolded();
            section = sections_.contains(name) ? std::nullopt : std::optional(name);
            if (section)
                sections_.insert(name, {});
        } else if (line.kind == LineKind::Key && section) {
            QHash<QString, QString>& keys = sections_[*section];
            const QString name = line.name.toCaseFolded();
            if (!keys.contains(name))
                keys.insert(name, line.value);
        }
    }
}

std::optional<QString> ProfileValues::Value(const QString& section, const QString& key) const {
    const auto keys = sections_.constFind(section.toCaseFolded());
    if (keys == sections_.constEnd())
        return std::nullopt;
    const auto value = keys->constFind(key.toCaseFolded());
    if (value == keys->constEnd())
        return std::nullopt;
    return CutToBuffer(*value);
}

std::optional<ProfileValues> ReadProfileValues(const QString& file) {
    // A file larger than any settings file reads as missing (IsTooLarge tells it apart).
    const std::optional<QByteArray> bytes = ReadFileBytes(file, FileKind::Settings).bytes;
    if (!bytes)
        return std::nullopt;
    return ProfileValues(*bytes);
}

std::optional<QString> GetPrivateProfileValue(const QString& section, const QString& key,
                                              const QString& file) {
    const std::optional<ProfileValues> values = ReadProfileValues(file);
    return values ? values->Value(section, key) : std::nullopt;
}

QString ProfileString(const std::optional<QString>& value, const QString& defaultValue) {
    if (value && !value->isEmpty())
        return *value;
    // Like the platform call, the default has its trailing blanks removed.
    QString def = defaultValue;
    while (!def.isEmpty() && IsBlank(def.back()))
        def.chop(1);
    return CutToBuffer(def);
}

QString GetPrivateProfileString(const QString& section, const QString& key,
                                const QString& defaultValue, const QString& file) {
    return ProfileString(GetPrivateProfileValue(section, key, file), defaultValue);
}

namespace {

// The bytes of a file after one write of `value` under `section` / `key` to its `bytes`.
QByteArray ApplyWrite(QByteArray bytes, const QString& section, const QString& key,
                      const QString& value) {
    const QString cleanValue = WithoutLineBreaks(value);
    const ProfileFile profile = ParseProfile(std::move(bytes));
    const TextEncoding enc =
        profile.encoding == TextEncoding::Gb18030 ? TextEncoding::Gb18030 : TextEncoding::Utf8;
    const QByteArray& old = profile.bytes;

    QByteArray out;
    const qsizetype header = FindSection(profile, section);
    const qsizetype k = header >= 0 ? FindKey(profile, header, key) : -1;
    if (k >= 0) {
        // Replace the value, keeping the key as it is spelt in the file.
        const ProfileLine& line = profile.lines[size_t(k)];
        const QString text = DecodeText(QByteArrayView(old).sliced(line.begin, line.length), enc);
        const QString keyPart = TrimBlanks(QStringView(text).first(line.keyEnd)).toString();
        out = old.left(line.begin);
        out += EncodeText(QString(keyPart + u'=' + cleanValue), enc);
        out += old.mid(line.begin + line.length);
    } else if (header >= 0) {
        // Append the key after the section's last non-blank line.
        size_t last = size_t(header);
        for (size_t i = last + 1; i < profile.lines.size(); ++i) {
            if (profile.lines[i].kind == LineKind::Section)
                break;
            const QByteArrayView raw =
                QByteArrayView(old).sliced(profile.lines[i].begin, profile.lines[i].length);
            if (!raw.trimmed().isEmpty())
                last = i;
        }
        const ProfileLine& after = profile.lines[last];
        qsizetype insertAt = after.next;
        out = old.left(insertAt);
        if (insertAt == after.begin + after.length)
            out += "\r\n"; // the section's last line had no line ending
        out += EncodeText(QString(key + u'=' + cleanValue), enc);
        out += "\r\n";
        out += old.mid(insertAt);
    } else {
        out = old;
        if (out.isEmpty() && profile.encoding == TextEncoding::Utf8Bom)
            out = "\xEF\xBB\xBF";
        if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r') &&
            out.size() > profile.bodyStart)
            out += "\r\n";
        out += EncodeText(QString(u'[' + section + u']'), enc);
        out += "\r\n";
        out += EncodeText(QString(key + u'=' + cleanValue), enc);
        out += "\r\n";
    }
    return ReadableFileBytes(std::move(out), enc);
}

} // namespace

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file) {
    return WritePrivateProfileStrings({{section, key, value}}, file) == SaveFault::None;
}

SaveFault WritePrivateProfileString(const QString& section, const QString& key,
                                    const QString& value, const QString& file,
                                    const QString& confinedTo) {
    return WritePrivateProfileStrings({{section, key, value}}, file, confinedTo);
}

SaveFault WritePrivateProfileStrings(const std::vector<ProfileWrite>& writes, const QString& file,
                                     const QString& confinedTo) {
    if (writes.empty())
        return SaveFault::None;
    LimitedRead read = ReadFileBytes(file, FileKind::Settings);
    std::optional<QByteArray>& bytes = read.bytes;
    if (!bytes) {
        // Present but unread: never replace what we could not read.
        if (read.tooLarge)
            return SaveFault::TooLarge;
        if (QFileInfo::exists(file))
            return QFileInfo(file).isFile() ? SaveFault::NoPermission : SaveFault::NotAFile;
        bytes = QByteArray();
    }
    // Each write applies to what the one before made, so the file ends exactly as after the
    // writes one by one; only the replacement of the file happens once.
    QByteArray out = std::move(*bytes);
    for (const ProfileWrite& write : writes)
        out = ApplyWrite(std::move(out), write.section, write.key, write.value);
    return ReplaceFile(file, out, confinedTo);
}

} // namespace lexarion
