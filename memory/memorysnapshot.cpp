/*
 * Saves a replayed memory model and its study sums to a binary file beside the study log, and
 * reads it back so that the log bytes it covers need not be replayed again. The file holds a text
 * header with the format number, then Writer's little-endian fields in a fixed order, then the
 * XXH64 of all bytes before it. Reading goes through ReadClaims, which checks the header, the
 * hash, the Qt version and the replay settings. A LogCensus and a streaming hash then go over the
 * covered log bytes, and Trusted compares those with the claims before MemoryModel::Restore
 * rebuilds the model. A file that is read from disk but not accepted is removed, so that the next
 * save writes a new one.
 */
#include "memory/memorysnapshot.h"

#include "platform/textfile.h"
#include "platform/xxhash64.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>

namespace lexarion {

namespace {

// The first line of each snapshot. A file written under another format number fails the startsWith
// test in ReadClaims and is not read.
QByteArray Header() {
    return "# Lexarion memory snapshot " + QByteArray::number(MemorySnapshotFormat) + '\n';
}

// Appends to the array it is given, which must outlive the writer: numbers at their fixed width in
// little-endian order, doubles by their bits, and texts as a 32-bit byte count followed by the
// UTF-8.
class Writer {
public:
    explicit Writer(QByteArray& out) : out_(out) {}

    template <typename T> void Number(T value) {
        char bytes[sizeof(T)];
        qToLittleEndian(value, bytes);
        out_.append(bytes, sizeof(T));
    }
    // Writing the bit pattern means Reader::Real gives back the very same double, negative zero
    // and NaN bits included.
    void Real(double value) { Number(std::bit_cast<quint64>(value)); }
    void Text(const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        // The count is of UTF-8 bytes, not characters: "é" is written as 2 followed by two bytes.
        Number(quint32(utf8.size()));
        out_ += utf8;
    }

private:
    QByteArray& out_;
};

// Reads what Writer wrote; once anything is missing every later read fails too.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}

    bool Ok() const { return ok_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }
    qsizetype Left() const { return bytes_.size() - pos_; }

    template <typename T> T Number() {
        if (!Take(sizeof(T)))
            return T{};
        // Take has already moved pos_ past the value, so the value starts sizeof(T) bytes back.
        return qFromLittleEndian<T>(bytes_.data() + pos_ - qsizetype(sizeof(T)));
    }
    double Real() { return std::bit_cast<double>(Number<quint64>()); }
    void Fail() { ok_ = false; }
    // Reads a count followed by that many bytes, as Writer::Text writes them. The view points into
    // the bytes the reader was given. On a short input it returns an empty view and leaves the
    // reader failed.
    QByteArrayView Bytes() {
        const quint32 size = Number<quint32>();
        if (!Take(size))
            return {};
        return bytes_.sliced(pos_ - qsizetype(size), qsizetype(size));
    }

private:
    // Once ok_ is false it stays false and pos_ no longer moves. With 3 bytes left, Take(4) fails
    // and a later Take(1) fails too, so callers may check Ok once after many reads.
    bool Take(qsizetype size) {
        ok_ = ok_ && size <= Left();
        if (ok_)
            pos_ += size;
        return ok_;
    }

