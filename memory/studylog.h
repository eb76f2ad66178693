#pragma once

// The study log: every study event of the learner, one line each, appended to
// users/<user>/studylog.txt, so that the memory model, the statistics and a later fit of the
// model's parameters can read the whole history. The file is only ever appended to.
//
// The file is UTF-8; every line ends with LF (a log saved by an editor with CR LF line ends or a
// byte-order mark first is read the same). The first line is the header
// "# Lexarion study log 1"; each further line is one event, seven fields separated by tabs:
//
//   TIME     the local date and time of the event with its offset from UTC, to the millisecond:
//            2026-12-13T21:05:09.250+08:00
//   EVENT    Shown, Heard, TypedRight, TypedWrong, GaveUp, Graded, LookedUp, AddedToBook,
//            DeletedFromBook or Undone
//   RATING   1 Again, 2 Hard, 3 Good, 4 Easy; 0 for an event without a rating; for Undone,
//            the rating of the grade it takes back
//   LIST     the file name of the word list the word came from (may be empty)
//   WORD     the word as its list spells it
//   ANSWER   how long the answer took in milliseconds; -1 for none
//   CHECK    eight lowercase hexadecimal digits: the 32-bit FNV-1a hash of the bytes of the
//            line before this field, the tab before it included
//
// Tabs and line breaks inside LIST and WORD are written as spaces. A line whose check does not
// match, or that does not parse, is skipped when read: a line torn by a kill while appending is
// lost alone, and every line before and after it stays.
//
// Undone (Ctrl+Z in the review) takes back the closest Graded line before it with the same WORD
// that no other Undone has taken back; with none, it takes back nothing. The log stays
// append-only: the readers below leave out every Undone line and the grades they take back, so
// the memory model, the statistics and any export see the history as if the grade had not been
// given. A reader of an earlier program skips the Undone lines as lines it cannot read.

#include "core/studyevents.h"
#include "platform/textfile.h"
#include "platform/xxhash64.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFile;

namespace lexarion {

// A user's log is one file per computer, "studylog-<computer id>.txt", so that computers sharing
// the user's folder through a sync engine never write the same file; each appends to its own
// only. The log written before that, "studylog.txt", is still read as the start of the history
// (and appended to only by a program given its path, as the command-line tools are).
inline constexpr auto StudyLogFileName = u"studylog.txt";
// "studylog-<computerId>.txt".
QString ComputerStudyLogName(const QString& computerId);
// The log this computer appends to in the user's folder `userFolder`.
QString ComputerStudyLogPath(const QString& userFolder);
// True for the name of one of a user's log files: "studylog.txt" or a computer's.
bool IsStudyLogFileName(QStringView name);
// The files whose union the log at `path` is read as: when `path` is named as a user's log file,
// every such file in its folder, `path` among them whether it is there yet or not, the
// computers' files in name order after "studylog.txt"; any other path alone.
QStringList StudyLogFiles(const QString& path);
// The bytes of the files of the log at `path` (StudyLogFiles), together.
qint64 StudyLogBytes(const QString& path);
// The log as the messages about a failed read or save name it.
inline constexpr QStringView StudyLogWhat = u"学习记录";
inline constexpr char StudyLogHeader[] = "# Lexarion study log 1";

// One line of the log, read back.
struct StudyLogEntry {
    StudyEventKind kind = StudyEventKind::Shown;
    int rating = 0;
    QString list;
    QString word;
    qint64 answerMilliseconds = -1;
    // The moment of the event, and the offset from UTC of the clock that saw it: the local time
    // is the sum.
    qint64 utcMilliseconds = 0;
    int offsetSeconds = 0;

