/*
 * Keeps the memory model that the study log implies and appends each new study event to that log.
 * Construction sets aside a file that is not a study log, restores the latest snapshot, replays
 * the log lines after it, and saves a fresh snapshot when enough lines were replayed. Report
 * writes an event before applying it, and it and SetSettings notify the listeners. The free
 * functions read the settings, grade the current word, and list a word list's headwords.
 */
#include "memorize/studymemory.h"

#include "core/appstate.h"
#include "core/settings.h"
#include "memorize/memorysnapshot.h"
#include "platform/textfile.h"
#include "wordlist/wordentry.h"
#include "wordlist/wordlist.h"

#include <QFileInfo>
#include <algorithm>

namespace lexarion {

StudyMemory::StudyMemory(QString logPath, const QString& bookPath, const MemorySettings& settings,
                         const QDateTime& now)
    : logPath_(std::move(logPath)), model_(settings), logLeadsOut_(StudyLogLeadsOut(logPath_)) {
    // Runs before the open, so a file that is not a study log is renamed away rather than
    // replayed.
    setAside_ = SetAsideUnreadableStudyLog(logPath_, now);
    const std::optional<FileContents> file =
        logLeadsOut_ ? std::nullopt : FileContents::Open(logPath_, FileKind::StudyLog);
    const QByteArrayView log = file ? QByteArrayView(file->Bytes()) : QByteArrayView();
    qsizetype from = 0;
    // The snapshot carries the model and how many bytes of this log it already covers, and replay
    // resumes from there.
    if (std::optional<MemorySnapshot> snapshot = LoadMemorySnapshot(logPath_, log, settings)) {
        model_ = std::move(snapshot->model);
        skippedLines_ = snapshot->skippedLines;
        from = snapshot->coveredBytes;
    }
    const auto apply = [this](const StudyLogEntry& entry) {
        model_.Apply(entry);
        ++replayedEntries_;
    };
    // The whole lines first, so that a new snapshot stands for exactly them; a torn last line
    // is replayed after it, and again next time, until the next append ends it with a line break.
    const qsizetype whole = log.lastIndexOf('\n') + 1;
    if (whole > from) {
        const int skipped = ForEachStudyLogEntry(log.first(whole), apply, from);
        skippedLines_ += skipped;
        // replayedEntries_ counts applied entries only, so skipped lines are added in. Undone
        // lines and taken-back grades count toward neither.
        if (replayedEntries_ + skipped >= SnapshotAfterLines)
            SaveMemorySnapshot(logPath_, model_, log, whole, skippedLines_);
    }
    // std::max keeps bytes already covered by the snapshot from being applied twice. When the log
    // is only a header without a line break, whole and from are 0, and the header is passed over
    // as the first line.
    skippedLines_ += ForEachStudyLogEntry(log, apply, std::max(from, whole));
    // Words of the book are added after replay, on top of the restored history.
    model_.AddBookWords(WordListHeadwords(bookPath));
}

void StudyMemory::Report(const StudyEvent& event) {
    const StudyLogEntry entry = EntryOf(event);
    // The event is applied and announced even when the append failed; only lastAppendFault_
    // records the failure.
    lastAppendFault_ = writer_.Append(entry);
    if (onAppended_)
        onAppended_(lastAppendFault_);
    model_.Apply(entry);
    for (const auto& listener : listeners_)
        listener();
}

void StudyMemory::Flush() {
    // With nothing waiting, the previous fault is kept and no one is called.
    if (writer_.Waiting() == 0)
        return;
    lastAppendFault_ = writer_.Flush();
    if (onAppended_)
        onAppended_(lastAppendFault_);
}

void StudyMemory::SetSettings(const MemorySettings& settings) {
    model_.SetSettings(settings);
    for (const auto& listener : listeners_)
        listener();
}

MemorySettings ReadMemorySettings(const AppState& app) {
    MemorySettings settings;
    bool ok = false;
    // Each setting keeps its default when it does not read as a number, and otherwise is clamped:
    // a retention of 0.5 becomes 0.70.
    const double retention = ReadSetting(app, setting::DesiredRetention).toDouble(&ok);
    if (ok)
        settings.parameters.desiredRetention = std::clamp(retention, 0.70, 0.97);
    const int perDay = ReadSetting(app, setting::NewWordsPerDay).toInt(&ok);
    if (ok)
        settings.newWordsPerDay = std::clamp(perDay, 0, 9999);
    const int hour = ReadSetting(app, setting::DayStartHour).toInt(&ok);
    if (ok)
        settings.dayStartHour = std::clamp(hour, 0, 23);
    return settings;
}

StudyMemory* StudyMemoryOf(const AppState& app) {
    // Null when the application's study event receiver is not a StudyMemory.
    return dynamic_cast<StudyMemory*>(app.studyEvents);
}

void GradeWordOnWindow(const AppState& app, fsrs::Rating rating) {
    if (!app.wordList.IsValidPosition(app.currentWordIndex))
        return;
    StudyEvent event;
    event.kind = StudyEventKind::Graded;
    event.word = EntryWord(app.wordList.Item(app.currentWordIndex), QString());
    // Only the file name of the list is logged, not its folder.
    event.list = QFileInfo(app.loadedWordListPath).fileName();
    event.rating = int(rating);
    ReportStudyEvent(app, event);
}

QString DueText(const MemoryModel& model, const QDateTime& now) {
    // New words still allowed today are counted along with due reviews.
    return QStringLiteral("今日待复习 %1 个单词")
        .arg(model.DueCount(now) + model.NewWordsLeftToday(now));
}

QStringList WordListHeadwords(const QString& path) {
    QStringList words;
    // An unreadable file gives an empty list; only entry lines contribute headwords.
    const std::optional<QByteArray> bytes = ReadFileBytes(path, FileKind::WordList).bytes;
    if (!bytes)
        return words;
    for (const QString& line : DecodeLines(*bytes).lines) {
        if (IsEntryLine(line))
            words.push_back(EntryWord(line, QString()));
    }
    return words;
}

} // namespace lexarion