    QByteArrayView bytes_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

// Bits of a word's single flags byte. Each of four WordMemory bools has one bit, so a byte of 5
// reads as reviewed and learnt from the book.
enum Flag : quint8 { Reviewed = 1, InBook = 2, LearntFromBook = 4, Removed = 8 };

// The fewest bytes a word takes: a one-byte spelling, an empty list, the flags and the numbers.
constexpr qsizetype SmallestWord = 4 + 1 + 4 + 1 + 3 * 8 + 4 * 4 + 8 + 1 + 4 + 8 + 2 * 8;

// Far more words than a learner meets (some 80 bytes each): a larger file is no snapshot and
// is not read into memory.
constexpr qint64 LargestSnapshot = 64 * 1024 * 1024;

// The 64-bit FNV-1a offset basis and prime. Each byte is xored in before the multiply.
constexpr quint64 FnvOffset = 14695981039346656037ull;
constexpr quint64 FnvPrime = 1099511628211ull;

// The hash of the key MemoryModel::Key gives the word spelled by the UTF-8 `word`. Plain ASCII
// without blanks at its ends, as nearly every word is, is folded while it is hashed, without
// decoding it.
quint64 KeyHash(QByteArrayView word) {
    quint64 hash = FnvOffset;
    // The fast path needs a non-empty word whose first and last bytes are above the space, so a
    // word the key might trim always takes the slow path.
    bool plain = !word.isEmpty() && word.front() > ' ' && word.back() > ' ';
    for (qsizetype i = 0; plain && i < word.size(); ++i) {
        const char c = word[i];
        plain = c > 0;
        // Only A to Z are lowered here, so "Cat" hashes the bytes of "cat".
        hash = (hash ^ quint8(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c)) * FnvPrime;
    }
    if (plain)
        return hash;
    // The slow path starts over and hashes the UTF-8 of the key that MemoryModel::Key builds, one
    // byte at a time, exactly as the fast path does.
    hash = FnvOffset;
    for (const char c : MemoryModel::Key(QString::fromUtf8(word)).toUtf8())
        hash = (hash ^ quint8(c)) * FnvPrime;
    return hash;
}

// The lines of some bytes of the log, and how many of them name each of some words (by the
// hash of their keys): what a replay of those bytes could give at most is no more skipped
// lines than lines, and no word more reviews than lines naming it.
class LogCensus {
public:
    // The table size is a power of two, at least 16 and at least twice the key count, so probing
    // always reaches an empty slot. For example, 20 keys give 16, then 32, then 64.
    explicit LogCensus(const std::vector<quint64>& keys) {
        size_t size = 16;
        while (size < keys.size() * 2)
            size *= 2;
        // A count of -1 marks an empty slot, because a key hash of 0 is possible and the key
        // cannot mark emptiness.
        slots_.assign(size, {0, -1});
        for (const quint64 key : keys) {
            Slot& slot = Place(key);
            // A hash given twice finds its own slot again and is reset to 0.
            slot = {key, 0};
        }
    }

    // Splits the bytes at newlines, and a last piece without a newline still counts as a line. The
    // fifth tab-separated field of each line is hashed and counted when it is one of the keys.
    void Count(QByteArrayView log) {
        const char* p = log.data();
        const char* const end = p + log.size();
        while (p < end) {
            const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
            if (!lineEnd)
                lineEnd = end;
            ++lines_;
            // The word is the fifth field; the first, the time, has a fixed width.
            const char* field =
                lineEnd - p > TimeWidth && p[TimeWidth] == '\t' ? p + TimeWidth + 1 : nullptr;
            // Passes three more tabs. In "T\ta\tb\tc\tword\tx" the field pointer ends on "word".
            for (int tabs = 0; field && tabs < 3; ++tabs) {
                field = static_cast<const char*>(std::memchr(field, '\t', size_t(lineEnd - field)));
                if (field)
                    ++field;
            }
            const char* fieldEnd =
                field ? static_cast<const char*>(std::memchr(field, '\t', size_t(lineEnd - field)))
                      : nullptr;
            // The word needs a tab after it, so a line whose fifth field is its last names no
            // word.
            if (fieldEnd) {
                Slot& slot = Place(KeyHash(QByteArrayView(field, fieldEnd - field)));
                // A hash that is not a key reaches an empty slot. Its -1 is left as it is, so such
                // lines change nothing.
                if (slot.count >= 0)
                    ++slot.count;
            }
            // When the last line has no newline, p passes end by one and the loop stops.
            p = lineEnd + 1;
        }
    }

    qint64 Lines() const { return lines_; }
    // Lines counted without their words (too long to be events).
    void AddLines(qint64 lines) { lines_ += lines; }
    // The lines naming the word of `key` (one of those given); -1 for another.
    qint64 Namings(quint64 key) { return Place(key).count; }

private:
    static constexpr qsizetype TimeWidth = 29;
    struct Slot {
        quint64 key;
        qint64 count; // -1: empty
    };
    // The slot of `key`, or the empty one where it would go.
    Slot& Place(quint64 key) {
        // The mask works as a modulus only because the constructor makes the table size a power of
        // two.
        size_t at = size_t(key) & (slots_.size() - 1);
        while (slots_[at].count >= 0 && slots_[at].key != key)
            at = (at + 1) & (slots_.size() - 1);
        return slots_[at];
    }

