#pragma once

// The listener for the study events of one user: each event is appended to the user's study
// log and applied to the memory model, which was replayed from the log when the user logged
// in. While a user is logged in, the session has it listen to the application object's events
// and offers it there as the memory (AppState::studyMemory) that the review window, the typing
// test and the console read through StudyMemoryOf.

#include "core/studyevents.h"
#include "memory/memorymodel.h"
#include "memory/studystats.h"
#include "platform/textfile.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace lexarion {

class StudyMemory : public StudyEventReporter {
public:
    // Lines replayed at a log-in after which the replay is kept as a snapshot beside the log.
    static constexpr int SnapshotAfterLines = 2000;

    // Replays the log at `logPath` (a file there that is no study log is set aside first) and
    // adds the words of the book file `bookPath` that the log does not know. The log is read as
    // a stream, a few megabytes at a time; `progress` hears after each block how far the
    // reading is. A snapshot of an earlier replay that still matches the log and the settings
    // stands for the lines it covers; after many lines replayed without one, a new snapshot is
    // written.
    StudyMemory(QString logPath, const QString& bookPath, const MemorySettings& settings,
                const QDateTime& now,
                const std::function<void(qint64 read, qint64 size)>& progress = {});

    void Report(const StudyEvent& event) override;
    // Writes the events that are still waiting for the log (see StudyLogWriter), telling the
    // outcome as an append does; at the end of the program too.
    void Flush() override;
    // The events not yet in the log.
    qsizetype WaitingEvents() const { return writer_.Waiting(); }
    // Appends events that happened elsewhere (reviews done in another program), whatever their
    // times, then replays the log so that they take their places in time among the others; the
    // outcome is told as an append's, and the listeners hear of it once.
    SaveFault AppendFromElsewhere(const std::vector<StudyLogEntry>& entries);

    const MemoryModel& Model() const { return model_; }
    // The sums the statistics draw from, of the same events as the model.
    const StudySums& Sums() const { return sums_; }
    // True when the model and the sums are what a replay of the log under `settings` at `now`
    // makes (the statistics may be drawn from them as they are).
    bool HoldsFor(const MemorySettings& settings, const QDateTime& now) const;
    // The statistics drawn from them (the lines of the log skipped at the log-in counted).
    StudyStats Stats(const StatsInput& input) const;
    // New settings; the listeners hear of it as of an event. A new day start, new weights or
    // new steps replay the log.
    void SetSettings(const MemorySettings& settings);
    const QString& LogPath() const { return logPath_; }
    // Where an unreadable log (this computer's, or the one from before the computers' files)
    // was set aside at start, empty when none was.
    const QString& SetAsidePath() const { return setAside_; }
    int SkippedLines() const { return skippedLines_; }
    // The log's events replayed at log-in: those after the snapshot when one was trusted.
    int ReplayedEntries() const { return replayedEntries_; }
    // False after an event could not be appended to the log (it still counts in the model, and
    // waits to be written).
    bool LastAppendSucceeded() const { return lastAppendFault_ == SaveFault::None; }
    // Why the last event was not appended, None when it was.
    SaveFault LastAppendFault() const { return lastAppendFault_; }
    // True when the log is a link out of the user's folder: it was not read and is not written.
    bool LogLeadsOut() const { return logLeadsOut_; }
    // Called after every append with its outcome, so that a failure can be told to the user.
    void OnAppended(std::function<void(SaveFault)> told) { onAppended_ = std::move(told); }

    // Reads the log again, with what other computers sharing the user's folder added to their
    // files since (from the snapshot when it still stands), and the new-word book; the
    // listeners hear of it as of an event.
    void Reread();

    // Called after every event and every new reading of the log, for the windows that show the
    // due count or the statistics; the number to remove it by.
    int AddListener(std::function<void()> listener);
    // A window closing before the memory goes stops listening.
    void RemoveListener(int id);

private:
    // The model as a log-in makes it: the snapshot when it may stand for the log's start, the
    // lines after it, then the book's words the log does not know; then the events still
    // waiting for the log.
    void Replay(const MemorySettings& settings,
                const std::function<void(qint64 read, qint64 size)>& progress = {});
    // The replay of a log that is one file (this computer's, or the one path given).
    void ReplayOwn(const MemorySettings& settings,
                   const std::function<void(qint64 read, qint64 size)>& progress);
    // The replay of the union of the files `files`, this computer's among them.
    void ReplayUnion(const QStringList& files, const MemorySettings& settings,
                     const std::function<void(qint64 read, qint64 size)>& progress);
    // The words a review reached out of time order made again from the whole log in time order.
    void ReplayLateWords(StudyLogStream& log);
    // Applies `entry` to the sums and the model, seen by a clock at `nowUtc`.
    void Apply(const StudyLogEntry& entry, qint64 nowUtc);
    void Tell();

    QString logPath_;
    StudyLogWriter writer_{logPath_};
    QString bookPath_;
    QString setAside_;
    MemoryModel model_;
    StudySums sums_;
    // The model and the sums the last replay of the log made, and the lines of the events since.
    MemoryModel base_;
    StudySums baseSums_;
    QByteArray session_;
    // The clock's latest time known: at log-in, then at each event.
    qint64 nowUtc_ = 0;
    int skippedLines_ = 0;
    int replayedEntries_ = 0;
    bool logLeadsOut_ = false;
    SaveFault lastAppendFault_ = SaveFault::None;
    std::function<void(SaveFault)> onAppended_;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
};

// The settings of the memory model as the user's settings file has them, each kept to its
// range (retention 0.70 to 0.97, 0 to 9999 new words a day, day start 0 to 23, each weight to
// the range of the fit; weights that are not 21 numbers are the defaults).
MemorySettings ReadMemorySettings(const AppState& app);

// The study log this computer appends to in the folder of the user logged in to `app`
// (ComputerStudyLogPath); the log is read as the union of it and the other computers' files.
QString UserStudyLogPath(const AppState& app);

// The study memory the session offers on `app`, or none (no user logged in).
StudyMemory* StudyMemoryOf(const AppState& app);

// Reports the learner's grade of the word the word window shows (the loaded list's word at the
// reading position); nothing when there is none.
void GradeWordOnWindow(const AppState& app, fsrs::Rating rating);

// What today holds, for the console and the tray: "今日待复习 N 个单词" (the due words and the
// new words still to start today), then when the next come due (NextDueText).
QString DueText(const MemoryModel& model, const QDateTime& now);
// When the next words come due after `now`: "10分钟后还有 2 个" while words wait on a step,
// else, once nothing is left today, "明天 35 个" (the due words and new words at the start of
// the next study day); empty otherwise.
QString NextDueText(const MemoryModel& model, const QDateTime& now);
// The next moment the due count changes by itself: a step coming due, or the next day start.
QDateTime NextDueChange(const MemoryModel& model, const QDateTime& now);

// The headwords of a word list file's entries.
QStringList WordListHeadwords(const QString& path);

} // namespace lexarion
