/*
 * Reads and writes the study log: text lines, each one event with tab-separated fields and a final
 * FNV-1a check over the rest of the line, after an optional header line. Parsing goes through a
 * StudyLogDecoder, which reuses the decoded text of repeated dates, lists and words. Undone grades
 * are found first, by byte offset (TakenBackFinder), and then passed over during replay
 * (TakenBack). StudyLogStream reads large logs in blocks, hands on whole lines, and can hash them
 * as it goes. StudyLogUnion merges several computers' files in time order. AppendLines writes new
 * lines and cuts a torn write back to whole lines.
 */
#include "memory/studylog.h"

#include "platform/computerid.h"
#include "platform/textfile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTimeZone>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace lexarion {

namespace {

constexpr qint64 MillisecondsPerDay = 86'400'000;
constexpr qint64 UnixEpochJulianDay = 2'440'588;

constexpr std::array<std::string_view, 10> KindNames = {
    "Shown",  "Heard",    "TypedRight",  "TypedWrong",      "GaveUp",
    "Graded", "LookedUp", "AddedToBook", "DeletedFromBook", "Undone",
};

// The 32-bit FNV-1a hash, whose hex form checks each line.
quint32 Fnv1a(QByteArrayView bytes) {
    quint32 hash = 2166136261u;
    for (const char c : bytes) {
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    return hash;
}

// Tabs and line breaks inside a text would split the line into wrong fields, so they become
// spaces.
QByteArray Field(const QString& text) {
    QByteArray bytes = text.toUtf8();
    for (char& c : bytes) {
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    }
    return bytes;
}

qint64 FloorDiv(qint64 a, qint64 b) {
    // Rounds toward negative infinity rather than toward zero. For example, FloorDiv(-1,
    // 86'400'000) is -1, so a moment just before 1970 falls on the day before the epoch.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Fills from the right and pads with zeros. For example, value 7 with width 3 gives "007". Digits
// beyond the width are dropped.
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
        // Reads without a bounds check: the callers have already checked the text's length or the
        // separators' places.
        const char c = text[pos + i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Writes the local wall time at the given offset. For example, 0 ms at offset 28800 s gives
// "1970-01-01T08:00:00.000+08:00", always 29 bytes.
QByteArray FormatTime(qint64 utcMilliseconds, int offsetSeconds) {
    const qint64 local = utcMilliseconds + qint64(offsetSeconds) * 1000;
    // Floor division keeps the time of day in the range 0 to 86'399'999 even for moments before
    // the epoch.
    const qint64 days = FloorDiv(local, MillisecondsPerDay);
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
    // The sign is written separately, so offsets of -30 minutes keep their minus sign.
    const int offsetMinutes = std::abs(offsetSeconds) / 60;
    out += offsetSeconds < 0 ? '-' : '+';
    AppendDigits(out, offsetMinutes / 60, 2);
    out += ':';
    AppendDigits(out, offsetMinutes % 60, 2);
    return out;
}

// The Julian day of "yyyy-MM-dd"; 0 when it is no date.
qint64 ParseDate(QByteArrayView text) {
    // Only called on the first ten bytes of a time, which ParseTime has already checked is 29
    // bytes long.
    if (text[4] != '-' || text[7] != '-')
        return 0;
    // Digits gives -1 for a non-digit, which makes the QDate invalid, so any bad digit gives 0.
    const QDate date(Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2));
    return date.isValid() ? date.toJulianDay() : 0;
}

// "yyyy-MM-ddTHH:mm:ss.zzz+hh:mm", exactly as written; the date through `dates`, which lines in
// a row mostly share.
bool ParseTime(QByteArrayView text, qint64& utcMilliseconds, int& offsetSeconds,
               StudyLogDecoder& dates) {
    // The fixed layout of FormatTime, separator by separator. Any other form, even a valid ISO
    // time, is rejected.
    if (text.size() != 29 || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
        text[19] != '.' || (text[23] != '+' && text[23] != '-') || text[26] != ':')
        return false;
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2);
    const int second = Digits(text, 17, 2), ms = Digits(text, 20, 3);
    const int offsetHours = Digits(text, 24, 2), offsetMinutes = Digits(text, 27, 2);
    // Offsets up to 18 hours are accepted. Milliseconds need no upper bound because three digits
    // cannot exceed 999.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || ms < 0 ||
        offsetHours < 0 || offsetHours > 18 || offsetMinutes < 0 || offsetMinutes > 59)
        return false;
    // A date of 0 means no valid date.
    const qint64 julianDay = dates.JulianDay(text.first(10));
    if (julianDay == 0)
        return false;
    // For example, "-05:30" gives -19800 s. Subtracting the offset turns the local time into UTC.
    offsetSeconds = (offsetHours * 3600 + offsetMinutes * 60) * (text[23] == '-' ? -1 : 1);
    const qint64 local = (julianDay - UnixEpochJulianDay) * MillisecondsPerDay +
                         ((hour * 60 + minute) * 60 + second) * 1000LL + ms;
    utcMilliseconds = local - qint64(offsetSeconds) * 1000;
    return true;
}

// A decimal number with an optional minus sign, as FormatStudyLogLine writes it.
bool ParseNumber(QByteArrayView text, qint64& value) {
    const bool negative = text.startsWith('-');
    if (negative)
        text = text.sliced(1);
    // More than 18 digits could overflow qint64, so such a number is refused rather than wrapped.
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
        // Uppercase hex digits are rejected, because FormatStudyLogLine writes lowercase only.
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return false;
        value = value << 4 | quint32(digit);
    }
    return true;
}

} // namespace

