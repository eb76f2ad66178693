#pragma once

// A snapshot of the memory model as the replay of the study log left it, kept beside the log as
// "studylog.snapshot", so that a log-in replays only the lines written after it instead of
// years of history. It is a cache: losing it costs one whole replay, and a snapshot that does
// not match the log and the settings is never trusted.
//
// The file begins with the line "# Lexarion memory snapshot <format>"; the rest is binary,
// little-endian:
//   the Qt version the words were case-folded and decoded by (text);
//   the log's bytes replayed into it (whole lines from the start) and their XXH64;
//   the latest moment replayed (UTC ms); the other computers' log files replayed with it: a
//   count, then each one's name (text), bytes replayed and their XXH64;
//   the day-start hour, the 21 model weights, and the learning and relearning steps (a count
//   and the minutes of each) the replay used;
//   the lines of those bytes that were skipped; the replay's carry (the typing trial under way,
//   the book's order count);
//   the words in the model's order: spelling and list (text), whether reviewed, in the book,
//   learnt from the book, removed, the memory state, the last review (UTC ms and study day), the
//   first review's day, reviews, lapses and the book order, the phase (learning, review,
//   relearning), the step and when a word on a step is due (UTC ms), the stabilities of the
//   lower grades at the last review;
//   the sums of the statistics (StudySums): the reviews, the typing tests, those right at the
//   first try and those given up, whether the trial under way was given up, the last day
//   counted, the events from the future, the latest one's day and the earliest one's moment,
//   the latest moment of the others; each day with events: its number, the reviews by rating,
//   the events, the time, the words reviewed, new and recalled, and its true retention (young,
//   young recalled, mature, mature recalled); the words met (their keys, text); the words given
//   up (key and spelling, text, and how often);
//   last, the XXH64 of every byte before it.
// Texts are a 32-bit length and UTF-8 bytes. Due days are not kept: they follow from the
// stability and the desired retention, which may change without a new replay.

#include "memory/memorymodel.h"
#include "memory/studylog.h"
#include "memory/studystats.h"
#include "platform/xxhash64.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace lexarion {

// Raised whenever the layout above or what the replay makes of the log changes.
inline constexpr int MemorySnapshotFormat = 6;

inline constexpr auto MemorySnapshotFileName = u"studylog.snapshot";

// The snapshot's place for the log at `logPath`: in the same folder, named as the log with
// ".snapshot" for ".txt", so that each computer keeps its own beside its own log.
QString MemorySnapshotPath(const QString& logPath);

// A log file of another computer as far as a snapshot stands for it.
struct CoveredLog {
    QString name;
    qsizetype bytes = 0;
    quint64 hash = 0;
};

struct MemorySnapshot {
    MemoryModel model;
    StudySums sums;
    // How much of the log it stands for: whole lines from the start.
    qsizetype coveredBytes = 0;
    int skippedLines = 0;
    // The hash of the bytes it stands for, to go on with over the lines after them.
    Xxh64Stream hashed;
    // The latest moment of the events it stands for.
    qint64 latestUtc = std::numeric_limits<qint64>::min();
    // The other computers' files it stands for the start of, each with the hash of that start.
    struct Other {
        QString name;
        qsizetype coveredBytes = 0;
        Xxh64Stream hashed;
    };
    std::vector<Other> others;
};

// The file for `model` and `sums`, the replay of the first `coveredBytes` of the log (whole
// lines), whose XXH64 is `coveredHash`, in which `skippedLines` lines were skipped.
QByteArray FormatMemorySnapshot(const MemoryModel& model, const StudySums& sums,
                                qsizetype coveredBytes, quint64 coveredHash, int skippedLines,
                                qint64 latestUtc = std::numeric_limits<qint64>::min(),
                                const std::vector<CoveredLog>& others = {});
// The same for the log `log` with no sums (those of no event).
QByteArray FormatMemorySnapshot(const MemoryModel& model, QByteArrayView log,
                                qsizetype coveredBytes, int skippedLines);

// The snapshot in `bytes` when it may stand for the start of the log `log` under `settings`:
// whole and unchanged, of this format and Qt version, replayed with the same day-start hour and
// weights, over bytes the log still begins with. Nothing otherwise.
std::optional<MemorySnapshot> ParseMemorySnapshot(QByteArrayView bytes, QByteArrayView log,
                                                  const MemorySettings& settings);

// The snapshot beside the log at `logPath` when it may stand for the start of `log` (the log
// read as a stream) under `settings` and its sums hold at `nowUtc`. With the other computers'
// log files `others` (by name), it must stand for the start of each of those too, and name
// no file that is gone. One that may not is removed, so that it is not read again.
std::optional<MemorySnapshot>
LoadMemorySnapshot(const QString& logPath, StudyLogStream& log, const MemorySettings& settings,
                   qint64 nowUtc,
                   const std::vector<std::pair<QString, StudyLogStream*>>& others = {});

// Writes the snapshot of `model` and `sums` beside the log at `logPath`, replacing the file
// atomically: a kill leaves the old snapshot or the new one, never a part. False when it could
// not be written.
bool SaveMemorySnapshot(const QString& logPath, const MemoryModel& model, const StudySums& sums,
                        qsizetype coveredBytes, quint64 coveredHash, int skippedLines,
                        qint64 latestUtc = std::numeric_limits<qint64>::min(),
                        const std::vector<CoveredLog>& others = {});
// The same for the log `log` with no sums.
bool SaveMemorySnapshot(const QString& logPath, const MemoryModel& model, QByteArrayView log,
                        qsizetype coveredBytes, int skippedLines);

} // namespace lexarion
