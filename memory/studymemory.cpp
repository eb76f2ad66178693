#include "memory/studymemory.h"

#include "core/appstate.h"
#include "core/settings.h"
#include "memory/fsrsoptimizer.h"
#include "memory/memorysnapshot.h"
#include "platform/textfile.h"
#include "platform/xxhash64.h"
#include "wordlist/wordentry.h"
#include "wordlist/wordlist.h"

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <algorithm>
#include <limits>

namespace lexarion {

namespace {

// No file shorter than the header and one event line holds an event.
constexpr qint64 ShortestFileWithEvents = 50;

} // namespace

StudyMemory::StudyMemory(QString logPath, const QString& bookPath, const MemorySettings& settings,
                         const QDateTime& now,
                         const std::function<void(qint64 read, qint64 size)>& progress)
    : logPath_(std::move(logPath)), bookPath_(bookPath), model_(settings),
      nowUtc_(now.toMSecsSinceEpoch()), logLeadsOut_(StudyLogLeadsOut(logPath_)) {
    // The files only this program writes: this computer's and the log from before them.
    for (const QString& file : StudyLogFiles(logPath_)) {
        if (file != logPath_ && QFileInfo(file).fileName() != StudyLogFileName)
            continue;
        const QString aside = SetAsideUnreadableStudyLog(file, now);
        if (setAside_.isEmpty())
            setAside_ = aside;
    }
    Replay(settings, progress);
}

void StudyMemory::Apply(const StudyLogEntry& entry, qint64 nowUtc) {
    sums_.Add(entry, model_, nowUtc);
    model_.Apply(entry);
}

void StudyMemory::ReplayOwn(const MemorySettings& settings,
                            const std::function<void(qint64 read, qint64 size)>& progress) {
    std::optional<StudyLogStream> log =
        logLeadsOut_ ? std::nullopt : StudyLogStream::Open(logPath_);
    // A snapshot stands for no log that is not read.
    if (!log)
        QFile::remove(MemorySnapshotPath(logPath_));
    if (!log)
        return;
    qint64 from = 0;
    Xxh64Stream hash;
    qint64 latest = std::numeric_limits<qint64>::min();
    std::optional<StudyLogStream::Undone> undone;
    if (std::optional<MemorySnapshot> snapshot =
            LoadMemorySnapshot(logPath_, *log, settings, nowUtc_)) {
        undone = log->FindUndone(snapshot->coveredBytes);
        // An undo after it that takes back no grade after it may take back one it stands
        // for: then the whole log is replayed.
        if (undone && undone->lines == qsizetype(undone->takenBack.size())) {
            model_ = std::move(snapshot->model);
            sums_ = std::move(snapshot->sums);
            skippedLines_ = snapshot->skippedLines;
            from = snapshot->coveredBytes;
            hash = snapshot->hashed;
            latest = snapshot->latestUtc;
        } else {
            undone.reset();
        }
    }
    if (!undone)
        undone = log->FindUndone(0);
    const auto apply = [this, &latest](const StudyLogEntry& entry) {
        Apply(entry, nowUtc_);
        latest = std::max(latest, entry.utcMilliseconds);
        ++replayedEntries_;
    };
    // The whole lines first, so that a new snapshot stands for exactly them; a torn last
    // line is replayed after it, and again next time, until the next append ends it with a
    // line break.
    // A snapshot of words that a review reached out of time order waits until they are
    // made again in time order; it is kept then however few lines were replayed, so that
    // the next log-in does not read the whole log again for them.
    struct Pending {
        qint64 wholeEnd = 0;
        quint64 hash = 0;
        int skipped = 0;
        qint64 latest = 0;
    };
    std::optional<Pending> pending;
    const auto snap = [&](qint64 wholeEnd, int skipped) {
        if (wholeEnd <= from)
            return;
        if (model_.HasLateReviews())
            pending = Pending{wholeEnd, hash.Value(), skippedLines_ + skipped, latest};
        else if (replayedEntries_ + skipped >= SnapshotAfterLines)
            SaveMemorySnapshot(logPath_, model_, sums_, wholeEnd, hash.Value(),
                               skippedLines_ + skipped, latest);
    };
    const std::optional<StudyLogStream::Replayed> replayed =
        undone ? log->ForEachEntry(from, std::move(undone->takenBack), apply, progress, &hash, snap)
               : std::nullopt;
    if (replayed) {
        skippedLines_ += replayed->skipped;
        if (model_.HasLateReviews())
            ReplayLateWords(*log);
        // Only when no torn last line was replayed after the whole lines it stands for.
        if (pending && !model_.HasLateReviews() && replayed->wholeEnd == log->Size())
            SaveMemorySnapshot(logPath_, model_, sums_, pending->wholeEnd, pending->hash,
                               pending->skipped, pending->latest);
    } else {
        // A log that cannot be read to its end counts as none, as one that cannot be opened.
        model_ = MemoryModel(settings);
        sums_ = StudySums(settings.dayStartHour);
        skippedLines_ = 0;
        replayedEntries_ = 0;
    }
}

void StudyMemory::ReplayUnion(const QStringList& files, const MemorySettings& settings,
                              const std::function<void(qint64 read, qint64 size)>& progress) {
    struct Source {
        QString name;
        StudyLogStream stream;
        qint64 from = 0;
        Xxh64Stream hash;
        qint64 wholeEnd = 0;
    };
    // This computer's file begun, so that the snapshot has a file of its own to stand beside
    // before the first event here.
    if (!QFileInfo::exists(logPath_))
        ReplaceFile(logPath_, QByteArray(StudyLogHeader) + '\n',
                    QFileInfo(logPath_).absolutePath());
    std::vector<Source> sources;
    std::optional<size_t> own;
    for (const QString& file : files) {
        std::optional<StudyLogStream> stream = StudyLogStream::Open(file);
        if (!stream)
            continue;
        if (file == logPath_)
            own = sources.size();
        sources.push_back({QFileInfo(file).fileName(), std::move(*stream), 0, {}, 0});
    }
    std::optional<MemorySnapshot> snapshot;
    if (own) {
        std::vector<std::pair<QString, StudyLogStream*>> others;
        for (size_t i = 0; i < sources.size(); ++i) {
            if (i != *own)
                others.emplace_back(sources[i].name, &sources[i].stream);
        }
        snapshot = LoadMemorySnapshot(logPath_, sources[*own].stream, settings, nowUtc_, others);
    } else {
        // A snapshot stands for no log that is not read.
        QFile::remove(MemorySnapshotPath(logPath_));
    }

    // From the snapshot when it stands for the start of every file and what came after it is
    // all later than what it holds; else the whole of every file.
    while (true) {
        const bool fromSnapshot = snapshot.has_value();
        model_ = fromSnapshot ? snapshot->model : MemoryModel(settings);
        sums_ = fromSnapshot ? snapshot->sums : StudySums(settings.dayStartHour);
        skippedLines_ = fromSnapshot ? snapshot->skippedLines : 0;
        replayedEntries_ = 0;
        qint64 total = 0;
        for (size_t i = 0; i < sources.size(); ++i) {
            Source& source = sources[i];
            source.from = 0;
            source.hash = Xxh64Stream();
            if (fromSnapshot && i == *own) {
                source.from = snapshot->coveredBytes;
                source.hash = snapshot->hashed;
            } else if (fromSnapshot) {
                for (const MemorySnapshot::Other& other : snapshot->others) {
                    if (other.name == source.name) {
                        source.from = other.coveredBytes;
                        source.hash = other.hashed;
                    }
                }
            }
            total += source.stream.Size() - source.from;
        }
        // A whole replay where one file alone holds events (the log from before the computers'
        // files, say, and this computer's still empty) goes as a stream, as a log of one file.
        const auto holdsEvents = [](const Source& s) {
            return s.stream.Size() >= ShortestFileWithEvents;
        };
        const bool direct = !fromSnapshot && std::ranges::count_if(sources, holdsEvents) <= 1;
        qint64 latest = fromSnapshot ? snapshot->latestUtc : std::numeric_limits<qint64>::min();
        const auto apply = [&](const StudyLogEntry& entry) {
            Apply(entry, nowUtc_);
            latest = std::max(latest, entry.utcMilliseconds);
            ++replayedEntries_;
        };
        StudyLogUnion events;
        bool read = true;
        bool undoneBefore = false;
        int skipped = 0;
        qint64 before = 0;
        for (size_t i = 0; i < sources.size() && read && !undoneBefore; ++i) {
            Source& source = sources[i];
            std::optional<StudyLogStream::Undone> undone = source.stream.FindUndone(source.from);
            // An undo that takes back a grade the snapshot stands for.
            undoneBefore =
                fromSnapshot && undone && undone->lines != qsizetype(undone->takenBack.size());
            const std::optional<StudyLogStream::Replayed> replayed =
                undone && !undoneBefore ? source.stream.ForEachEntry(
                                              source.from, std::move(undone->takenBack),
                                              [&](const StudyLogEntry& entry) {
                                                  if (direct)
                                                      apply(entry);
                                                  else
                                                      events.Add(int(i), entry);
                                              },
                                              [&](qint64 at, qint64) {
                                                  if (progress)
                                                      progress(before + at - source.from, total);
                                              },
                                              &source.hash)
                                        : std::nullopt;
            read = undoneBefore || replayed.has_value();
            if (replayed) {
                skipped += replayed->skipped;
                source.wholeEnd = replayed->wholeEnd;
            }
            before += source.stream.Size() - source.from;
        }
        if (!read) {
            // A file that cannot be read to its end leaves a history that cannot be told:
            // counted as none, as a log that cannot be opened.
            model_ = MemoryModel(settings);
            sums_ = StudySums(settings.dayStartHour);
            skippedLines_ = 0;
            return;
        }
        if (fromSnapshot && (undoneBefore || events.Earliest() <= snapshot->latestUtc)) {
            // Another computer's events from before what the snapshot holds: in time order,
            // they come first.
            snapshot.reset();
            continue;
        }
        events.Take(apply);
        skippedLines_ += skipped;
        if (direct && model_.HasLateReviews()) {
            for (Source& source : sources) {
                if (holdsEvents(source))
                    ReplayLateWords(source.stream);
            }
        }
        // A snapshot stands for whole lines only: not after a torn last line was replayed.
        const bool whole = std::ranges::all_of(
            sources, [](const Source& s) { return s.wholeEnd == s.stream.Size(); });
        if (own && whole && !model_.HasLateReviews() &&
            replayedEntries_ + skipped >= SnapshotAfterLines) {
            std::vector<CoveredLog> others;
            for (size_t i = 0; i < sources.size(); ++i) {
                if (i != *own)
                    others.push_back(
                        {sources[i].name, sources[i].wholeEnd, sources[i].hash.Value()});
            }
            SaveMemorySnapshot(logPath_, model_, sums_, sources[*own].wholeEnd,
                               sources[*own].hash.Value(), skippedLines_, latest, others);
        }
        return;
    }
}

void StudyMemory::Replay(const MemorySettings& settings,
                         const std::function<void(qint64 read, qint64 size)>& progress) {
    model_ = MemoryModel(settings);
    sums_ = StudySums(settings.dayStartHour);
    skippedLines_ = 0;
    replayedEntries_ = 0;
    const QStringList files = logLeadsOut_ ? QStringList{logPath_} : StudyLogFiles(logPath_);
    if (files.size() > 1)
        ReplayUnion(files, settings, progress);
    else
        ReplayOwn(settings, progress);
    model_.AddBookWords(WordListHeadwords(bookPath_));
    // What an undo starts again from; the events since, the ones still waiting for room in the
    // log among them, follow it.
    base_ = model_;
    baseSums_ = sums_;
    session_.clear();
    for (const QByteArray& line : writer_.WaitingLines())
        session_ += line;
    ForEachStudyLogEntry(
        session_, [this](const StudyLogEntry& entry) { Apply(entry, entry.utcMilliseconds); });
}

void StudyMemory::ReplayLateWords(StudyLogStream& log) {
    const QSet<QString> keys = model_.LateWordKeys();
    std::vector<StudyLogEntry> entries;
    std::optional<StudyLogStream::Undone> undone = log.FindUndone(0);
    const bool read =
        undone && log.ForEachEntry(0, std::move(undone->takenBack), [&](const StudyLogEntry& e) {
            if (keys.contains(MemoryModel::Key(e.word)))
                entries.push_back(e);
        });
    if (read)
        model_.ReplayInTimeOrder(std::move(entries));
}

SaveFault StudyMemory::AppendFromElsewhere(const std::vector<StudyLogEntry>& entries) {
    for (const StudyLogEntry& entry : entries)
        lastAppendFault_ = writer_.Append(entry);
    if (onAppended_ && !entries.empty())
        onAppended_(lastAppendFault_);
    Replay(model_.Settings());
    Tell();
    return lastAppendFault_;
}

void StudyMemory::Report(const StudyEvent& event) {
    const StudyLogEntry entry = EntryOf(event);
    nowUtc_ = std::max(nowUtc_, entry.utcMilliseconds);
    lastAppendFault_ = writer_.Append(entry);
    if (onAppended_)
        onAppended_(lastAppendFault_);
    // An undo takes a grade out of the history: the model is the log replayed without it, as
    // the next log-in will see it: the replay at log-in and the events since.
    session_ += FormatStudyLogLine(entry);
    if (entry.kind == StudyEventKind::Undone) {
        model_ = base_;
        sums_ = baseSums_;
        ForEachStudyLogEntry(session_,
                             [this](const StudyLogEntry& e) { Apply(e, e.utcMilliseconds); });
    } else {
        Apply(entry, entry.utcMilliseconds);
    }
    Tell();
}

StudyStats StudyMemory::Stats(const StatsInput& input) const {
    StudyStats stats = DrawStudyStats(sums_, model_, input);
    stats.skippedLines = skippedLines_;
    return stats;
}

bool StudyMemory::HoldsFor(const MemorySettings& settings, const QDateTime& now) const {
    const MemorySettings& own = model_.Settings();
    return own.dayStartHour == settings.dayStartHour && own.parameters.w == settings.parameters.w &&
           own.parameters.desiredRetention == settings.parameters.desiredRetention &&
           own.parameters.maximumIntervalDays == settings.parameters.maximumIntervalDays &&
           own.newWordsPerDay == settings.newWordsPerDay &&
           own.learningStepMinutes == settings.learningStepMinutes &&
           own.relearningStepMinutes == settings.relearningStepMinutes &&
           sums_.HoldAt(now.toMSecsSinceEpoch());
}

void StudyMemory::Flush() {
    if (writer_.Waiting() == 0)
        return;
    lastAppendFault_ = writer_.Flush();
    if (onAppended_)
        onAppended_(lastAppendFault_);
}

void StudyMemory::SetSettings(const MemorySettings& settings) {
    const MemorySettings& before = model_.Settings();
    // What the replay made of the log depends on these; the rest only on the due days.
    if (before.dayStartHour != settings.dayStartHour ||
        before.parameters.w != settings.parameters.w ||
        before.learningStepMinutes != settings.learningStepMinutes ||
        before.relearningStepMinutes != settings.relearningStepMinutes)
        Replay(settings);
    else {
        model_.SetSettings(settings);
        base_.SetSettings(settings);
    }
    Tell();
}

void StudyMemory::Reread() {
    Replay(model_.Settings());
    Tell();
}

int StudyMemory::AddListener(std::function<void()> listener) {
    // Numbered across every memory of the run, so that a number never names another's listener.
    static int last = 0;
    listeners_.emplace_back(++last, std::move(listener));
    return last;
}

void StudyMemory::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& listener) { return listener.first == id; });
}