// Moves the moment to local time and back by the day-start hour, so early hours belong to the
// previous study day. For example, with dayStartHour 4, 03:00 local on Julian day J gives J - 1,
// and 05:00 gives J.
int StudyDay(qint64 utcMilliseconds, int offsetSeconds, int dayStartHour) {
    const qint64 local =
        utcMilliseconds + qint64(offsetSeconds) * 1000 - qint64(dayStartHour) * 3'600'000;
    return int(UnixEpochJulianDay + FloorDiv(local, MillisecondsPerDay));
}

int StudyDay(const QDateTime& time, int dayStartHour) {
    return StudyDay(time.toMSecsSinceEpoch(), time.offsetFromUtc(), dayStartHour);
}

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
    entry.utcMilliseconds = event.time.toMSecsSinceEpoch();
    entry.offsetSeconds = event.time.offsetFromUtc();
    return entry;
}

QByteArray FormatStudyLogLine(const StudyLogEntry& entry) {
    QByteArray line = FormatTime(entry.utcMilliseconds, entry.offsetSeconds);
    line += '\t';
    // The kind indexes KindNames directly, so the enum order and this table must stay in step.
    const std::string_view kind = KindNames[size_t(entry.kind)];
    line.append(kind.data(), qsizetype(kind.size()));
    // Six fields, each followed by a tab. The check is then computed over all of it, including the
    // last tab.
    line += '\t' + QByteArray::number(entry.rating) + '\t' + Field(entry.list) + '\t' +
            Field(entry.word) + '\t' + QByteArray::number(entry.answerMilliseconds) + '\t';
    // Eight digits, zero-padded, so ParseLine can find the check at a fixed place from the end.
    line += QByteArray::number(Fnv1a(line), 16).rightJustified(8, '0');
    line += '\n';
    return line;
}

namespace {

std::optional<StudyLogEntry> ParseLine(QByteArrayView line, StudyLogDecoder& decoder) {
    if (line.endsWith('\n'))
        line.chop(1);
    // The check must be the last eight bytes, after a tab.
    if (line.size() < 9 || line[line.size() - 9] != '\t')
        return std::nullopt;
    // The body keeps its final tab, as FormatStudyLogLine hashed it.
    const QByteArrayView body = line.first(line.size() - 8);
    quint32 check = 0;
    if (!ParseCheck(line.last(8), check) || check != Fnv1a(body))
        return std::nullopt;

    std::array<QByteArrayView, 6> fields;
    qsizetype start = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        const qsizetype tab = body.indexOf('\t', start);
        if (tab < 0)
            return std::nullopt;
        fields[i] = body.sliced(start, tab - start);
        start = tab + 1;
    }
    // A seventh tab-separated field makes the line invalid.
    if (start != body.size())
        return std::nullopt;

    StudyLogEntry entry;
    if (!ParseTime(fields[0], entry.utcMilliseconds, entry.offsetSeconds, decoder))
        return std::nullopt;
    const auto kind = std::find(KindNames.begin(), KindNames.end(),
                                std::string_view(fields[1].data(), size_t(fields[1].size())));
    if (kind == KindNames.end())
        return std::nullopt;
    entry.kind = StudyEventKind(kind - KindNames.begin());
    qint64 rating = 0;
    // A rating above 4 or below 0 is rejected. The answer time may be any number, negative
    // included.
    if (!ParseNumber(fields[2], rating) || rating < 0 || rating > 4 ||
        !ParseNumber(fields[5], entry.answerMilliseconds))
        return std::nullopt;
    entry.rating = int(rating);
    // The list and word reuse text already decoded from earlier lines by the same decoder.
    entry.list = decoder.List(fields[3]);
    entry.word = decoder.Word(fields[4]);
    return entry;
}

} // namespace