    QDateTime Time() const;
};

// The study day of a moment given as UTC milliseconds and the offset of the local clock: the
// Julian day number of the local date, one less before the day-start hour.
int StudyDay(qint64 utcMilliseconds, int offsetSeconds, int dayStartHour);
// The same for a date and time in its own time zone.
int StudyDay(const QDateTime& time, int dayStartHour);

// The entry an event becomes (its time as the program's clock gave it).
StudyLogEntry EntryOf(const StudyEvent& event);

// UTF-8 text that mostly repeats the one before (the list's name, line after line): decoded
// once and shared while it repeats.
class RepeatedTextDecoder {
public:
    const QString& Decode(QByteArrayView utf8);

private:
    QByteArray bytes_;
    QString text_;
    bool decoded_ = false;
};

// Decodes the texts and dates of many log lines in a row: the list's name once while it repeats,
// each word once however often it comes back, the date once for the lines of a day.
class StudyLogDecoder {
public:
    const QString& List(QByteArrayView utf8) { return lists_.Decode(utf8); }
    const QString& Word(QByteArrayView utf8);
    // The Julian day of the date "yyyy-MM-dd"; 0 when it is no date.
    qint64 JulianDay(QByteArrayView date);

private:
    // Words are kept in a table of open addressing, of at most this many.
    static constexpr size_t MostWordsKept = 1 << 16;
    struct Slot {
        quint64 hash = 0;
        QByteArray utf8;
        QString text;
        bool used = false;
    };
    RepeatedTextDecoder lists_;
    std::vector<Slot> words_;
    size_t wordCount_ = 0;
    char lastDate_[10] = {};
    qint64 lastJulianDay_ = 0;
};

// Values looked up by a text that is the very string looked up before (the decoder above hands
// out one string for each word, however often the word comes back): found by where the string's
// characters are, without hashing or comparing them. A place holds one text; a text whose place
// another took is looked up the long way again.
template <typename T> class SameTextCache {
public:
    const T* Find(const QString& text) const {
        if (slots_.empty())
            return nullptr;
        const Slot& slot = slots_[Place(text)];
        return slot.text.constData() == text.constData() && slot.text.size() == text.size()
                   ? &slot.value
                   : nullptr;
    }
    void Keep(const QString& text, T value) {
        // Only a string that owns its characters (a string over characters it does not own has
        // no capacity), which stay as they are while it is kept here.
        if (text.capacity() == 0)
            return;
        if (slots_.empty())
            slots_.resize(size_t(1) << PlaceBits);
        slots_[Place(text)] = {text, std::move(value)};
    }
    void Clear() { slots_.clear(); }

private:
    static constexpr int PlaceBits = 14;
    static size_t Place(const QString& text) {
        const auto at = reinterpret_cast<quintptr>(text.constData());
        return size_t((at >> 4) ^ (at >> (4 + PlaceBits))) & ((size_t(1) << PlaceBits) - 1);
    }
    struct Slot {
        QString text;
        T value{};
    };
    std::vector<Slot> slots_;
};

// The line for `entry`, its LF included.
QByteArray FormatStudyLogLine(const StudyLogEntry& entry);
// Nothing for a line that is not a whole, unchanged event line.
std::optional<StudyLogEntry> ParseStudyLogLine(QByteArrayView line);

struct StudyLogContents {
    std::vector<StudyLogEntry> entries;
    // Lines that were neither the header nor an event (torn or damaged).
    int skippedLines = 0;
};
StudyLogContents ParseStudyLog(QByteArrayView bytes);
// Where the Graded lines that the Undone lines of `bytes` take back begin, in ascending order.
std::vector<qsizetype> TakenBackGrades(QByteArrayView bytes);
// Calls `onEntry` with each event of the log `bytes`, in order, without keeping them; returns
// the number of lines skipped. With `from`, a line start after the header, only the lines from
// there on (an Undone line there takes back only a grade there). Undone lines and the grades
// they take back are left out.
int ForEachStudyLogEntry(QByteArrayView bytes,
                         const std::function<void(const StudyLogEntry&)>& onEntry,
                         qsizetype from = 0);
// The same over the log at `path`, read as a stream (StudyLogStream); `progress` hears after
// each block how far the reading is. Nothing when the file is missing, cannot be read, leads out
// of its folder or is larger than the program reads. A log of several files (StudyLogFiles) is
// read as their union (StudyLogUnion); nothing when none of them can be read.
std::optional<int>
ForEachStudyLogEntryInFile(const QString& path,
                           const std::function<void(const StudyLogEntry&)>& onEntry,
                           const std::function<void(qint64 read, qint64 size)>& progress = {});

// The events of several log files as one history: in time order (the events of one moment in
// the order of their files, then of their lines), and an event that more than one file holds
// (the same review imported on two computers) once. An event is the same when all its fields
// are; one file holding it twice (two lines in the same millisecond) keeps both.
class StudyLogUnion {
public:
    void Add(int file, const StudyLogEntry& entry) { entries_.push_back({entry, file}); }
    bool Empty() const { return entries_.empty(); }
    // The earliest moment added; the largest number when none was.
    qint64 Earliest() const;
    // Calls `onEntry` with each event once, in time order; the union is empty after it.
    void Take(const std::function<void(const StudyLogEntry&)>& onEntry);

private:
    struct Sourced {
        StudyLogEntry entry;
        int file = 0;
    };
    std::vector<Sourced> entries_;
};

// "正在读取学习记录……42%": how far a reading of `read` bytes of a log of `size` is, as the
// windows tell it.
QString StudyLogReadingText(qint64 read, qint64 size);

// The log file read as a stream, block by block, so that whatever its size only a few megabytes
// of it are in memory at a time, and no line is copied on its own.
class StudyLogStream {
public:
    // Nothing when the file is missing, cannot be read, leads out of its folder or is larger
    // than the program reads.
    static std::optional<StudyLogStream> Open(const QString& path);
    StudyLogStream(StudyLogStream&&) noexcept;
    StudyLogStream& operator=(StudyLogStream&&) noexcept;
    ~StudyLogStream();

