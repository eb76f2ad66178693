// Timings of the memory model at the sizes a learner of years reaches: a study log of 100,000
// lines read and replayed into memory states, a log-in without and with a snapshot of the
// replay, and the choice of the next word to review among 50,000 words of the review set; with
// LEXARION_BENCH_LARGE_LOG (bench/largelog.h), a log-in over a log of a gigabyte.

#include "bench/largelog.h"
#include "memory/memorymodel.h"
#include "memory/memorysnapshot.h"
#include "memory/studylog.h"
#include "memory/studymemory.h"
#include "platform/textfile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>

using namespace lexarion;

namespace {

constexpr int LogLines = 100'000;
constexpr int ReviewSetWords = 50'000;

// A log as the program writes it: a few thousand words met again and again over two years,
// mostly shown and heard, a third of the events reviews.
QByteArray MakeLog(int lines, int words) {
    QRandomGenerator rng(20261213);
    QByteArray log = QByteArray(StudyLogHeader) + '\n';
    qint64 time =
        QDateTime(QDate(2025, 1, 1), QTime(8, 0), QTimeZone("Asia/Shanghai")).toMSecsSinceEpoch();
    const qint64 step = 2LL * 365 * 86'400'000 / lines;
    const StudyEventKind kinds[] = {StudyEventKind::Shown,      StudyEventKind::Heard,
                                    StudyEventKind::Graded,     StudyEventKind::TypedRight,
                                    StudyEventKind::TypedWrong, StudyEventKind::LookedUp,
                                    StudyEventKind::AddedToBook};
    for (int i = 0; i < lines; ++i) {
        StudyLogEntry entry;
        entry.kind = kinds[rng.bounded(int(std::size(kinds)))];
        entry.word = QStringLiteral("word%1").arg(rng.bounded(words));
        entry.list = QStringLiteral("cet-4.wsl");
        entry.rating = entry.kind == StudyEventKind::Graded ? int(rng.bounded(1, 5)) : 0;
        entry.answerMilliseconds = rng.bounded(500, 8000);
        time += rng.bounded(step * 2);
        entry.utcMilliseconds = time;
        entry.offsetSeconds = 8 * 3600;
        log += FormatStudyLogLine(entry);
    }
    return log;
}

// The log's file in a folder of its own, as the user's folder holds it.
struct LogFolder {
    QTemporaryDir dir;
    QString log = dir.filePath(QStringLiteral("studylog.txt"));
    QString snapshot = MemorySnapshotPath(log);

    void Write(QByteArrayView bytes) const {
        QFile file(log);
        file.open(QIODevice::WriteOnly);
        file.write(bytes.data(), bytes.size());
    }
};

// The replay alone: every line of a 100,000-line log read and applied to a model.
void ReplayLog(benchmark::State& state) {
    LogFolder folder;
    folder.Write(MakeLog(LogLines, 5000));
    for (auto _ : state) {
        const std::optional<FileContents> file = FileContents::Open(folder.log, FileKind::StudyLog);
        MemoryModel model;
        ForEachStudyLogEntry(file->Bytes(),
                             [&](const StudyLogEntry& entry) { model.Apply(entry); });
        benchmark::DoNotOptimize(model.Size());
    }
    state.counters["lines"] = LogLines;
}
BENCHMARK(ReplayLog)->Unit(benchmark::kMillisecond);

// A log-in with no snapshot (the first one, or after the log or the day start changed): the
// whole log replayed and a new snapshot written.
void LogInWithoutSnapshot(benchmark::State& state) {
    LogFolder folder;
    folder.Write(MakeLog(LogLines, 5000));
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(folder.snapshot);
        state.ResumeTiming();
        const StudyMemory memory(folder.log, QString(), MemorySettings(), now);
        benchmark::DoNotOptimize(memory.Model().Size());
    }
    state.counters["lines"] = LogLines;
    state.counters["snapshot_bytes"] = double(QFileInfo(folder.snapshot).size());
}
BENCHMARK(LogInWithoutSnapshot)->Unit(benchmark::kMillisecond);

// The usual log-in: a snapshot of the first 99,000 lines, and the 1,000 lines written since.
void LogInWithSnapshot(benchmark::State& state) {
    LogFolder folder;
    const QByteArray log = MakeLog(LogLines, 5000);
    qsizetype split = 0;
    for (int line = 0; line <= LogLines - 1000; ++line)
        split = log.indexOf('\n', split) + 1;
    folder.Write(log.first(split));
    const QDateTime now = QDateTime::currentDateTime();
    StudyMemory(folder.log, QString(), MemorySettings(), now);
    folder.Write(log);
    int replayed = 0;
    for (auto _ : state) {
        const StudyMemory memory(folder.log, QString(), MemorySettings(), now);
        replayed = memory.ReplayedEntries();
        benchmark::DoNotOptimize(memory.Model().Size());
    }
    state.counters["lines"] = LogLines;
    state.counters["replayed"] = replayed;
}
BENCHMARK(LogInWithSnapshot)->Unit(benchmark::kMillisecond);