const QString& RepeatedTextDecoder::Decode(QByteArrayView utf8) {
    // Caches only the last text, so a run of lines with the same list decodes it once.
    if (!decoded_ || utf8 != bytes_) {
        bytes_ = utf8.toByteArray();
        text_ = QString::fromUtf8(utf8);
        decoded_ = true;
    }
    return text_;
}

const QString& StudyLogDecoder::Word(QByteArrayView utf8) {
    // 64-bit FNV-1a of the bytes, used to place the word in an open-addressing table whose size is
    // a power of two.
    quint64 hash = 14695981039346656037ull;
    for (const char c : utf8)
        hash = (hash ^ quint8(c)) * 1099511628211ull;
    // Both lambdas read the table's size at the time they are called, so they stay right after it
    // grows.
    const auto first = [this](quint64 h) { return size_t(h ^ (h >> 29)) & (words_.size() - 1); };
    const auto next = [this](size_t at) { return (at + 1) & (words_.size() - 1); };
    if (words_.empty())
        words_.resize(1024);
    size_t at = first(hash);
    // Linear probing. The table is kept at most half full, so the loop always ends at a free slot.
    for (; words_[at].used; at = next(at)) {
        if (words_[at].hash == hash && words_[at].utf8 == utf8)
            return words_[at].text;
    }
    // Grows before adding once the table would pass half full. At MostWordsKept words it starts
    // again from 1024 empty slots.
    if (2 * (wordCount_ + 1) > words_.size()) {
        // A log of ever new words (made up, or damaged) starts the table again once it is full.
        const bool full = wordCount_ >= MostWordsKept;
        std::vector<Slot> old(full ? 1024 : 2 * words_.size());
        old.swap(words_);
        wordCount_ = 0;
        for (Slot& slot : old) {
            if (!slot.used || full)
                continue;
            size_t to = first(slot.hash);
            while (words_[to].used)
                to = next(to);
            // Each kept slot is placed again under the new size, since its place depends on the
            // size.
            words_[to] = std::move(slot);
            ++wordCount_;
        }
        // The probe for the new word is redone, since its old place belonged to the old table.
        at = first(hash);
        while (words_[at].used)
            at = next(at);
    }
    ++wordCount_;
    // The returned text lives in the table, and a later call that grows it moves the slots, so
    // callers copy it at once.
    words_[at] = {hash, utf8.toByteArray(), QString::fromUtf8(utf8), true};
    return words_[at].text;
}

qint64 StudyLogDecoder::JulianDay(QByteArrayView date) {
    // Lines in a row mostly share a date, so ParseDate runs only when the ten date bytes change.
    // An invalid date is cached as 0 too.
    if (date != QByteArrayView(lastDate_, sizeof lastDate_)) {
        std::memcpy(lastDate_, date.data(), sizeof lastDate_);
        lastJulianDay_ = ParseDate(date);
    }
    return lastJulianDay_;
}

std::optional<StudyLogEntry> ParseStudyLogLine(QByteArrayView line) {
    // A fresh decoder for one line, with no reuse across calls.
    StudyLogDecoder decoder;
    return ParseLine(line, decoder);
}