    qint64 Size() const { return size_; }

    struct Lines {
        bool read = false; // false when the file could not be read to the end
        // Lines too long to be an event, passed over.
        int tooLong = 0;
        // Where the whole lines end: after the last line break read.
        qint64 wholeEnd = 0;
        // The bytes after it, up to the end of the file: a last line torn by a kill while it was
        // appended (or one the next append completes).
        QByteArray tail;
    };
    // Hands on the whole lines from `from` (a line start) up to `to`, a block of them at a time
    // with where the block begins in the file. `hash`, when given, hears every byte of the whole
    // lines, those too long to be handed on included.
    Lines ForEachBlock(qint64 from, qint64 to,
                       const std::function<void(QByteArrayView lines, qint64 at)>& onLines,
                       Xxh64Stream* hash = nullptr);

    // The Undone lines from `from` on, and where the grades they take back begin (ascending).
    struct Undone {
        int lines = 0;
        std::vector<qsizetype> takenBack;
    };
    // Looked for in one quick search first: most logs hold no undo. Nothing when the file
    // could not be read.
    std::optional<Undone> FindUndone(qint64 from);

    struct Replayed {
        int skipped = 0; // lines neither the header nor an event
        qint64 wholeEnd = 0;
    };
    // Calls `onEntry` with each event from `from` (a line start) on, as ForEachStudyLogEntry
    // does, leaving out the grades `takenBack` (FindUndone from the same start). `hash` hears the
    // whole lines; `beforeTail`, when given, is called once they are done, before the torn last
    // line, if any, is read, with where they end and the lines skipped so far. `progress` hears
    // after each block how far the reading is. Nothing when the file could not be read.
    std::optional<Replayed>
    ForEachEntry(qint64 from, std::vector<qsizetype> takenBack,
                 const std::function<void(const StudyLogEntry&)>& onEntry,
                 const std::function<void(qint64 read, qint64 size)>& progress = {},
                 Xxh64Stream* hash = nullptr,
                 const std::function<void(qint64 wholeEnd, int skipped)>& beforeTail = {});

private:
    StudyLogStream() = default;
    std::unique_ptr<QFile> file_;
    qint64 size_ = 0;
    QByteArray buffer_;
};
// True when the log at `path` is a link leading out of the folder it is in (the user's): such
// a log is neither read, set aside nor written, so that no user reaches another's files.
bool StudyLogLeadsOut(const QString& path);

// An empty log when the file is missing or cannot be read, or leads out of its folder.
StudyLogContents ReadStudyLog(const QString& path);

// True when `start`, the first bytes of a file, begin with the header line (or are that line
// whole). A log saved by an editor is one still: a UTF-8 byte-order mark may come first, and
// its lines may end with CR LF.
bool BeginsWithStudyLogHeader(QByteArrayView start);
// True when the file at `path` is missing, empty, or begins with the header: a file the log may
// append to.
bool IsStudyLogFile(const QString& path);
// A file at `path` that is not a study log is renamed to "<name>.unreadable-<yyyyMMdd-HHmmss>"
// beside it, so its bytes are kept while a new log begins; the new name is returned. Empty when
// nothing had to be set aside (or the rename failed, in which case nothing is appended to it).
QString SetAsideUnreadableStudyLog(const QString& path, const QDateTime& now);

// Appends `entry` to the log at `path`, writing the header first into a new or empty file.
// Returns why it was not appended: the file cannot be written (the disk is full, or its owner
// made it read-only, which holds for root as well), is not a study log, is larger than the
// program reads (an event appended there would never be read back), or is a link leading out
// of its folder.
SaveFault AppendToStudyLog(const QString& path, const StudyLogEntry& entry);

// Appends the events of one user to the log at `path`. An event that cannot be written waits
// here, in order, and goes to the log before the next one, at the next Flush or the next
// Append, so that once the log can be written again nothing is lost.
class StudyLogWriter {
public:
    explicit StudyLogWriter(QString path) : path_(std::move(path)) {}

    // Writes the waiting events and then `entry`; None when all of them are in the log, else
    // why they are not (and they wait).
    SaveFault Append(const StudyLogEntry& entry);
    // Writes the waiting events; None when none is left waiting.
    SaveFault Flush();
    // The events not yet in the log.
    qsizetype Waiting() const { return qsizetype(waiting_.size()); }
    // Their lines, in order.
    const std::deque<QByteArray>& WaitingLines() const { return waiting_; }
    const QString& Path() const { return path_; }

private:
    QString path_;
    std::deque<QByteArray> waiting_;
};

} // namespace lexarion
