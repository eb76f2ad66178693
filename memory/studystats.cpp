#include "memory/studystats.h"

#include "core/appstate.h"
#include "core/settings.h"
#include "memory/studymemory.h"
#include "wordlist/wordlist.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace lexarion {

namespace {

// The most a move to another time zone sets the local date back (from UTC+14 to UTC-12).
constexpr int MaxZoneShiftDays = 2;
bool IsTyping(StudyEventKind kind) {
    return kind == StudyEventKind::TypedRight || kind == StudyEventKind::TypedWrong ||
           kind == StudyEventKind::GaveUp;
}

bool InReviewSet(const WordMemory& memory) {
    return !memory.removed && (memory.reviewed || memory.inBook);
}

int IntervalDays(const WordMemory& memory) {
    return memory.dueDay - memory.lastReviewDay;
}

bool IsMature(const WordMemory& memory) {
    return memory.reviewed && !memory.removed && IntervalDays(memory) >= MatureIntervalDays;
}

MemoryStateKind StateOf(const WordMemory& memory) {
    if (!memory.reviewed)
        return MemoryStateKind::New;
    // A word on its learning or relearning steps, or a memory that does not yet last a day, is
    // still being learnt (a new word, or one lapsed).
    if (memory.phase != MemoryPhase::Review || memory.state.stability < 1.0)
        return MemoryStateKind::Learning;
    return IntervalDays(memory) < MatureIntervalDays ? MemoryStateKind::Young
                                                     : MemoryStateKind::Mature;
}

} // namespace

void StudySums::Add(const StudyLogEntry& entry, const MemoryModel& model, qint64 nowUtc) {
    const QString& key = KeyOf(entry.word);
    const int day = DayOf(entry, nowUtc);
    DaySums& sums = DayAt(day);
    ++sums.figures.events;
    if (entry.answerMilliseconds > 0)
        sums.figures.milliseconds += std::min(entry.answerMilliseconds, MaxAnswerMilliseconds);
    const int rating = key.isEmpty() ? 0 : model.ReviewRating(entry);
    if (IsTyping(entry.kind))
        AddTyping(entry, key, rating);
    if (rating != 0)
        AddReview(entry, model, sums, day, rating);
}

const QString& StudySums::KeyOf(const QString& word) {
    if (const QString* key = lastKeys_.Find(word))
        return *key;
    auto found = keys_.constFind(word);
    if (found == keys_.cend()) {
        // A log of ever new spellings keeps no more than this many.
        if (keys_.size() >= 1 << 20)
            keys_.clear();
        found = keys_.insert(word, MemoryModel::Key(word));
        // Met from this event on (a spelling met before was met by its first event).
        if (!found->isEmpty())
            met.insert(*found);
    }
    lastKeys_.Keep(word, *found);
    return *found;
}

StudySums::DaySums& StudySums::DayAt(int day) {
    return days[day];
}

int StudySums::DayOf(const StudyLogEntry& entry, qint64 nowUtc) {
    const int own = StudyDay(entry.utcMilliseconds, entry.offsetSeconds, dayStartHour);
    if (entry.utcMilliseconds > nowUtc) {
        ++futureEvents;
        latestFuture = std::max(latestFuture, own);
        earliestFutureUtc = std::min(earliestFutureUtc, entry.utcMilliseconds);
        return own;
    }
    // An event older than one before it (a review brought back from another program) keeps
    // its own day; a later one whose day seems earlier was seen after a move westwards.
    if (entry.utcMilliseconds < latestPastUtc)
        return own;
    latestPastUtc = entry.utcMilliseconds;
    const int day = own < lastDay && lastDay - own <= MaxZoneShiftDays ? lastDay : own;
    lastDay = day;
    return day;
}