namespace {

constexpr QByteArrayView Utf8Bom("\xEF\xBB\xBF");
constexpr QByteArrayView UndoneField("\tUndone\t");

// The first line of a file without the byte-order mark an editor may have put before it.
QByteArrayView WithoutBom(QByteArrayView line) {
    return line.startsWith(Utf8Bom) ? line.sliced(Utf8Bom.size()) : line;
}

// Finds the grades that Undone lines take back, fed the log's lines in order with where each
// begins.
class TakenBackFinder {
public:
    // Only Graded and Undone lines matter here, so others are passed over without parsing.
    void Line(QByteArrayView line, qint64 offset) {
        if (!line.contains("\tGraded\t") && !line.contains(UndoneField))
            return;
        const std::optional<StudyLogEntry> entry = ParseLine(line, decoder_);
        if (entry && entry->kind == StudyEventKind::Undone)
            ++undone_;
        if (!entry)
            return;
        // An Undone takes back the latest grade of its word still open. For example, Graded A at
        // 100, Graded A at 200, then Undone A takes back 200; a second Undone A takes back 100. An
        // Undone with no open grade takes nothing.
        if (entry->kind == StudyEventKind::Graded) {
            open_[entry->word].push_back(offset);
        } else if (entry->kind == StudyEventKind::Undone) {
            const auto found = open_.find(entry->word);
            if (found != open_.end() && !found->empty()) {
                grades_.push_back(found->back());
                found->pop_back();
            }
        }
    }
    std::vector<qsizetype> Take() {
        // Sorted, because TakenBack walks the offsets in ascending order.
        std::sort(grades_.begin(), grades_.end());
        return std::move(grades_);
    }
    // The Undone lines met.
    int Undone() const { return undone_; }

private:
    StudyLogDecoder decoder_;
    // The grades of each word not yet taken back, the latest last.
    QHash<QString, std::vector<qsizetype>> open_;
    std::vector<qsizetype> grades_;
    int undone_ = 0;
};

// The grades taken back, in ascending order, passed over as the lines go by.
class TakenBack {
public:
    explicit TakenBack(std::vector<qsizetype> offsets) : offsets_(std::move(offsets)) {}
    // True when the line at `offset` is a grade taken back.
    bool Skips(qint64 offset) {
        // The offsets asked about must not decrease, since the index only moves forward.
        while (next_ < offsets_.size() && offsets_[next_] < offset)
            ++next_;
        return next_ < offsets_.size() && offsets_[next_] == offset;
    }

private:
    std::vector<qsizetype> offsets_;
    size_t next_ = 0;
};

// The events of the whole lines `bytes`, which begin `base` bytes into the log; with `atStart`,
// the first of them may be the header. Undone lines and the grades they take back are left out.
int ForEachEntry(QByteArrayView bytes, qint64 base, bool atStart, TakenBack& takenBack,
                 StudyLogDecoder& decoder,
                 const std::function<void(const StudyLogEntry&)>& onEntry) {
    int skipped = 0;
    bool first = atStart;
    ForEachLine(bytes, [&](QByteArrayView line) {
        // Only the very first line of the log may be the header. A header line found later counts
        // as a skipped line.
        if (first && WithoutBom(line) == QByteArrayView(StudyLogHeader)) {
            first = false;
            return;
        }
        first = false;
        // The offset is absolute in the log, matching the offsets TakenBackFinder recorded.
        if (takenBack.Skips(base + (line.data() - bytes.data())))
            return;
        if (const std::optional<StudyLogEntry> entry = ParseLine(line, decoder)) {
            // Undone lines are neither handed on nor counted as skipped. Unparsable lines are
            // counted.
            if (entry->kind != StudyEventKind::Undone)
                onEntry(*entry);
        } else {
            ++skipped;
        }
    });
    return skipped;
}

} // namespace

bool BeginsWithStudyLogHeader(QByteArrayView start) {
    start = WithoutBom(start);
    const QByteArrayView header(StudyLogHeader);
    if (!start.startsWith(header))
        return false;
    const QByteArrayView rest = start.sliced(header.size());
    // The header must end the line, so a longer first line that merely starts with the header is
    // no study log.
    return rest.isEmpty() || rest.startsWith('\n') || rest.startsWith('\r');
}

std::vector<qsizetype> TakenBackGrades(QByteArrayView bytes) {
    // Most logs hold no undo: one search instead of a second reading.
    if (!bytes.contains(UndoneField))
        return {};
    TakenBackFinder finder;
    ForEachLine(bytes, [&](QByteArrayView line) { finder.Line(line, line.data() - bytes.data()); });
    return finder.Take();
}

int ForEachStudyLogEntry(QByteArrayView bytes,
                         const std::function<void(const StudyLogEntry&)>& onEntry, qsizetype from) {
    // Offsets are relative to `lines`, both for TakenBackGrades and for base 0, so the two agree.
    const QByteArrayView lines = bytes.sliced(from);
    TakenBack takenBack(TakenBackGrades(lines));
    StudyLogDecoder decoder;
    return ForEachEntry(lines, 0, from == 0, takenBack, decoder, onEntry);
}

namespace {

// The log is read in blocks of this size; a line longer than the longest kept is no event.
constexpr qint64 StreamBlockBytes = qint64(4) << 20;
constexpr qsizetype LongestLine = qsizetype(1) << 20;

} // namespace

std::optional<StudyLogStream> StudyLogStream::Open(const QString& path) {
    // A path leading out of its folder, anything not a regular file, and a file above the size
    // limit are all refused.
    if (StudyLogLeadsOut(path) || !QFileInfo(path).isFile())
        return std::nullopt;
    StudyLogStream stream;
    stream.file_ = std::make_unique<QFile>(path);
    if (!stream.file_->open(QIODevice::ReadOnly))
        return std::nullopt;
    stream.size_ = stream.file_->size();
    if (stream.size_ > MaxFileBytes(FileKind::StudyLog))
        return std::nullopt;
    return stream;
}