void StudyMemory::Tell() {
    // A listener may remove itself (a window closing at the news): the list is walked as it was.
    const auto listeners = listeners_;
    for (const auto& listener : listeners)
        listener.second();
}

MemorySettings ReadMemorySettings(const AppState& app) {
    MemorySettings settings;
    settings.parameters.desiredRetention = Read(app, setting::DesiredRetention);
    settings.newWordsPerDay = Read(app, setting::NewWordsPerDay);
    settings.dayStartHour = Read(app, setting::DayStartHour);
    if (const std::optional<std::array<double, 21>> w =
            ParseWeights(Read(app, setting::MemoryWeights).value_or(QString())))
        settings.parameters.w = ClampWeights(*w);
    // Steps the file cannot give are left at their defaults rather than dropped.
    if (const auto steps = ParseStepMinutes(Read(app, setting::LearningSteps)))
        settings.learningStepMinutes = *steps;
    if (const auto steps = ParseStepMinutes(Read(app, setting::RelearningSteps)))
        settings.relearningStepMinutes = *steps;
    return settings;
}

QString UserStudyLogPath(const AppState& app) {
    return ComputerStudyLogPath(UserFilePath(app, QString()));
}

StudyMemory* StudyMemoryOf(const AppState& app) {
    return app.studyMemory;
}