void StudySums::AddReview(const StudyLogEntry& entry, const MemoryModel& model, DaySums& sums,
                          int day, int rating) {
    sums.figures.reviews[size_t(rating - 1)]++;
    ++totalReviews;
    const WordMemory* memory = model.FindSpelled(entry.word);
    const bool seenBefore = memory && memory->reviewed;
    const bool firstToday = !seenBefore || memory->lastReviewDay < day;
    sums.words += firstToday ? 1 : 0;
    sums.newWords += seenBefore ? 0 : 1;
    sums.recalled += rating > 1 ? 1 : 0;
    // The true retention counts the first review of a known word each day: a new word's first
    // review and the repeats within a day say nothing of memory over time.
    if (seenBefore && firstToday) {
        const bool mature = IntervalDays(*memory) >= MatureIntervalDays;
        (mature ? sums.retention.mature : sums.retention.young)++;
        (mature ? sums.retention.matureRecalled : sums.retention.youngRecalled) += rating > 1;
    }
}

void StudySums::AddTyping(const StudyLogEntry& entry, const QString& key, int rating) {
    if (rating != 0) {
        ++typingTests;
        trialGaveUp = false;
        if (entry.kind == StudyEventKind::TypedRight)
            ++firstTryRight;
    }
    if (entry.kind == StudyEventKind::GaveUp && !trialGaveUp) {
        trialGaveUp = true;
        ++gaveUp;
        auto& given = givenUp[key];
        given.second++;
        given.first = entry.word.trimmed();
    }
}

bool StudySums::HoldAt(qint64 nowUtc) const {
    return latestPastUtc <= nowUtc && nowUtc < earliestFutureUtc;
}

namespace {

// Draws the statistics from the sums and the memory model of the same events.
class Drawer {
public:
    Drawer(const StudySums& sums, const MemoryModel& model, const StatsInput& input,
           StudyStats& stats)
        : sums_(sums), model_(model), input_(input), stats_(stats) {}

    void Draw() {
        // The words of the book the events do not know wait in the review set as new words.
        for (const QString& word : input_.bookWords) {
            const QString key = MemoryModel::Key(word);
            if (!key.isEmpty() && !model_.Find(key))
                newBookWords_.insert(key);
        }
        const int nowDay = StudyDay(input_.now, sums_.dayStartHour);
        const int lastDay = sums_.lastDay;
        // A move westwards after today's study must not leave today behind the last event; a
        // clock that once ran far ahead does not carry today with it.
        stats_.today = lastDay > nowDay && lastDay - nowDay <= 1 ? lastDay : nowDay;
        const int today = stats_.today;
        stats_.days.assign(StatsHistoryDays, DayFigures{});
        for (auto it = sums_.days.lower_bound(today - StatsHistoryDays + 1);
             it != sums_.days.end() && it->first <= today; ++it)
            stats_.days[size_t(it->first - (today - StatsHistoryDays + 1))] = it->second.figures;
        stats_.totalReviews = sums_.totalReviews;
        stats_.futureEvents = sums_.futureEvents;
        stats_.latestFuture = sums_.latestFuture;
        TypingFigures& typing = stats_.typing;
        typing.tests = sums_.typingTests;
        typing.firstTryRight = sums_.firstTryRight;
        typing.gaveUp = sums_.gaveUp;
        SumStreaks();
        SumToday();
        SumMemory();
        SumRetention();
        SumLists();
        SumTypingWords();
    }

private:
    void SumStreaks() {
        int run = 0;
        int previous = 0;
        for (const auto& [day, sums] : sums_.days) {
            if (day > stats_.today)
                break;
            run = run > 0 && day == previous + 1 ? run + 1 : 1;
            previous = day;
            stats_.longestStreak = std::max(stats_.longestStreak, run);
            ++stats_.studyDays;
        }
        // Today still counts on until it ends: a streak up to yesterday is not yet broken.
        stats_.currentStreak = run > 0 && previous >= stats_.today - 1 ? run : 0;
    }

    void SumToday() {
        TodayFigures& figures = stats_.todayFigures;
        const auto day = sums_.days.find(stats_.today);
        if (day != sums_.days.end()) {
            figures.reviews = day->second.figures.Reviews();
            figures.milliseconds = day->second.figures.milliseconds;
            figures.wordsReviewed = day->second.words;
            figures.newWords = day->second.newWords;
            figures.recalled = day->second.recalled;
        }
        figures.dueNow = model_.DueCount(input_.now);
    }