StudyLogStream::StudyLogStream(StudyLogStream&&) noexcept = default;
StudyLogStream& StudyLogStream::operator=(StudyLogStream&&) noexcept = default;
StudyLogStream::~StudyLogStream() = default;

StudyLogStream::Lines
StudyLogStream::ForEachBlock(qint64 from, qint64 to,
                             const std::function<void(QByteArrayView, qint64)>& onLines,
                             Xxh64Stream* hash) {
    Lines result;
    result.wholeEnd = from;
    if (!file_->seek(from))
        return result;
    // One buffer for the whole reading: the start of a line a block cut, then the next block.
    buffer_.resize(StreamBlockBytes + LongestLine);
    char* const buffer = buffer_.data();
    qint64 at = from;       // where the buffer's first byte is in the file
    qint64 used = 0;        // bytes in the buffer
    qint64 position = from; // where the next read begins
    bool dropping = false;  // within a line too long to be an event, until its end
    // Hands bytes on to the hash in file order, then shifts the rest of the buffer to its front.
    const auto pass = [&](qint64 bytes) {
        if (hash)
            hash->Add(QByteArrayView(buffer, bytes));
        std::memmove(buffer, buffer + bytes, size_t(used - bytes));
        used -= bytes;
        at += bytes;
    };
    while (true) {
        const qint64 want = std::min(StreamBlockBytes, to - position);
        const qint64 got = want > 0 ? file_->read(buffer + used, want) : 0;
        // A read error returns with `read` false. The caller then treats the log as unreadable.
        if (got < 0)
            return result;
        const bool atEnd = got == 0;
        used += got;
        position += got;
        if (dropping) {
            // The rest of an over-long line is thrown away up to its line feed. Whole lines begin
            // after it.
            const void* lineEnd = std::memchr(buffer, '\n', size_t(used));
            if (!lineEnd) {
                pass(used);
                if (atEnd)
                    break;
                continue;
            }
            pass(static_cast<const char*>(lineEnd) - buffer + 1);
            result.wholeEnd = at;
            dropping = false;
        }
        // Whole lines go; the start of a line the block cut waits for the rest of it.
        const void* last = used > 0 ? memrchr(buffer, '\n', size_t(used)) : nullptr;
        const qint64 whole = last ? static_cast<const char*>(last) - buffer + 1 : 0;
        if (whole > 0) {
            onLines(QByteArrayView(buffer, whole), at);
            pass(whole);
            result.wholeEnd = at;
        }
        if (atEnd)
            break;
        // A tail longer than LongestLine with no line feed is counted once as too long, and then
        // dropped.
        if (used > LongestLine) {
            ++result.tooLong;
            pass(used);
            dropping = true;
        }
    }
    // Whatever remains has no line feed, so it is a torn last line. It is neither hashed nor
    // counted in wholeEnd.
    if (!dropping)
        result.tail = QByteArray(buffer, used);
    result.read = true;
    return result;
}

std::optional<StudyLogStream::Undone> StudyLogStream::FindUndone(qint64 from) {
    Undone undone;
    // The search first, over blocks that overlap by the field's length less one.
    bool holds = false;
    const Lines searched = ForEachBlock(from, size_, [&](QByteArrayView lines, qint64) {
        holds = holds || lines.contains(UndoneField);
    });
    if (!searched.read)
        return std::nullopt;
    // A field cut by the block's end lies within a line the next block hands on whole; one in a
    // torn last line is no event.
    if (!holds)
        return undone;
    TakenBackFinder finder;
    // The second pass runs only when the first found a field, so most logs are read once here.
    const Lines read = ForEachBlock(from, size_, [&](QByteArrayView lines, qint64 at) {
        ForEachLine(lines, [&](QByteArrayView line) {
            finder.Line(line, at + (line.data() - lines.data()));
        });
    });
    if (!read.read)
        return std::nullopt;
    undone.lines = finder.Undone();
    undone.takenBack = finder.Take();
    return undone;
}