// Writing the snapshot of the 100,000-line log's replay (5,000 words), as a log-in does after
// many lines: formatted, written to a new file, flushed to the disk and renamed.
void SaveSnapshot(benchmark::State& state) {
    LogFolder folder;
    const QByteArray log = MakeLog(LogLines, 5000);
    MemoryModel model;
    const int skipped = ForEachStudyLogEntry(log, [&](const auto& entry) { model.Apply(entry); });
    for (auto _ : state)
        SaveMemorySnapshot(folder.log, model, log, log.size(), skipped);
    state.counters["snapshot_bytes"] = double(QFileInfo(folder.snapshot).size());
}
BENCHMARK(SaveSnapshot)->Unit(benchmark::kMillisecond);

// 50,000 reviewed words, their last reviews spread over a year, so many are due.
MemoryModel MakeReviewSet() {
    QRandomGenerator rng(7);
    MemoryModel model;
    const QDateTime start(QDate(2026, 1, 1), QTime(9, 0), QTimeZone("Asia/Shanghai"));
    for (int i = 0; i < ReviewSetWords; ++i) {
        StudyLogEntry entry;
        entry.kind = StudyEventKind::Graded;
        entry.word = QStringLiteral("word%1").arg(i);
        entry.rating = int(rng.bounded(1, 5));
        entry.utcMilliseconds = start.toMSecsSinceEpoch() + rng.bounded(365LL * 86'400'000);
        entry.offsetSeconds = 8 * 3600;
        model.Apply(entry);
    }
    return model;
}

void NextReviewWord(benchmark::State& state) {
    const MemoryModel model = MakeReviewSet();
    const QDateTime now(QDate(2027, 1, 1), QTime(9, 0), QTimeZone("Asia/Shanghai"));
    for (auto _ : state)
        benchmark::DoNotOptimize(model.NextReviewWord(now));
    state.counters["due"] = model.DueCount(now);
}
BENCHMARK(NextReviewWord)->Unit(benchmark::kMicrosecond);

void DueCount(benchmark::State& state) {
    const MemoryModel model = MakeReviewSet();
    const QDateTime now(QDate(2027, 1, 1), QTime(9, 0), QTimeZone("Asia/Shanghai"));
    for (auto _ : state)
        benchmark::DoNotOptimize(model.DueCount(now));
}
BENCHMARK(DueCount)->Unit(benchmark::kMicrosecond);

// The whole of today's review, sorted, as the review window starts it.
void ReviewQueue(benchmark::State& state) {
    const MemoryModel model = MakeReviewSet();
    const QDateTime now(QDate(2027, 1, 1), QTime(9, 0), QTimeZone("Asia/Shanghai"));
    for (auto _ : state)
        benchmark::DoNotOptimize(model.ReviewQueue(now).size());
}
BENCHMARK(ReviewQueue)->Unit(benchmark::kMillisecond);

// A log-in over a log of a gigabyte: the first (no snapshot yet: the whole log replayed, and a
// snapshot written), and the next, with that snapshot.
void LogInOverLargeLog(benchmark::State& state) {
    const QString folder = bench::LargeLogFolder();
    if (folder.isEmpty()) {
        state.SkipWithError("LEXARION_BENCH_LARGE_LOG names no folder");
        return;
    }
    const QString log = QDir(folder).filePath(QStringLiteral("studylog.txt"));
    const bool withSnapshot = state.range(0) == 1;
    // After the log's two years: a clock that has passed every event since the last log-in.
    const QDateTime now(QDate(2027, 1, 2), QTime(8, 0), QTimeZone("Asia/Shanghai"));
    int replayed = 0;
    int words = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!withSnapshot)
            QFile::remove(MemorySnapshotPath(log));
        else if (!QFileInfo::exists(MemorySnapshotPath(log)))
            StudyMemory(log, QString(), MemorySettings(), now);
        state.ResumeTiming();
        const StudyMemory memory(log, QString(), MemorySettings(), now);
        replayed = memory.ReplayedEntries();
        words = memory.Model().Size();
    }
    state.counters["log_mb"] = double(QFileInfo(log).size() >> 20);
    state.counters["replayed"] = replayed;
    state.counters["words"] = words;
}
BENCHMARK(LogInOverLargeLog)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