    void SumMemory() {
        const int today = stats_.today;
        stats_.memoryStates[size_t(MemoryStateKind::New)] += int(newBookWords_.size());
        for (int i = 0; i < model_.Size(); ++i) {
            const WordMemory& memory = model_.At(i);
            if (!InReviewSet(memory))
                continue;
            stats_.memoryStates[size_t(StateOf(memory))]++;
            if (!memory.reviewed)
                continue;
            const int ahead = std::max(0, memory.dueDay - today);
            if (ahead < ForecastDays)
                stats_.forecast[size_t(ahead)]++;
            const auto bucket =
                std::upper_bound(StabilityBucketBounds.begin(), StabilityBucketBounds.end(),
                                 memory.state.stability) -
                StabilityBucketBounds.begin();
            stats_.stability[size_t(bucket)]++;
            const double r = model_.Retrievability(memory, input_.now);
            stats_.retrievability[size_t(std::clamp(int(r * RetrievabilityBucketCount), 0,
                                                    RetrievabilityBucketCount - 1))]++;
            stats_.knownWords += r;
        }
    }

    void SumRetention() {
        const int today = stats_.today;
        const std::array<std::pair<int, int>, RetentionPeriodCount> spans = {
            {{today, today}, {today - 1, today - 1}, {today - 6, today}, {today - 29, today}}};
        for (auto it = sums_.days.lower_bound(today - 29);
             it != sums_.days.end() && it->first <= today; ++it) {
            const RetentionFigures& day = it->second.retention;
            for (size_t p = 0; p < spans.size(); ++p) {
                if (it->first < spans[p].first || it->first > spans[p].second)
                    continue;
                RetentionFigures& r = stats_.retention[p];
                r.young += day.young;
                r.youngRecalled += day.youngRecalled;
                r.mature += day.mature;
                r.matureRecalled += day.matureRecalled;
            }
        }
    }

    template <typename Figures> void Count(const QString& key, Figures& figures) {
        ++figures.words;
        figures.met += sums_.met.contains(key);
        if (const WordMemory* memory = model_.Find(key)) {
            figures.inReviewSet += InReviewSet(*memory);
            figures.mature += IsMature(*memory);
        } else {
            figures.inReviewSet += newBookWords_.contains(key);
        }
    }

    void SumLists() {
        for (const ListWords& list : input_.lists) {
            const QStringList& keys = list.Keys();
            ListProgress progress;
            progress.list = list.name;
            for (const QString& key : keys)
                Count(key, progress);
            stats_.lists.push_back(progress);
            if (list.name.compare(input_.currentList, Qt::CaseInsensitive) != 0 ||
                input_.groupSize <= 0)
                continue;
            for (qsizetype first = 0; first < keys.size(); first += input_.groupSize) {
                GroupProgress group;
                group.group = int(first / input_.groupSize) + 1;
                group.planned = group.group <= input_.lastPlanGroup;
                const qsizetype end = std::min(keys.size(), first + input_.groupSize);
                for (qsizetype i = first; i < end; ++i)
                    Count(keys[i], group);
                stats_.groups.push_back(group);
            }
        }
    }

    void SumTypingWords() {
        auto& most = stats_.typing.mostGivenUp;
        for (auto it = sums_.givenUp.cbegin(); it != sums_.givenUp.cend(); ++it)
            most.emplace_back(it.value().first, it.value().second);
        std::sort(most.begin(), most.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        });
        if (most.size() > 10)
            most.resize(10);
    }

    const StudySums& sums_;
    const MemoryModel& model_;
    const StatsInput& input_;
    StudyStats& stats_;
    QSet<QString> newBookWords_;
};

} // namespace

StudyStats DrawStudyStats(const StudySums& sums, const MemoryModel& model,
                          const StatsInput& input) {
    StudyStats stats;
    Drawer(sums, model, input, stats).Draw();
    return stats;
}

const QStringList& ListWords::Keys() const {
    if (keys.size() != words.size()) {
        keys.clear();
        keys.reserve(words.size());
        for (const QString& word : words)
            keys.push_back(MemoryModel::Key(word));
    }
    return keys;
}

DayFigures StudyStats::Day(int day) const {
    const int index = day - FirstDay();
    return index >= 0 && index < int(days.size()) ? days[size_t(index)] : DayFigures{};
}