std::optional<StudyLogStream::Replayed>
StudyLogStream::ForEachEntry(qint64 from, std::vector<qsizetype> takenBack,
                             const std::function<void(const StudyLogEntry&)>& onEntry,
                             const std::function<void(qint64 read, qint64 size)>& progress,
                             Xxh64Stream* hash,
                             const std::function<void(qint64 wholeEnd, int skipped)>& beforeTail) {
    TakenBack skips(std::move(takenBack));
    StudyLogDecoder decoder;
    Replayed replayed;
    const Lines read = ForEachBlock(
        from, size_,
        [&](QByteArrayView lines, qint64 at) {
            // A block begins the log only when `at` is 0, so the header is looked for only there.
            replayed.skipped += lexarion::ForEachEntry(lines, at, at == 0, skips, decoder, onEntry);
            if (progress)
                progress(at + lines.size(), size_);
        },
        hash);
    if (!read.read)
        return std::nullopt;
    replayed.skipped += read.tooLong;
    replayed.wholeEnd = read.wholeEnd;
    // Called before the torn tail is replayed, so the caller gets the end of the whole lines and
    // their skips, without the tail.
    if (beforeTail)
        beforeTail(read.wholeEnd, replayed.skipped);
    if (!read.tail.isEmpty())
        replayed.skipped += lexarion::ForEachEntry(read.tail, read.wholeEnd, read.wholeEnd == 0,
                                                   skips, decoder, onEntry);
    return replayed;
}

QString StudyLogReadingText(qint64 read, qint64 size) {
    // An empty log reads as 100 percent rather than dividing by zero.
    return QStringLiteral("正在读取学习记录……%1%").arg(size > 0 ? read * 100 / size : 100);
}

QString ComputerStudyLogName(const QString& computerId) {
    return QStringLiteral("studylog-") + computerId + QStringLiteral(".txt");
}

QString ComputerStudyLogPath(const QString& userFolder) {
    return QDir(userFolder).filePath(ComputerStudyLogName(ComputerId()));
}

bool IsStudyLogFileName(QStringView name) {
    if (name == StudyLogFileName)
        return true;
    const QStringView prefix = u"studylog-";
    const QStringView suffix = u".txt";
    // The part between the prefix and suffix must be a valid computer id. For example,
    // "studylog-.txt" is accepted only if the empty id is valid.
    return name.startsWith(prefix) && name.endsWith(suffix) &&
           IsValidComputerId(
               name.sliced(prefix.size(), name.size() - prefix.size() - suffix.size()).toString());
}

QStringList StudyLogFiles(const QString& path) {
    const QFileInfo info(path);
    // A log under another name stands alone, with no sibling files merged in.
    if (!IsStudyLogFileName(info.fileName()))
        return {path};
    const QDir folder = info.dir();
    QStringList names;
    for (const QString& name : folder.entryList({QStringLiteral("studylog*.txt")},
                                                QDir::Files | QDir::System, QDir::Name)) {
        if (IsStudyLogFileName(name) && name != info.fileName())
            names.push_back(name);
    }
    names.push_back(info.fileName());
    // The log before the computers' files first, then the computers' in name order.
    std::ranges::sort(names, [](const QString& a, const QString& b) {
        const bool aOld = a == StudyLogFileName;
        const bool bOld = b == StudyLogFileName;
        return aOld != bOld ? aOld : a < b;
    });
    QStringList files;
    for (const QString& name : names)
        files.push_back(name == info.fileName() ? path : folder.filePath(name));
    return files;
}

qint64 StudyLogBytes(const QString& path) {
    qint64 bytes = 0;
    for (const QString& file : StudyLogFiles(path))
        bytes += QFileInfo(file).size();
    return bytes;
}

qint64 StudyLogUnion::Earliest() const {
    // With no entries the result is the largest qint64.
    qint64 earliest = std::numeric_limits<qint64>::max();
    for (const Sourced& sourced : entries_)
        earliest = std::min(earliest, sourced.entry.utcMilliseconds);
    return earliest;
}

void StudyLogUnion::Take(const std::function<void(const StudyLogEntry&)>& onEntry) {
    // A stable sort by time, so events of one moment keep the order in which they were added.
    std::ranges::stable_sort(entries_, {},
                             [](const Sourced& s) { return s.entry.utcMilliseconds; });
    // The events of one moment: each one goes on while its file holds it more often than those
    // gone on, so that a file's own repetition stays and another file's copy does not.
    struct Seen {
        std::vector<int> inFile; // by file: how often met so far
        int gone = 0;
    };
    QHash<QByteArray, Seen> seen;
    for (size_t begin = 0; begin < entries_.size();) {
        size_t end = begin + 1;
        while (end < entries_.size() &&
               entries_[end].entry.utcMilliseconds == entries_[begin].entry.utcMilliseconds)
            ++end;
        // Events of one moment from a single file all pass, without any comparison.
        const bool oneFile =
            std::all_of(entries_.begin() + qsizetype(begin), entries_.begin() + qsizetype(end),
                        [&](const Sourced& s) { return s.file == entries_[begin].file; });
        if (oneFile) {
            for (size_t i = begin; i < end; ++i)
                onEntry(entries_[i].entry);
        } else {
            seen.clear();
            for (size_t i = begin; i < end; ++i) {
                const Sourced& one = entries_[i];
                Seen& event = seen[FormatStudyLogLine(one.entry)];
                if (event.inFile.size() <= size_t(one.file))
                    event.inFile.resize(size_t(one.file) + 1);
                // An event passes while its own file has shown it more often than it has already
                // passed. For example, file 0 holds line X twice and file 1 once: both of file 0's
                // copies pass, raising the count passed to 2, and file 1's copy (1, not above 2)
                // is dropped.
                if (++event.inFile[size_t(one.file)] > event.gone) {
                    ++event.gone;
                    onEntry(one.entry);
                }
            }
        }
        begin = end;
    }
    entries_.clear();
}