void GradeWordOnWindow(const AppState& app, fsrs::Rating rating) {
    if (!app.wordList.IsValidPosition(app.currentWordIndex))
        return;
    StudyEvent event;
    event.kind = StudyEventKind::Graded;
    event.word = EntryWord(app.wordList.Item(app.currentWordIndex), QString());
    event.list = QFileInfo(app.loadedWordListPath).fileName();
    event.rating = int(rating);
    ReportStudyEvent(app, event);
}

QString DueText(const MemoryModel& model, const QDateTime& now) {
    const QString due = QStringLiteral("今日待复习 %1 个单词")
                            .arg(model.DueCount(now) + model.NewWordsLeftToday(now));
    const QString next = NextDueText(model, now);
    return next.isEmpty() ? due : due + u'，' + next;
}

QString NextDueText(const MemoryModel& model, const QDateTime& now) {
    if (const std::optional<MemoryModel::Coming> coming = model.NextOnStep(now)) {
        return QStringLiteral("%1后还有 %2 个")
            .arg(WaitText(coming->utc - now.toMSecsSinceEpoch()))
            .arg(coming->count);
    }
    // Tomorrow is told once today's words are done.
    if (model.DueCount(now) + model.NewWordsLeftToday(now) > 0)
        return QString();
    const QDateTime tomorrow = model.NextDayStart(now);
    const int count = model.DueCount(tomorrow) + model.NewWordsLeftToday(tomorrow);
    return count > 0 ? QStringLiteral("明天 %1 个").arg(count) : QString();
}

QDateTime NextDueChange(const MemoryModel& model, const QDateTime& now) {
    const QDateTime tomorrow = model.NextDayStart(now);
    if (const std::optional<MemoryModel::Coming> coming = model.NextOnStep(now))
        return std::min(tomorrow, QDateTime::fromMSecsSinceEpoch(coming->utc, now.timeZone()));
    return tomorrow;
}

QStringList WordListHeadwords(const QString& path) {
    QStringList words;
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