StudyStats ComputeStudyStats(const std::vector<StudyLogEntry>& entries, const StatsInput& input) {
    MemoryModel model(input.settings);
    StudySums sums(input.settings.dayStartHour);
    const qint64 nowUtc = input.now.toMSecsSinceEpoch();
    for (const StudyLogEntry& entry : entries) {
        sums.Add(entry, model, nowUtc);
        model.Apply(entry);
    }
    return DrawStudyStats(sums, model, input);
}

StudyStats ComputeStudyStats(const QString& logPath, const StatsInput& input,
                             const std::function<void(qint64 read, qint64 size)>& progress) {
    MemoryModel model(input.settings);
    StudySums sums(input.settings.dayStartHour);
    const qint64 nowUtc = input.now.toMSecsSinceEpoch();
    const std::optional<int> skipped = ForEachStudyLogEntryInFile(
        logPath,
        [&](const StudyLogEntry& entry) {
            sums.Add(entry, model, nowUtc);
            model.Apply(entry);
        },
        progress);
    // Words a review reached out of time order (brought back from Anki) as their reviews in
    // time order make them, as the study memory holds them.
    if (model.HasLateReviews()) {
        if (std::optional<std::vector<StudyLogEntry>> late = LateWordEntries(model, logPath))
            model.ReplayInTimeOrder(std::move(*late));
    }
    StudyStats stats = DrawStudyStats(sums, model, input);
    stats.skippedLines = skipped.value_or(0);
    return stats;
}

QString FutureEventsMessage(const StudyStats& stats) {
    return QStringLiteral("学习记录中有 %1 条记录的时间在将来（最晚的在 %2），"
                          "大概是电脑的时钟曾经设错了。\n"
                          "它们各按自己的日期计入统计，不影响今天的数字和连续学习的天数。")
        .arg(stats.futureEvents)
        .arg(StudyDate(stats.latestFuture).toString(QStringLiteral("yyyy年M月d日")));
}

namespace {

// The words of the list file at `path` and their keys, read and decoded again only when the
// file has changed since it was last read: a window opened again finds the lists as they were.
ListWords KeptListWords(const QString& name, const QString& path) {
    struct Kept {
        qint64 size = -1;
        QDateTime modified;
        QDateTime changed;
        QStringList words;
        QStringList keys;
    };
    static QHash<QString, Kept> kept;
    const QFileInfo info(path);
    Kept& list = kept[info.absoluteFilePath()];
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime modified = info.lastModified();
    const QDateTime changed = info.metadataChangeTime();
    if (size < 0 || list.size != size || list.modified != modified || list.changed != changed) {
        ListWords read{name, WordListHeadwords(path)};
        list = {size, modified, changed, read.words, read.Keys()};
    }
    return {name, list.words, list.keys};
}

} // namespace

StatsInput StatsInputOf(const AppState& app) {
    StatsInput input;
    input.settings = ReadMemorySettings(app);
    input.now = app.Now();
    const QStringList names = QDir(ProgramFilePath(app, QStringLiteral("Dicts")))
                                  .entryList({QStringLiteral("*.wsl")}, QDir::Files, QDir::Name);
    input.currentList = Read(app, setting::DictionaryFile);
    for (const QString& name : names) {
        // All.wsl is the whole lookup dictionary, not a list to work through: reading its
        // hundreds of thousands of lines at every opening is spared unless it is studied.
        if (name.compare(u"All.wsl", Qt::CaseInsensitive) == 0 &&
            name.compare(input.currentList, Qt::CaseInsensitive) != 0)
            continue;
        input.lists.push_back(KeptListWords(name, WordListPathForName(app, name)));
    }
    const QString book = QStringLiteral("MyDict.wsl");
    input.lists.push_back(KeptListWords(book, WordListPathForName(app, book)));
    input.bookWords = input.lists.back().words;
    if (Read(app, setting::ShowAsGroup))
        input.groupSize = Read(app, setting::GroupSize);
    if (Read(app, setting::RunPlan))
        input.lastPlanGroup = std::max(0, Read(app, setting::LastPlanGroup));
    return input;
}

} // namespace lexarion