std::optional<int>
ForEachStudyLogEntryInFile(const QString& path,
                           const std::function<void(const StudyLogEntry&)>& onEntry,
                           const std::function<void(qint64 read, qint64 size)>& progress) {
    const QStringList files = StudyLogFiles(path);
    if (files.size() > 1) {
        std::vector<StudyLogStream> streams;
        qint64 total = 0;
        for (const QString& file : files) {
            // A file that cannot be opened is left out of the merge rather than failing it.
            if (std::optional<StudyLogStream> stream = StudyLogStream::Open(file)) {
                total += stream->Size();
                streams.push_back(std::move(*stream));
            }
        }
        if (streams.empty())
            return std::nullopt;
        StudyLogUnion events;
        int skipped = 0;
        qint64 before = 0;
        for (size_t i = 0; i < streams.size(); ++i) {
            // Indexes are into `streams`, so a file left out shifts the indexes of the files after
            // it.
            std::optional<StudyLogStream::Undone> undone = streams[i].FindUndone(0);
            const std::optional<StudyLogStream::Replayed> replayed =
                undone ? streams[i].ForEachEntry(
                             0, std::move(undone->takenBack),
                             [&](const StudyLogEntry& entry) { events.Add(int(i), entry); },
                             [&](qint64 read, qint64) {
                                 // Progress is over all files together, offset by the sizes of the
                                 // files already read.
                                 if (progress)
                                     progress(before + read, total);
                             })
                       : std::nullopt;
            // A file that cannot be read to its end leaves the history incomplete.
            if (!replayed)
                return std::nullopt;
            skipped += replayed->skipped;
            before += streams[i].Size();
        }
        // Nothing reaches `onEntry` until every file is read, because the merge needs all the
        // events to order them.
        events.Take(onEntry);
        return skipped;
    }
    // A single file is replayed in file order as it streams, with no sorting.
    std::optional<StudyLogStream> stream = StudyLogStream::Open(path);
    if (!stream)
        return std::nullopt;
    std::optional<StudyLogStream::Undone> undone = stream->FindUndone(0);
    if (!undone)
        return std::nullopt;
    const std::optional<StudyLogStream::Replayed> replayed =
        stream->ForEachEntry(0, std::move(undone->takenBack), onEntry, progress);
    if (!replayed)
        return std::nullopt;
    return replayed->skipped;
}

StudyLogContents ParseStudyLog(QByteArrayView bytes) {
    StudyLogContents contents;
    // One entry per line feed, at most, reserved up front.
    contents.entries.reserve(size_t(bytes.count('\n')));
    contents.skippedLines = ForEachStudyLogEntry(
        bytes, [&](const StudyLogEntry& entry) { contents.entries.push_back(entry); });
    return contents;
}

bool StudyLogLeadsOut(const QString& path) {
    return !StaysInFolder(path, QFileInfo(path).absolutePath());
}

StudyLogContents ReadStudyLog(const QString& path) {
    StudyLogContents contents;
    contents.skippedLines = ForEachStudyLogEntryInFile(path, [&](const StudyLogEntry& entry) {
                                contents.entries.push_back(entry);
                            }).value_or(0);
    return contents;
}

