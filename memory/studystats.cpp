#include "memory/studystats.h"

#include "core/appstate.h"
#include "core/settings.h"
#include "memory/studymemory.h"
#include "wordlist/wordlist.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace lexarion {

namespace {

// The most a move to another time zone sets the local date back (from UTC+14 to UTC-12).
constexpr int MaxZoneShiftDays = 2;
// The true retention looks back a month from today (which may be a day after now's day).
constexpr int RetentionDays = 31;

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

// Walks the log once, keeping what needs the order of the events.
class Summer {
public:
    Summer(const StatsInput& input, StudyStats& stats)
        : input_(input), stats_(stats), model_(input.settings) {
        nowDay_ = StudyDay(input.now, input.settings.dayStartHour);
        nowUtc_ = input.now.toMSecsSinceEpoch();
    }

    void Add(const StudyLogEntry& entry) {
        const QString key = MemoryModel::Key(entry.word);
        const int day = DayOf(entry);
        if (studyDays_.empty() || studyDays_.back() != day)
            studyDays_.push_back(day);
        DayFigures& figures = perDay_[day];
        ++figures.events;
        if (entry.answerMilliseconds > 0)
            figures.milliseconds += std::min(entry.answerMilliseconds, MaxAnswerMilliseconds);
        if (!key.isEmpty())
            met_.insert(key);

        const int rating = key.isEmpty() ? 0 : model_.ReviewRating(entry);
        if (IsTyping(entry.kind))
            AddTyping(entry, key, rating);
        if (rating != 0)
            AddReview(key, day, rating);
        model_.Apply(entry);
    }

    void Finish() {
        model_.AddBookWords(input_.bookWords);
        std::sort(studyDays_.begin(), studyDays_.end());
        studyDays_.erase(std::unique(studyDays_.begin(), studyDays_.end()), studyDays_.end());
        // A move westwards after today's study must not leave today behind the last event; a
        // clock that once ran far ahead does not carry today with it.
        stats_.today = lastDay_ > nowDay_ && lastDay_ - nowDay_ <= 1 ? lastDay_ : nowDay_;
        const int today = stats_.today;
        stats_.days.assign(StatsHistoryDays, DayFigures{});
        for (auto it = perDay_.cbegin(); it != perDay_.cend(); ++it) {
            const int index = it.key() - (today - StatsHistoryDays + 1);
            if (index >= 0 && index < StatsHistoryDays)
                stats_.days[size_t(index)] = it.value();
        }
        SumStreaks();
        SumToday();
        SumMemory();
        SumRetention();
        SumLists();
        SumTypingWords();
    }

private:
    // The study day an event counts on: its own. After a move westwards (or a clock set back a
    // little) the local date may fall before the one of the event before it; such an event counts
    // on that event's day, so that a day is never counted backwards. An event from the future (a
    // clock that once ran ahead) counts on its own day and carries nothing: the events after it
    // count on theirs, today's on today.
    int DayOf(const StudyLogEntry& entry) {
        const int own =
            StudyDay(entry.utcMilliseconds, entry.offsetSeconds, input_.settings.dayStartHour);
        if (entry.utcMilliseconds > nowUtc_) {
            ++stats_.futureEvents;
            stats_.latestFuture = std::max(stats_.latestFuture, own);
            return own;
        }
        const int day = own < lastDay_ && lastDay_ - own <= MaxZoneShiftDays ? lastDay_ : own;
        lastDay_ = day;
        return day;
    }

    struct Review {
        int day;
        bool mature;
        bool recalled;
    };

    void AddReview(const QString& key, int day, int rating) {
        perDay_[day].reviews[size_t(rating - 1)]++;
        ++stats_.totalReviews;
        const WordMemory* memory = model_.Find(key);
        const bool seenBefore = memory && memory->reviewed;
        const bool firstToday = !seenBefore || memory->lastReviewDay < day;
        dayWords_[day] += firstToday ? 1 : 0;
        dayNew_[day] += seenBefore ? 0 : 1;
        dayRecalled_[day] += rating > 1 ? 1 : 0;
        // The true retention counts the first review of a known word each day: a new word's
        // first review and the repeats within a day say nothing of memory over time.
        // Only the last month's are summed: older ones are not kept, whatever the log's size.
        if (seenBefore && firstToday && day >= nowDay_ - RetentionDays)
            reviews_.push_back({day, IntervalDays(*memory) >= MatureIntervalDays, rating > 1});
    }

    void AddTyping(const StudyLogEntry& entry, const QString& key, int rating) {
        TypingFigures& typing = stats_.typing;
        if (rating != 0) {
            ++typing.tests;
            trialGaveUp_ = false;
            if (entry.kind == StudyEventKind::TypedRight)
                ++typing.firstTryRight;
        }
        if (entry.kind == StudyEventKind::GaveUp && !trialGaveUp_) {
            trialGaveUp_ = true;
            ++typing.gaveUp;
            auto& given = givenUp_[key];
            given.second++;
            given.first = entry.word.trimmed();
        }
    }