    std::vector<Slot> slots_;
    qint64 lines_ = 0;
};

// What a snapshot claims, read from its file.
struct Claims {
    // How many bytes at the start of the log were replayed.
    quint64 covered = 0;
    // The XXH64 of those bytes, compared in Trusted with a fresh hash of the log.
    quint64 coveredHash = 0;
    qint64 latestUtc = 0;
    // Files of other computers named by the snapshot, each with the length it covers and its hash.
    std::vector<CoveredLog> others;
    int skippedLines = 0;
    MemoryModel::ReplayCarry carry;
    std::vector<WordMemory> words;
    StudySums sums;
};

// The keys' hashes of the words claimed.
std::vector<quint64> KeysOf(const std::vector<WordMemory>& words) {
    std::vector<quint64> keys;
    keys.reserve(words.size());
    for (const WordMemory& memory : words)
        keys.push_back(KeyHash(memory.word.toUtf8()));
    return keys;
}

// True when the claims could be what a replay of the lines `census` counted left.
bool CouldComeFrom(const Claims& claims, const std::vector<quint64>& keys, LogCensus& census) {
    const std::vector<WordMemory>& words = claims.words;
    const MemoryModel::ReplayCarry& carry = claims.carry;
    const qint64 lines = census.Lines();
    // Each skipped line, each book position and each word needs at least one line of its own, so
    // the line count bounds all three.
    if (claims.skippedLines < 0 || claims.skippedLines > lines || carry.bookCounter < 0 ||
        carry.bookCounter > lines || qint64(words.size()) > lines)
        return false;
    for (size_t i = 0; i < words.size(); ++i) {
        const WordMemory& memory = words[i];
        // A word's reviews may not exceed the lines naming it, and a word with no reviews must
        // still be named somewhere. The reviewed flag must match reviews > 0, and lapses may be at
        // most reviews - 1: 3 reviews allow 0 to 2 lapses.
        if (memory.reviews < 0 || memory.reviews > census.Namings(keys[i]) ||
            (memory.reviews == 0 && census.Namings(keys[i]) == 0) ||
            memory.reviewed != (memory.reviews > 0) || memory.lapses < 0 ||
            memory.lapses > std::max(0, memory.reviews - 1) || memory.bookOrder < 0 ||
            memory.bookOrder > carry.bookCounter ||
            (memory.reviewed && memory.firstReviewDay > memory.lastReviewDay))
            return false;
    }
    // The sums: no more events, reviews or words than lines, and each figure within its whole.
    const StudySums& sums = claims.sums;
    qint64 events = 0;
    qint64 reviews = 0;
    for (const auto& [day, figures] : sums.days) {
        const DayFigures& f = figures.figures;
        // Each listed day needs at least one event, and no day may count more reviews than events.
        // Its words, new words and recalled words each stay within its reviews.
        if (f.events <= 0 || f.milliseconds < 0 ||
            std::ranges::any_of(f.reviews, [](int n) { return n < 0; }) || f.Reviews() > f.events ||
            figures.words < 0 || figures.words > f.Reviews() || figures.newWords < 0 ||
            figures.newWords > f.Reviews() || figures.recalled < 0 ||
            figures.recalled > f.Reviews())
            return false;
        events += f.events;
        reviews += f.Reviews();
    }
    // The given-up counts per word must add up to gaveUp exactly.
    qint64 givenUp = 0;
    for (const auto& given : sums.givenUp)
        givenUp += given.second;
    // The day reviews must sum exactly to totalReviews, while the other figures only have to stay
    // within their bounds.
    return events <= lines && reviews == sums.totalReviews && qint64(sums.met.size()) <= lines &&
           sums.typingTests >= 0 && sums.typingTests <= lines && sums.firstTryRight >= 0 &&
           sums.firstTryRight <= sums.typingTests && sums.gaveUp >= 0 && givenUp == sums.gaveUp &&
           sums.gaveUp <= lines && sums.futureEvents >= 0 && sums.futureEvents <= events;
}

// This field order is the layout ReadSums reads, so a change here must be made there too.
void WriteSums(Writer& writer, const StudySums& sums) {
    writer.Number(qint32(sums.totalReviews));
    writer.Number(qint32(sums.typingTests));
    writer.Number(qint32(sums.firstTryRight));
    writer.Number(qint32(sums.gaveUp));
    // The bool takes one byte, and ReadSums reads any nonzero byte as true.
    writer.Number(quint8(sums.trialGaveUp));
    writer.Number(qint32(sums.lastDay));
    writer.Number(qint32(sums.futureEvents));
    writer.Number(qint32(sums.latestFuture));
    writer.Number(qint64(sums.earliestFutureUtc));
    writer.Number(qint64(sums.latestPastUtc));
    writer.Number(quint32(sums.days.size()));
    for (const auto& [day, figures] : sums.days) {
        writer.Number(qint32(day));
        for (const int reviews : figures.figures.reviews)
            writer.Number(qint32(reviews));
        writer.Number(qint32(figures.figures.events));
        writer.Number(qint64(figures.figures.milliseconds));
        writer.Number(qint32(figures.words));
        writer.Number(qint32(figures.newWords));
        writer.Number(qint32(figures.recalled));
        const RetentionFigures& r = figures.retention;
        // The four retention figures are written in this fixed order, which ReadSums repeats
        // through pointers.
        for (const int n : {r.young, r.youngRecalled, r.mature, r.matureRecalled})
            writer.Number(qint32(n));
    }
    writer.Number(quint32(sums.met.size()));
    for (const QString& key : sums.met)
        writer.Text(key);
    writer.Number(quint32(sums.givenUp.size()));
    // Each entry is written as its key, its word and then its count.
    for (auto it = sums.givenUp.cbegin(); it != sums.givenUp.cend(); ++it) {
        writer.Text(it.key());
        writer.Text(it.value().first);
        writer.Number(qint32(it.value().second));
    }
}

// The fewest bytes a day takes, and a word met or given up.
constexpr qsizetype SmallestDay = 4 + 4 * 4 + 4 + 8 + 3 * 4 + 4 * 4;
// An empty text still takes its 4-byte count.
constexpr qsizetype SmallestText = 4;

// Marks the reader failed instead of returning an error, and the caller sees this through Ok after
// all reads.
void ReadSums(Reader& reader, StudySums& sums) {
    sums.totalReviews = reader.Number<qint32>();
    sums.typingTests = reader.Number<qint32>();
    sums.firstTryRight = reader.Number<qint32>();
    sums.gaveUp = reader.Number<qint32>();
    sums.trialGaveUp = reader.Number<quint8>() != 0;
    sums.lastDay = reader.Number<qint32>();
    sums.futureEvents = reader.Number<qint32>();
    sums.latestFuture = reader.Number<qint32>();
    sums.earliestFutureUtc = reader.Number<qint64>();
    sums.latestPastUtc = reader.Number<qint64>();
    const quint32 days = reader.Number<quint32>();
    // The loop stops once fewer bytes remain than a day needs, so a huge count cannot run long,
    // and the size check after it then fails.
    for (quint32 i = 0; i < days && reader.Ok() && reader.Left() >= SmallestDay; ++i) {
        const int day = reader.Number<qint32>();
        StudySums::DaySums figures;
        for (int& reviews : figures.figures.reviews)
            reviews = reader.Number<qint32>();
        figures.figures.events = reader.Number<qint32>();
        figures.figures.milliseconds = reader.Number<qint64>();
        figures.words = reader.Number<qint32>();
        figures.newWords = reader.Number<qint32>();
        figures.recalled = reader.Number<qint32>();
        RetentionFigures& r = figures.retention;
        for (int* n : {&r.young, &r.youngRecalled, &r.mature, &r.matureRecalled})
            *n = reader.Number<qint32>();
        // emplace refuses a day that is already there, which shows the same day was written twice.
        if (!sums.days.emplace(day, figures).second)
            return reader.Fail(); // a day twice
    }
    // This catches both a short read and a loop that stopped early.
    if (sums.days.size() != days)
        return reader.Fail();
    const quint32 met = reader.Number<quint32>();
    // Each met word takes at least 4 bytes, so a count the remaining bytes cannot hold is refused
    // before reserve. With 40 bytes left, at most 10 are allowed.
    if (met > reader.Left() / SmallestText)
        return reader.Fail();
    sums.met.reserve(qsizetype(met));
    for (quint32 i = 0; i < met && reader.Ok(); ++i)
        sums.met.insert(QString::fromUtf8(reader.Bytes()));
    const quint32 givenUp = reader.Number<quint32>();
    // Each given-up entry takes at least 12 bytes: two empty texts and a count.
    if (givenUp > reader.Left() / (2 * SmallestText + 4))
        return reader.Fail();
    for (quint32 i = 0; i < givenUp && reader.Ok(); ++i) {
        const QString key = QString::fromUtf8(reader.Bytes());
        const QString word = QString::fromUtf8(reader.Bytes());
        const int count = reader.Number<qint32>();
        // Only words given up at least once are stored.
        if (count <= 0)
            return reader.Fail();
        sums.givenUp.insert(key, {word, count});
    }
    // Inserting a repeated key keeps a single entry, so a size below the count read shows that a
    // word was written twice.
    if (reader.Ok() && (qsizetype(sums.met.size()) != qsizetype(met) ||
                        qsizetype(sums.givenUp.size()) != qsizetype(givenUp)))
        reader.Fail(); // a word twice
}

// What the file `bytes` claims, when it is whole and unchanged, of this format and Qt version,
// and replayed with the day-start hour and weights of `settings`. Nothing otherwise.
std::optional<Claims> ReadClaims(QByteArrayView bytes, const MemorySettings& settings) {
    // The cheap checks come first (header, hash, Qt version, replay settings), and only then are
    // the words and sums read.
    const QByteArray header = Header();
    // There must be room for the 8-byte hash at the end.
    if (!bytes.startsWith(header) || bytes.size() < header.size() + 8)
        return std::nullopt;
    const QByteArrayView body = bytes.chopped(8);
    // The stored hash covers every byte before it, the header included, as FormatMemorySnapshot
    // computes it.
    if (qFromLittleEndian<quint64>(bytes.data() + body.size()) != Xxh64(body))
        return std::nullopt;

    Reader reader(body.sliced(header.size()));
    // The writer's Qt version text must equal this build's, or the snapshot is not used.
    if (reader.Bytes() != QByteArrayView(qVersion()))
        return std::nullopt;
    Claims claims;
    claims.covered = reader.Number<quint64>();
    claims.coveredHash = reader.Number<quint64>();
    claims.latestUtc = reader.Number<qint64>();
    const quint32 others = reader.Number<quint32>();
    // Each named file takes at least 20 bytes (an empty name and two 64-bit numbers), which bounds
    // the count before the loop.
    if (others > reader.Left() / (SmallestText + 16))
        return std::nullopt;
    for (quint32 i = 0; i < others && reader.Ok(); ++i) {
        CoveredLog other;
        other.name = QString::fromUtf8(reader.Bytes());
        other.bytes = qsizetype(reader.Number<quint64>());
        other.hash = reader.Number<quint64>();
        // A name that is not a study log name, or a negative length, rejects the whole file.
        if (!IsStudyLogFileName(other.name) || other.bytes < 0)
            return std::nullopt;
        claims.others.push_back(std::move(other));
    }
    // A replay under another day-start hour would date events into other days.
    if (reader.Number<qint32>() != settings.dayStartHour)
        return std::nullopt;
    for (const double w : settings.parameters.w) {
        // The weights are compared by their bits, so 0.0 and -0.0 differ, and a NaN matches only
        // the same bits.
        if (std::bit_cast<quint64>(reader.Real()) != std::bit_cast<quint64>(w))
            return std::nullopt;
    }
    // The steps decide when a word on them is due: a replay under other steps is not this one.
    for (const std::vector<int>* steps :
         {&settings.learningStepMinutes, &settings.relearningStepMinutes}) {
        if (reader.Number<quint32>() != steps->size())
            return std::nullopt;
        for (const int minutes : *steps)
            if (reader.Number<qint32>() != minutes)
                return std::nullopt;
    }

    claims.skippedLines = reader.Number<qint32>();
    MemoryModel::ReplayCarry& carry = claims.carry;
    carry.trialIndex = reader.Number<qint32>();
    carry.trialLastUtc = reader.Number<qint64>();
    carry.bookCounter = reader.Number<qint64>();
    const quint32 count = reader.Number<quint32>();
    // No more room is made than the file can fill.
    std::vector<WordMemory>& words = claims.words;
    // The reservation is capped by what the remaining bytes could hold at SmallestWord each, so a
    // wrong count cannot make a huge allocation.
    words.reserve(std::min<size_t>(count, size_t(reader.Left() / SmallestWord)));
    RepeatedTextDecoder lists;
    for (quint32 i = 0; i < count && reader.Ok(); ++i) {
        WordMemory memory;
        memory.word = QString::fromUtf8(reader.Bytes());
        memory.list = lists.Decode(reader.Bytes());
        const quint8 flags = reader.Number<quint8>();
        // Each bool takes its own bit of the flags byte; any other bits are ignored.
        memory.reviewed = flags & Reviewed;
        memory.inBook = flags & InBook;
        memory.learntFromBook = flags & LearntFromBook;
        memory.removed = flags & Removed;
        memory.state.stability = reader.Real();
        memory.state.difficulty = reader.Real();
        memory.lastReviewUtc = reader.Number<qint64>();
        memory.lastReviewDay = reader.Number<qint32>();
        memory.firstReviewDay = reader.Number<qint32>();
        memory.reviews = reader.Number<qint32>();
        memory.lapses = reader.Number<qint32>();
        memory.bookOrder = reader.Number<qint64>();
        memory.phase = MemoryPhase(reader.Number<quint8>());
        memory.step = reader.Number<qint32>();
        memory.dueUtc = reader.Number<qint64>();
        for (double& below : memory.belowStability)
            below = reader.Real();
        words.push_back(std::move(memory));
    }
    // The sums' day-start hour is not stored; it comes from the settings just matched.
    claims.sums.dayStartHour = settings.dayStartHour;
    ReadSums(reader, claims.sums);
    // The body must be used up exactly, so trailing bytes make the file fail too.
    if (!reader.Ok() || !reader.AtEnd())
        return std::nullopt;
    return claims;
}

// The snapshot of `claims` once the log's bytes they stand for are checked: `census` counted
// them and `hashed` hashed them. A snapshot made or changed by hand is whole and unchanged to
// its check all the same: what it claims must be what those bytes of the log could give.
std::optional<MemorySnapshot> Trusted(Claims claims, const std::vector<quint64>& keys,
                                      LogCensus& census, const Xxh64Stream& hashed,
                                      const MemorySettings& settings) {
    // Both checks run before Restore, which takes the words by move.
    if (hashed.Value() != claims.coveredHash || !CouldComeFrom(claims, keys, census))
        return std::nullopt;
    std::optional<MemoryModel> model =
        MemoryModel::Restore(settings, std::move(claims.words), claims.carry);
    if (!model)
        return std::nullopt;
    // Other computers' files are left empty here, and LoadMemorySnapshot fills them in after a
    // success.
    return MemorySnapshot{std::move(*model),
                          std::move(claims.sums),
                          qsizetype(claims.covered),
                          claims.skippedLines,
                          hashed,
                          claims.latestUtc,
                          {}};
}

} // namespace

// The default log name, or any name not ending in ".txt", maps to the shared snapshot name.
// "work.txt" gives "work.snapshot" in the same folder.
QString MemorySnapshotPath(const QString& logPath) {
    const QFileInfo log(logPath);
    const QString name = log.fileName();
    if (name == StudyLogFileName || !name.endsWith(u".txt"))
        return log.dir().filePath(QString::fromUtf16(MemorySnapshotFileName));
    return log.dir().filePath(name.chopped(4) + QStringLiteral(".snapshot"));
}

// Writes the fields in the order ReadClaims reads them, and ends with the XXH64 of all bytes
// before, header included.
QByteArray FormatMemorySnapshot(const MemoryModel& model, const StudySums& sums,
                                qsizetype coveredBytes, quint64 coveredHash, int skippedLines,
                                qint64 latestUtc, const std::vector<CoveredLog>& others) {
    QByteArray out = Header();
    Writer writer(out);
    // The version is written as Latin-1 text, and ReadClaims compares it byte for byte with
    // qVersion.
    writer.Text(QString::fromLatin1(qVersion()));
    writer.Number(quint64(coveredBytes));
    writer.Number(coveredHash);
    writer.Number(qint64(latestUtc));
    writer.Number(quint32(others.size()));
    for (const CoveredLog& other : others) {
        writer.Text(other.name);
        writer.Number(quint64(other.bytes));
        writer.Number(other.hash);
    }
    const MemorySettings& settings = model.Settings();
    writer.Number(qint32(settings.dayStartHour));
    for (const double w : settings.parameters.w)
        writer.Real(w);
    for (const std::vector<int>* steps :
         {&settings.learningStepMinutes, &settings.relearningStepMinutes}) {
        writer.Number(quint32(steps->size()));
        for (const int minutes : *steps)
            writer.Number(qint32(minutes));
    }
    writer.Number(qint32(skippedLines));
    // The carry is the state a replay takes past the covered bytes, and it is checked against the
    // line count on reading.
    const MemoryModel::ReplayCarry carry = model.Carry();
    writer.Number(qint32(carry.trialIndex));
    writer.Number(qint64(carry.trialLastUtc));
    writer.Number(qint64(carry.bookCounter));
    writer.Number(quint32(model.Size()));
    for (int i = 0; i < model.Size(); ++i) {
        const WordMemory& memory = model.At(i);
        writer.Text(memory.word);
        writer.Text(memory.list);
        writer.Number(quint8((memory.reviewed ? Reviewed : 0) | (memory.inBook ? InBook : 0) |
                             (memory.learntFromBook ? LearntFromBook : 0) |
                             (memory.removed ? Removed : 0)));
        writer.Real(memory.state.stability);
        writer.Real(memory.state.difficulty);
        writer.Number(qint64(memory.lastReviewUtc));
        writer.Number(qint32(memory.lastReviewDay));
        writer.Number(qint32(memory.firstReviewDay));
        writer.Number(qint32(memory.reviews));
        writer.Number(qint32(memory.lapses));
        writer.Number(qint64(memory.bookOrder));
        writer.Number(quint8(memory.phase));
        writer.Number(qint32(memory.step));
        writer.Number(qint64(memory.dueUtc));
        for (const double below : memory.belowStability)
            writer.Real(below);
    }
    WriteSums(writer, sums);
    // The hash is added last, so it covers every byte above it.
    writer.Number(Xxh64(out));
    return out;
}

// Writes empty sums and hashes the first coveredBytes of log, so log must hold at least that many.
// The remaining parameters keep their defaults.
QByteArray FormatMemorySnapshot(const MemoryModel& model, QByteArrayView log,
                                qsizetype coveredBytes, int skippedLines) {
    return FormatMemorySnapshot(model, StudySums(model.Settings().dayStartHour), coveredBytes,
                                Xxh64(log.first(coveredBytes)), skippedLines);
}

std::optional<MemorySnapshot> ParseMemorySnapshot(QByteArrayView bytes, QByteArrayView log,
                                                  const MemorySettings& settings) {
    std::optional<Claims> claims = ReadClaims(bytes, settings);
    // The log still begins with the bytes replayed: not shortened, replaced or set aside.
    if (!claims || claims->covered > quint64(log.size()) ||
        std::ranges::any_of(claims->others,
                            [](const CoveredLog& other) { return other.bytes > 0; }) ||
        (claims->covered > 0 && log[qsizetype(claims->covered) - 1] != '\n'))
        return std::nullopt;
    const QByteArrayView covered = log.first(qsizetype(claims->covered));
    const std::vector<quint64> keys = KeysOf(claims->words);
    LogCensus census(keys);
    // The count and the hash both go over exactly the covered bytes the snapshot claims.
    census.Count(covered);
    Xxh64Stream hashed;
    hashed.Add(covered);
    return Trusted(std::move(*claims), keys, census, hashed, settings);
}

std::optional<MemorySnapshot>
LoadMemorySnapshot(const QString& logPath, StudyLogStream& log, const MemorySettings& settings,
                   qint64 nowUtc, const std::vector<std::pair<QString, StudyLogStream*>>& others) {
    const QString path = MemorySnapshotPath(logPath);
    // Like the log, the snapshot is not read through a link out of the user's folder; the link
    // goes (what it leads to stays as it is), so that the next snapshot is a file of the folder.
    if (!StaysInFolder(path, QFileInfo(logPath).absolutePath())) {
        // Only the link is removed; the file it leads to is left alone.
        QFile::remove(path);
        return std::nullopt;
    }
    // Reading stops at LargestSnapshot, and a larger file is reported as too large.
    const LimitedRead read = ReadFileBytes(path, LargestSnapshot);
    std::optional<MemorySnapshot> snapshot;
    if (read.bytes) {
        std::optional<Claims> claims = ReadClaims(*read.bytes, settings);
        // Sums that took an event for past or future which no longer is are summed again.
        if (claims && claims->covered <= quint64(log.Size()) && claims->sums.HoldAt(nowUtc)) {
            const std::vector<quint64> keys = KeysOf(claims->words);
            LogCensus census(keys);
            Xxh64Stream hashed;
            // A single pass over the log's first covered bytes feeds both the census and the hash.
            const StudyLogStream::Lines lines = log.ForEachBlock(
                0, qint64(claims->covered),
                [&](QByteArrayView bytes, qint64) { census.Count(bytes); }, &hashed);
            // Lines too long to be events still count as lines, which raises only the bounds.
            census.AddLines(lines.tooLong);
            // The log still begins with the bytes replayed, whole lines: not shortened,
            // replaced or set aside; and so does each other computer's file it names.
            bool holds =
                lines.read && lines.tail.isEmpty() && lines.wholeEnd == qint64(claims->covered);
            std::vector<MemorySnapshot::Other> covered;
            for (const CoveredLog& other : claims->others) {
                if (!holds)
                    break;
                const auto file = std::ranges::find(others, other.name,
                                                    &std::pair<QString, StudyLogStream*>::first);
                // A file that is missing or shorter than claimed keeps holds only when it is
                // missing and was claimed at 0 bytes. Such a file is not added to covered.
                if (file == others.end() || other.bytes > file->second->Size()) {
                    holds = other.bytes == 0 && file == others.end();
                    continue;
                }
                MemorySnapshot::Other part{other.name, other.bytes, {}};
                const StudyLogStream::Lines read = file->second->ForEachBlock(
                    0, other.bytes, [&](QByteArrayView bytes, qint64) { census.Count(bytes); },
                    &part.hashed);
                census.AddLines(read.tooLong);
                // Each other file must be read to the claimed length in whole lines, and its hash
                // must match the one stored.
                holds = read.read && read.tail.isEmpty() && read.wholeEnd == other.bytes &&
                        part.hashed.Value() == other.hash;
                covered.push_back(std::move(part));
            }
            if (holds) {
                snapshot = Trusted(std::move(*claims), keys, census, hashed, settings);
                if (snapshot)
                    snapshot->others = std::move(covered);
            }
        }
    }
    // A file that was read, or was too large, but is not used is removed. An absent or unreadable
    // file is left as it is.
    if (!snapshot && (read.bytes || read.tooLarge))
        QFile::remove(path);
    return snapshot;
}

// Returns true only when ReplaceFile reports no fault. The log's folder is passed along, as
// LoadMemorySnapshot passes it to StaysInFolder.
bool SaveMemorySnapshot(const QString& logPath, const MemoryModel& model, const StudySums& sums,
                        qsizetype coveredBytes, quint64 coveredHash, int skippedLines,
                        qint64 latestUtc, const std::vector<CoveredLog>& others) {
    return ReplaceFile(MemorySnapshotPath(logPath),
                       FormatMemorySnapshot(model, sums, coveredBytes, coveredHash, skippedLines,
                                            latestUtc, others),
                       QFileInfo(logPath).absolutePath()) == SaveFault::None;
}

// Saves empty sums and the hash of the first coveredBytes of log, which must hold that many.
bool SaveMemorySnapshot(const QString& logPath, const MemoryModel& model, QByteArrayView log,
                        qsizetype coveredBytes, int skippedLines) {
    return SaveMemorySnapshot(logPath, model, StudySums(model.Settings().dayStartHour),
                              coveredBytes, Xxh64(log.first(coveredBytes)), skippedLines);
}

} // namespace lexarion