bool IsStudyLogFile(const QString& path) {
    const QFileInfo info(path);
    // A missing file counts as a log, since it may be created.
    if (!info.exists())
        return true;
    if (!info.isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Enough bytes for a BOM, the header and the character after it. An empty file also counts as
    // a log.
    const QByteArray start = file.read(Utf8Bom.size() + qstrlen(StudyLogHeader) + 1);
    return start.isEmpty() || BeginsWithStudyLogHeader(start);
}

QString SetAsideUnreadableStudyLog(const QString& path, const QDateTime& now) {
    // Only an existing regular file that is not a log, and that stays inside its folder, is
    // renamed.
    if (IsStudyLogFile(path) || !QFileInfo(path).isFile() || StudyLogLeadsOut(path))
        return {};
    const QString base =
        path + QStringLiteral(".unreadable-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = base;
    // Appends -2, -3 and so on until the name is free, so two set-asides in the same second do not
    // collide.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    return QFile::rename(path, aside) ? aside : QString();
}

namespace {

// Why nothing may be appended to the log at `path` now; None when it may.
SaveFault AppendFault(const QString& path) {
    if (StudyLogLeadsOut(path))
        return SaveFault::LinkOutside;
    const QFileInfo info(path);
    if (!IsStudyLogFile(path))
        return info.isFile() ? SaveFault::Failed : SaveFault::NotAFile;
    if (info.isFile()) {
        // The owner's write bit, not whether this process may write: root may write anything,
        // yet a log its owner made read-only is kept as it is, as the user's other files are.
        if (!info.permission(QFileDevice::WriteOwner))
            return SaveFault::ReadOnly;
        // A file already over the limit takes no more lines.
        if (info.size() > MaxFileBytes(FileKind::StudyLog))
            return SaveFault::TooLarge;
    }
    return SaveFault::None;
}

// Appends the event lines `lines` to the log at `path` (the header first into a new or empty
// file) in one write; returns how many of them are in the log. A write that fails part way
// may leave some lines whole on the disk: they count as written, and the rest of the write is
// cut off again, so that the log still ends with a whole line (or a header that is whole).
size_t AppendLines(const QString& path, const std::deque<QByteArray>& lines, SaveFault& fault) {
    fault = AppendFault(path);
    if (fault != SaveFault::None)
        return 0;
    const qint64 before = QFileInfo(path).size();
    QByteArray bytes;
    // An empty or new file gets the header first, in the same write as the lines.
    if (before == 0)
        bytes = QByteArray(StudyLogHeader) + '\n';
    for (const QByteArray& line : lines)
        bytes += line;
    fault = AppendRecordDurably(path, bytes);
    if (fault == SaveFault::None)
        return lines.size();

    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(before))
        return 0;
    // Two extra bytes leave room for a leading line feed, so more than was meant to be written can
    // show up.
    const QByteArray added = file.read(bytes.size() + 2);
    // A line feed that ended a torn last line first, then what was written of `bytes`.
    qsizetype start = before > 0 && added.startsWith('\n') ? 1 : 0;
    const QByteArrayView got = QByteArrayView(added).sliced(start);
    // Bytes that are not a prefix of what was written are left alone, and nothing counts as
    // written.
    if (!bytes.startsWith(got))
        return 0; // someone else wrote there: left alone
    const qsizetype header = before == 0 ? qsizetype(qstrlen(StudyLogHeader)) + 1 : 0;
    qsizetype keep = 0;
    size_t written = 0;
    if (got.size() < header) {
        start = 0; // a header cut short would make the file no study log
    } else {
        keep = header;
        // Counts only the lines that are whole on disk. For example, with lines of 60 bytes each
        // and 90 bytes found, one line is kept and the file is cut to before + start + 60.
        for (const QByteArray& line : lines) {
            if (keep + line.size() > got.size())
                break;
            keep += line.size();
            ++written;
        }
    }
    file.resize(before + start + keep);
    // `fault` keeps the failure unless every line turned out to be on disk.
    if (written == lines.size())
        fault = SaveFault::None;
    return written;
}

} // namespace

SaveFault AppendToStudyLog(const QString& path, const StudyLogEntry& entry) {
    SaveFault fault = SaveFault::None;
    AppendLines(path, {FormatStudyLogLine(entry)}, fault);
    return fault;
}

SaveFault StudyLogWriter::Append(const StudyLogEntry& entry) {
    // The line waits in the queue until it is written. A failed append keeps it for the next
    // Flush.
    waiting_.push_back(FormatStudyLogLine(entry));
    return Flush();
}

SaveFault StudyLogWriter::Flush() {
    if (waiting_.empty())
        return SaveFault::None;
    SaveFault fault = SaveFault::None;
    const size_t written = AppendLines(path_, waiting_, fault);
    // Only the lines written are removed from the front, so the rest are tried again in their
    // order.
    waiting_.erase(waiting_.begin(), waiting_.begin() + qsizetype(written));
    return waiting_.empty() ? SaveFault::None : fault;
}

} // namespace lexarion