    void SumStreaks() {
        int run = 0;
        int previous = 0;
        for (const int day : studyDays_) {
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
        const int today = stats_.today;
        TodayFigures& figures = stats_.todayFigures;
        const DayFigures day = perDay_.value(today);
        figures.reviews = day.Reviews();
        figures.milliseconds = day.milliseconds;
        figures.wordsReviewed = dayWords_.value(today);
        figures.newWords = dayNew_.value(today);
        figures.recalled = dayRecalled_.value(today);
        figures.dueNow = model_.DueCount(input_.now);
    }

    void SumMemory() {
        const int today = stats_.today;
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
        static_assert(RetentionDays >= 29 + 1);
        for (const Review& review : reviews_) {
            for (size_t p = 0; p < spans.size(); ++p) {
                if (review.day < spans[p].first || review.day > spans[p].second)
                    continue;
                RetentionFigures& r = stats_.retention[p];
                (review.mature ? r.mature : r.young)++;
                (review.mature ? r.matureRecalled : r.youngRecalled) += review.recalled;
            }
        }
    }

    template <typename Figures> void Count(const QString& word, Figures& figures) {
        ++figures.words;
        const QString key = MemoryModel::Key(word);
        figures.met += met_.contains(key);
        if (const WordMemory* memory = model_.Find(key)) {
            figures.inReviewSet += InReviewSet(*memory);
            figures.mature += IsMature(*memory);
        }
    }

    void SumLists() {
        for (const ListWords& list : input_.lists) {
            ListProgress progress;
            progress.list = list.name;
            for (const QString& word : list.words)
                Count(word, progress);
            stats_.lists.push_back(progress);
            if (list.name.compare(input_.currentList, Qt::CaseInsensitive) != 0 ||
                input_.groupSize <= 0)
                continue;
            for (qsizetype first = 0; first < list.words.size(); first += input_.groupSize) {
                GroupProgress group;
                group.group = int(first / input_.groupSize) + 1;
                group.planned = group.group <= input_.lastPlanGroup;
                const qsizetype end = std::min(list.words.size(), first + input_.groupSize);
                for (qsizetype i = first; i < end; ++i)
                    Count(list.words[i], group);
                stats_.groups.push_back(group);
            }
        }
    }

    void SumTypingWords() {
        auto& most = stats_.typing.mostGivenUp;
        for (auto it = givenUp_.cbegin(); it != givenUp_.cend(); ++it)
            most.emplace_back(it.value().first, it.value().second);
        std::sort(most.begin(), most.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        });
        if (most.size() > 10)
            most.resize(10);
    }

    const StatsInput& input_;
    StudyStats& stats_;
    MemoryModel model_;
    int nowDay_ = 0;
    qint64 nowUtc_ = 0;
    int lastDay_ = 0;
    std::vector<int> studyDays_;
    QHash<int, DayFigures> perDay_;
    QHash<int, int> dayWords_;
    QHash<int, int> dayNew_;
    QHash<int, int> dayRecalled_;
    std::vector<Review> reviews_;
    QSet<QString> met_;
    QHash<QString, std::pair<QString, int>> givenUp_;
    bool trialGaveUp_ = false;
};

} // namespace

DayFigures StudyStats::Day(int day) const {
    const int index = day - FirstDay();
    return index >= 0 && index < int(days.size()) ? days[size_t(index)] : DayFigures{};
}

StudyStats ComputeStudyStats(const std::vector<StudyLogEntry>& entries, const StatsInput& input) {
    StudyStats stats;
    Summer summer(input, stats);
    for (const StudyLogEntry& entry : entries)
        summer.Add(entry);
    summer.Finish();
    return stats;
}

StudyStats ComputeStudyStats(const QString& logPath, const StatsInput& input,
                             const std::function<void(qint64 read, qint64 size)>& progress) {
    StudyStats stats;
    Summer summer(input, stats);
    const std::optional<int> skipped = ForEachStudyLogEntryInFile(
        logPath, [&](const StudyLogEntry& entry) { summer.Add(entry); }, progress);
    summer.Finish();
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
        input.lists.push_back({name, WordListHeadwords(WordListPathForName(app, name))});
    }
    const QString book = QStringLiteral("MyDict.wsl");
    input.bookWords = WordListHeadwords(WordListPathForName(app, book));
    input.lists.push_back({book, input.bookWords});
    if (Read(app, setting::ShowAsGroup))
        input.groupSize = Read(app, setting::GroupSize);
    if (Read(app, setting::RunPlan))
        input.lastPlanGroup = std::max(0, Read(app, setting::LastPlanGroup));
    return input;
}

} // namespace lexarion
