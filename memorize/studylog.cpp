/*
 * Writes and reads the study log, an append-only text file with one event per line: local time
 * with its UTC offset, kind name, rating, list, word and answer time, joined by tabs, then an
 * FNV-1a check of everything before it. FormatStudyLogLine and ParseLine are exact inverses, and a
 * line whose check or shape fails is counted as skipped rather than read. ForEachStudyLogEntry
 * replays a log from any byte offset, passing over an optional header line and the Graded lines
 * that a later Undone line took back. AppendToStudyLog adds the header when it creates the file.
 */
#include "memorize/studylog.h"

#include "platform/textfile.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTimeZone>
#include <algorithm>
#include <array>

namespace lexarion {

namespace {

constexpr qint64 MillisecondsPerDay = 86'400'000;
// Julian day number of 1970-01-01, so a count of days since the Unix epoch plus this gives the
// Julian day that QDate uses.
constexpr qint64 UnixEpochJulianDay = 2'440'588;

// The position of each name is the StudyEventKind value: FormatStudyLogLine indexes by the kind
// and ParseLine turns the found position back into it, so reordering or renaming changes how
// existing logs read.
constexpr std::array<std::string_view, 10> KindNames = {
    "Shown",  "Heard",    "TypedRight",  "TypedWrong",      "GaveUp",
    "Graded", "LookedUp", "AddedToBook", "DeletedFromBook", "Undone",
};

// 32-bit FNV-1a, where each byte is XORed in and then multiplied by the prime, wrapping modulo
// 2^32.
quint32 Fnv1a(QByteArrayView bytes) {
    quint32 hash = 2166136261u;
    for (const char c : bytes) {
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    return hash;
}

// A tab or line break in the text would split a field or a line on reading, so each becomes a
// space.
QByteArray Field(const QString& text) {
    QByteArray bytes = text.toUtf8();
    for (char& c : bytes) {
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    }
    return bytes;
}

// Rounds toward negative infinity rather than toward zero: FloorDiv(-1, 86'400'000) is 0 - 1 = -1,
// so the last millisecond before the epoch falls on the previous day.
qint64 FloorDiv(qint64 a, qint64 b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Fills from the right and zero-pads, so 7 at width 2 gives "07". Only the lowest `width` digits
// are written, and the value is taken as non-negative.
void AppendDigits(QByteArray& out, int value, int width) {
    char digits[8];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = char('0' + value % 10);
        value /= 10;
    }
    out.append(digits, width);
}

// Reads `width` digits at `pos`; -1 when any is not a digit.
int Digits(QByteArrayView text, qsizetype pos, int width) {
    int value = 0;
    for (int i = 0; i < width; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Shifts UTC into wall-clock time by the offset and splits it into a day and a time of day. For
// example, UTC 0 with offset 28800 gives local 28,800,000 ms, which is day 0 at 08:00, and so
// "1970-01-01T08:00:00.000+08:00", always 29 bytes for four-digit years.
QByteArray FormatTime(qint64 utcMilliseconds, int offsetSeconds) {
    const qint64 local = utcMilliseconds + qint64(offsetSeconds) * 1000;
    const qint64 days = FloorDiv(local, MillisecondsPerDay);
    // FloorDiv keeps this in [0, one day) even before the epoch.
    const qint64 ms = local - days * MillisecondsPerDay;
    const QDate date = QDate::fromJulianDay(UnixEpochJulianDay + days);
    QByteArray out;
    out.reserve(29);
    AppendDigits(out, date.year(), 4);
    out += '-';
    AppendDigits(out, date.month(), 2);
    out += '-';
    AppendDigits(out, date.day(), 2);
    out += 'T';
    AppendDigits(out, int(ms / 3'600'000), 2);
    out += ':';
    AppendDigits(out, int(ms / 60'000 % 60), 2);
    out += ':';
    AppendDigits(out, int(ms / 1000 % 60), 2);
    out += '.';
    AppendDigits(out, int(ms % 1000), 3);
    // Any seconds within a minute of the offset are dropped: -19800 is written as "-05:30".
    const int offsetMinutes = std::abs(offsetSeconds) / 60;
    out += offsetSeconds < 0 ? '-' : '+';
    AppendDigits(out, offsetMinutes / 60, 2);
    out += ':';
    AppendDigits(out, offsetMinutes % 60, 2);
    return out;
}

// "yyyy-MM-ddTHH:mm:ss.zzz+hh:mm", exactly as written.
bool ParseTime(QByteArrayView text, qint64& utcMilliseconds, int& offsetSeconds) {
    // The separators are checked at fixed positions before any digit is read, so every Digits call
    // below stays inside the 29 bytes.
    if (text.size() != 29 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != '.' ||
        (text[23] != '+' && text[23] != '-') || text[26] != ':')
        return false;
    const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2);
    const int second = Digits(text, 17, 2), ms = Digits(text, 20, 3);
    const int offsetHours = Digits(text, 24, 2), offsetMinutes = Digits(text, 27, 2);
    // A -1 from Digits fails these bounds, and the year, month and day are left to QDate to
    // reject. A second of 60 is refused.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || ms < 0 ||
        offsetHours < 0 || offsetHours > 18 || offsetMinutes < 0 || offsetMinutes > 59)
        return false;
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    offsetSeconds = (offsetHours * 3600 + offsetMinutes * 60) * (text[23] == '-' ? -1 : 1);
    // The inverse of FormatTime: "1970-01-01T08:00:00.000+08:00" gives local 28,800,000, and
    // subtracting the offset leaves UTC 0.
    const qint64 local = (date.toJulianDay() - UnixEpochJulianDay) * MillisecondsPerDay +
                         ((hour * 60 + minute) * 60 + second) * 1000LL + ms;
    utcMilliseconds = local - qint64(offsetSeconds) * 1000;
    return true;
}

// A decimal number with an optional minus sign, as FormatStudyLogLine writes it.
bool ParseNumber(QByteArrayView text, qint64& value) {
    const bool negative = text.startsWith('-');
    if (negative)
        text = text.sliced(1);
    // Eighteen digits at most, so value * 10 cannot overflow qint64. A lone "-" fails as empty,
    // while "-0" and leading zeros are accepted.
    if (text.isEmpty() || text.size() > 18)
        return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (negative)
        value = -value;
    return true;
}

// Eight lowercase hexadecimal digits.
bool ParseCheck(QByteArrayView text, quint32& value) {
    if (text.size() != 8)
        return false;
    value = 0;
    for (const char c : text) {
        // Uppercase letters are refused, so only the lowercase form that FormatStudyLogLine writes
        // passes.
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return false;
        value = value << 4 | quint32(digit);
    }
    return true;
}

} // namespace

// Moves the day boundary to dayStartHour and returns a Julian day. With dayStartHour 4, local
// 03:00 on 2 January 1970 becomes 23:00 on 1 January, giving 2440588.
int StudyDay(qint64 utcMilliseconds, int offsetSeconds, int dayStartHour) {
    const qint64 local =
        utcMilliseconds + qint64(offsetSeconds) * 1000 - qint64(dayStartHour) * 3'600'000;
    return int(UnixEpochJulianDay + FloorDiv(local, MillisecondsPerDay));
}

int StudyDay(const QDateTime& time, int dayStartHour) {
    return StudyDay(time.toMSecsSinceEpoch(), time.offsetFromUtc(), dayStartHour);
}

// Rebuilt with the offset stored in the entry, so the wall time is the one that was recorded and
// not the present zone's.
QDateTime StudyLogEntry::Time() const {
    return QDateTime::fromMSecsSinceEpoch(utcMilliseconds, Qt::OffsetFromUTC, offsetSeconds);
}

StudyLogEntry EntryOf(const StudyEvent& event) {
    StudyLogEntry entry;
    entry.kind = event.kind;
    entry.rating = event.rating;
    entry.list = event.list;
    entry.word = event.word;
    entry.answerMilliseconds = event.answerMilliseconds;
    // The time is split into UTC milliseconds and the offset in force, the two parts that
    // FormatTime writes.
    entry.utcMilliseconds = event.time.toMSecsSinceEpoch();
    entry.offsetSeconds = event.time.offsetFromUtc();
    return entry;
}

// The check is taken over the whole line so far, including the tab that ends the last field. It is
// then written as lowercase hex padded to eight digits, followed by a line break.
QByteArray FormatStudyLogLine(const StudyLogEntry& entry) {
    QByteArray line = FormatTime(entry.utcMilliseconds, entry.offsetSeconds);
    line += '\t';
    // Unchecked index: entry.kind must be one of the ten kinds.
    const std::string_view kind = KindNames[size_t(entry.kind)];
    line.append(kind.data(), qsizetype(kind.size()));
    line += '\t' + QByteArray::number(entry.rating) + '\t' + Field(entry.list) + '\t' +
            Field(entry.word) + '\t' + QByteArray::number(entry.answerMilliseconds) + '\t';
    line += QByteArray::number(Fnv1a(line), 16).rightJustified(8, '0');
    line += '\n';
    return line;
}

namespace {

std::optional<StudyLogEntry> ParseLine(QByteArrayView line, RepeatedTextDecoder& lists) {
    if (line.endsWith('\n'))
        line.chop(1);
    // The line must end in a tab and eight check digits. A torn line fails here or at the check.
    if (line.size() < 9 || line[line.size() - 9] != '\t')
        return std::nullopt;
    // The body keeps the tab before the check, exactly the bytes that FormatStudyLogLine hashed.
    const QByteArrayView body = line.first(line.size() - 8);
    quint32 check = 0;
    if (!ParseCheck(line.last(8), check) || check != Fnv1a(body))
        return std::nullopt;

    std::array<QByteArrayView, 6> fields;
    qsizetype start = 0;
    // Each of the six fields ends in a tab. A seventh tab leaves bytes after the sixth field,
    // which the size test below refuses.
    for (size_t i = 0; i < fields.size(); ++i) {
        const qsizetype tab = body.indexOf('\t', start);
        if (tab < 0)
            return std::nullopt;
        fields[i] = body.sliced(start, tab - start);
        start = tab + 1;
    }
    if (start != body.size())
        return std::nullopt;

    StudyLogEntry entry;
    if (!ParseTime(fields[0], entry.utcMilliseconds, entry.offsetSeconds))
        return std::nullopt;
    const auto kind = std::find(KindNames.begin(), KindNames.end(),
                                std::string_view(fields[1].data(), size_t(fields[1].size())));
    if (kind == KindNames.end())
        return std::nullopt;
    entry.kind = StudyEventKind(kind - KindNames.begin());
    qint64 rating = 0;
    // The rating must lie in 0..4; the answer time may be any signed number.
    if (!ParseNumber(fields[2], rating) || rating < 0 || rating > 4 ||
        !ParseNumber(fields[5], entry.answerMilliseconds))
        return std::nullopt;
    entry.rating = int(rating);
    // Through the shared decoder, consecutive lines naming the same list reuse one decoded
    // QString.
    entry.list = lists.Decode(fields[3]);
    entry.word = QString::fromUtf8(fields[4]);
    return entry;
}

} // namespace

// Decodes only when the bytes differ from the previous call's. The returned reference is to the
// decoder's own text, which the next call with other bytes replaces.
const QString& RepeatedTextDecoder::Decode(QByteArrayView utf8) {
    if (!decoded_ || utf8 != bytes_) {
        bytes_ = utf8.toByteArray();
        text_ = QString::fromUtf8(utf8);
        decoded_ = true;
    }
    return text_;
}

std::optional<StudyLogEntry> ParseStudyLogLine(QByteArrayView line) {
    // A fresh decoder, so nothing is shared between calls.
    RepeatedTextDecoder lists;
    return ParseLine(line, lists);
}

// Byte offsets, from the start of `bytes`, of Graded lines taken back. Each Undone takes back the
// latest grade of the same word that is still open, and an Undone with none open is ignored. For
// example, with grades of one word at 0 and 60 followed by two undos, 60 is taken first and then
// 0, and sorting gives [0, 60] for ForEachStudyLogEntry's single forward walk.
std::vector<qsizetype> TakenBackGrades(QByteArrayView bytes) {
    std::vector<qsizetype> grades;
    // Most logs hold no undo: one search instead of a second reading.
    if (!bytes.contains("\tUndone\t"))
        return grades;
    // The grades of each word not yet taken back, the latest last.
    QHash<QString, std::vector<qsizetype>> open;
    RepeatedTextDecoder lists;
    ForEachLine(bytes, [&](QByteArrayView line) {
        // A cheap filter before the full parse. Field turns tabs into spaces, so a tab-bounded
        // kind name cannot come from a list or a word.
        if (!line.contains("\tGraded\t") && !line.contains("\tUndone\t"))
            return;
        const std::optional<StudyLogEntry> entry = ParseLine(line, lists);
        if (!entry)
            return;
        if (entry->kind == StudyEventKind::Graded) {
            // Grades are matched by word text alone; the list plays no part.
            open[entry->word].push_back(line.data() - bytes.data());
        } else if (entry->kind == StudyEventKind::Undone) {
            const auto found = open.find(entry->word);
            if (found != open.end() && !found->empty()) {
                grades.push_back(found->back());
                found->pop_back();
            }
        }
    });
    std::sort(grades.begin(), grades.end());
    return grades;
}

// `from` is the byte offset where replay starts, and the header is recognised only as the first
// line when it is 0. Grades and undos are paired only within the bytes from `from` on. The return
// value is the number of lines that failed to parse.
int ForEachStudyLogEntry(QByteArrayView bytes,
                         const std::function<void(const StudyLogEntry&)>& onEntry, qsizetype from) {
    int skipped = 0;
    RepeatedTextDecoder lists;
    bool first = from == 0;
    const QByteArrayView lines = bytes.sliced(from);
    const std::vector<qsizetype> takenBack = TakenBackGrades(lines);
    auto nextTakenBack = takenBack.begin();
    ForEachLine(lines, [&](QByteArrayView line) {
        if (first && line == QByteArrayView(StudyLogHeader)) {
            first = false;
            return;
        }
        first = false;
        // Both the offsets and the lines run in increasing order, so one iterator keeps pace.
        // Taken-back grades are not counted as skipped.
        if (nextTakenBack != takenBack.end() && *nextTakenBack == line.data() - lines.data()) {
            ++nextTakenBack;
            return;
        }
        if (const std::optional<StudyLogEntry> entry = ParseLine(line, lists)) {
            // Undone lines are consumed here and never reach onEntry.
            if (entry->kind != StudyEventKind::Undone)
                onEntry(*entry);
        } else {
            ++skipped;
        }
    });
    return skipped;
}

StudyLogContents ParseStudyLog(QByteArrayView bytes) {
    StudyLogContents contents;
    // One line break per whole line gives roughly the number of entries.
    contents.entries.reserve(size_t(bytes.count('\n')));
    contents.skippedLines = ForEachStudyLogEntry(
        bytes, [&](const StudyLogEntry& entry) { contents.entries.push_back(entry); });
    return contents;
}

bool StudyLogLeadsOut(const QString& path) {
    // Measured against the path's own absolute folder. ReadStudyLog, SetAsideUnreadableStudyLog
    // and AppendToStudyLog all refuse such a path.
    return !StaysInFolder(path, QFileInfo(path).absolutePath());
}

StudyLogContents ReadStudyLog(const QString& path) {
    // A refused path and a file that cannot be opened both give the empty contents of an empty
    // log.
    if (StudyLogLeadsOut(path))
        return {};
    const std::optional<FileContents> file = FileContents::Open(path, FileKind::StudyLog);
    if (!file)
        return {};
    return ParseStudyLog(file->Bytes());
}

bool IsStudyLogFile(const QString& path) {
    const QFileInfo info(path);
    // A missing file counts as a log, since appending creates it.
    if (!info.exists())
        return true;
    if (!info.isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // One byte beyond the header tells a header line ("header" then a line break, or the header
    // alone) from a first line that only begins with it. An empty file passes.
    const QByteArray start = file.read(qstrlen(StudyLogHeader) + 1);
    if (start.isEmpty())
        return true;
    return start.startsWith(StudyLogHeader) &&
           (start.size() == qsizetype(qstrlen(StudyLogHeader)) || start.endsWith('\n'));
}

QString SetAsideUnreadableStudyLog(const QString& path, const QDateTime& now) {
    // Only an existing regular file that is not a study log, and whose path is not refused, is
    // moved. Otherwise the result is empty.
    if (IsStudyLogFile(path) || !QFileInfo(path).isFile() || StudyLogLeadsOut(path))
        return {};
    const QString base =
        path + QStringLiteral(".unreadable-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = base;
    // The timestamp alone may already exist, so "-2", "-3" and so on are tried until a name is
    // free.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    // The new name on success; empty when the rename fails.
    return QFile::rename(path, aside) ? aside : QString();
}

SaveFault AppendToStudyLog(const QString& path, const StudyLogEntry& entry) {
    if (StudyLogLeadsOut(path))
        return SaveFault::LinkOutside;
    // Failed for a regular file with other content; NotAFile for anything else that exists but is
    // not a file.
    if (!IsStudyLogFile(path))
        return QFileInfo(path).isFile() ? SaveFault::Failed : SaveFault::NotAFile;
    QByteArray bytes = FormatStudyLogLine(entry);
    // A missing file also has size 0, so a new log begins with the header line.
    if (QFileInfo(path).size() == 0)
        bytes.prepend(QByteArray(StudyLogHeader) + '\n');
    return AppendRecordDurably(path, bytes);
}

} // namespace lexarion
