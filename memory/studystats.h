#pragma once

// The learner's statistics, summed from the study log: today's figures, the study days with
// their streaks, reviews and time per day, the words due in the coming days, the memory of the
// review set, the true retention, the progress through each word list and the typing test.
//
// Days are study days as the memory model counts them (memorymodel.h): the local clock of the
// moment of study, the day beginning at the day-start hour. The log is read in its order and a
// day is never counted backwards: an event whose day falls a day or two before the one of the
// event before it (a move to a time zone further west, a clock set back) counts on that earlier
// event's day. An event dated after the moment the statistics are summed (a clock that once ran
// ahead) is counted on its own day and moves no later event.

#include "memory/memorymodel.h"
#include "memory/studylog.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <limits>
#include <map>
#include <vector>

namespace lexarion {

class AppState;

// A word is mature from this interval on, young below it.
inline constexpr int MatureIntervalDays = 21;
// The figures per day go back this many days, today included.
inline constexpr int StatsHistoryDays = 365;
inline constexpr int ForecastDays = 30;
// One answer counts for at most this long in the time spent: a window left open while the
// learner is away is not study.
inline constexpr qint64 MaxAnswerMilliseconds = 60'000;

struct DayFigures {
    // Reviews by rating, Again to Easy.
    std::array<int, 4> reviews{};
    // Every study event of the day (a day with only words shown is a study day too).
    int events = 0;
    qint64 milliseconds = 0;
    int Reviews() const { return reviews[0] + reviews[1] + reviews[2] + reviews[3]; }
};

struct TodayFigures {
    int wordsReviewed = 0;
    int newWords = 0;
    int reviews = 0;
    int recalled = 0;
    qint64 milliseconds = 0;
    int dueNow = 0;
};

struct RetentionFigures {
    int young = 0;
    int youngRecalled = 0;
    int mature = 0;
    int matureRecalled = 0;
};

enum class RetentionPeriod { Today, Yesterday, Week, Month };
inline constexpr int RetentionPeriodCount = 4;

enum class MemoryStateKind { New, Learning, Young, Mature };

// How far the learner has come through some words: how many were met (any study event), are
// in the review set, and are mature.
struct WordProgress {
    int words = 0;
    int met = 0;
    int inReviewSet = 0;
    int mature = 0;
};

struct ListProgress : WordProgress {
    QString list;
};

struct GroupProgress : WordProgress {
    int group = 0;
    // The study plan has taken the group in.
    bool planned = false;
};

struct TypingFigures {
    int tests = 0;
    int firstTryRight = 0;
    int gaveUp = 0;
    // The words given up most, most often first, with how often.
    std::vector<std::pair<QString, int>> mostGivenUp;
};

// Stability buckets in days: below 1, 1-3, 3-7, 7-14, 14-30, 30-90, 90-180, 180-365, 365 on.
inline constexpr std::array<double, 8> StabilityBucketBounds = {1, 3, 7, 14, 30, 90, 180, 365};
inline constexpr int StabilityBucketCount = int(StabilityBucketBounds.size()) + 1;
// Retrievability buckets of ten percent each.
inline constexpr int RetrievabilityBucketCount = 10;

// A word list, for the progress per list.
struct ListWords {
    QString name;
    QStringList words;
    // The words as the memory model knows them (MemoryModel::Key), in the same order: given
    // by a reader that keeps them, else made when first asked for.
    mutable QStringList keys = {};

    const QStringList& Keys() const;
};

struct StudyStats {
    // The study day `now` falls on, and the first day of `days` (today is days.back()).
    int today = 0;
    std::vector<DayFigures> days;
    TodayFigures todayFigures;
    int currentStreak = 0;
    int longestStreak = 0;
    int studyDays = 0;
    int totalReviews = 0;
    // Words due on each of the next days; [0] is today, overdue words included.
    std::array<int, ForecastDays> forecast{};
    std::array<int, 4> memoryStates{};
    std::array<int, StabilityBucketCount> stability{};
    std::array<int, RetrievabilityBucketCount> retrievability{};
    double knownWords = 0;
    std::array<RetentionFigures, RetentionPeriodCount> retention{};
    std::vector<ListProgress> lists;
    // The current list by group (empty with grouping off or no current list).
    std::vector<GroupProgress> groups;
    TypingFigures typing;
    int skippedLines = 0;
    // Events dated after now, and the study day of the latest of them.
    int futureEvents = 0;
    int latestFuture = 0;

    bool Empty() const { return totalReviews == 0 && studyDays == 0; }
    // The figures of `day` (a study day number), zero outside the history.
    DayFigures Day(int day) const;
    int FirstDay() const { return today - int(days.size()) + 1; }
};

struct StatsInput {
    MemorySettings settings;
    QDateTime now;
    // The word lists to show progress for; the current one is named by `currentList`.
    std::vector<ListWords> lists;
    QString currentList;
    // The words of the new-word book: those the log does not know wait in the review set as new
    // words, as in the memory model of the program.
    QStringList bookWords;
    // The current list's grouping: size 0 for none; the plan's newest group (0: none).
    int groupSize = 0;
    int lastPlanGroup = 0;
};

// The sums the statistics draw from, kept event by event in the log's order beside the memory
// model of the same events: however long the log, they grow only with its days and its words.
// The study memory keeps them from the replay at log-in on, so that the statistics window
// draws at once what a reading of the whole log would give.
class StudySums {
public:
    struct DaySums {
        DayFigures figures;
        // The words reviewed that day, those reviewed for the first time, the reviews recalled.
        int words = 0;
        int newWords = 0;
        int recalled = 0;
        // The first reviews of the day of words known before.
        RetentionFigures retention;
    };

    explicit StudySums(int dayStartHour = 4) : dayStartHour(dayStartHour) {}

    // Adds `entry`, seen by a clock at `nowUtc` (an event after it is from the future); `model`
    // is the memory model of the events before it, which the entry is applied to after.
    void Add(const StudyLogEntry& entry, const MemoryModel& model, qint64 nowUtc);
    // True when the sums are what the same events summed at `nowUtc` make: none they took for
    // past is after it, and none they took for from the future has come.
    bool HoldAt(qint64 nowUtc) const;

    // Study days begin at this hour.
    int dayStartHour = 4;
    // Every day with an event, in order.
    std::map<int, DaySums> days;
    int totalReviews = 0;
    // The words (their keys) of every event.
    QSet<QString> met;
    int typingTests = 0;
    int firstTryRight = 0;
    int gaveUp = 0;
    bool trialGaveUp = false;
    // Each word given up, by its key: as last spelled, and how often.
    QHash<QString, std::pair<QString, int>> givenUp;
    // The day the last event from the past counted on.
    int lastDay = 0;
    // The events from the future, the study day of the latest of them and the moment of the
    // earliest; the latest moment of the others.
    int futureEvents = 0;
    int latestFuture = 0;
    qint64 earliestFutureUtc = std::numeric_limits<qint64>::max();
    qint64 latestPastUtc = std::numeric_limits<qint64>::min();

private:
    const QString& KeyOf(const QString& word);
    DaySums& DayAt(int day);
    int DayOf(const StudyLogEntry& entry, qint64 nowUtc);
    void AddReview(const StudyLogEntry& entry, const MemoryModel& model, DaySums& sums, int day,
                   int rating);
    void AddTyping(const StudyLogEntry& entry, const QString& key, int rating);

    // Each spelling met, to its key; the last ones by the strings themselves.
    QHash<QString, QString> keys_;
    SameTextCache<QString> lastKeys_;
};

// The statistics at `input.now` drawn from `sums` and `model`, the memory model of the same
// events; the words of `input.bookWords` that the model does not know count as new words.
StudyStats DrawStudyStats(const StudySums& sums, const MemoryModel& model, const StatsInput& input);

// Sums the entries of a log, in the log's order.
StudyStats ComputeStudyStats(const std::vector<StudyLogEntry>& entries, const StatsInput& input);
// The same over the log file at `path`, read as a stream: the memory it takes grows with the
// words and the days of the log, not with its size. Its torn and damaged lines are counted,
// not summed; `progress` hears how far the reading is.
StudyStats ComputeStudyStats(const QString& logPath, const StatsInput& input,
                             const std::function<void(qint64 read, qint64 size)>& progress = {});

// What the learner is told when the log holds events dated after now (`stats` has some).
QString FutureEventsMessage(const StudyStats& stats);

// What the statistics of the logged-in user are summed over: the memory settings and the clock
// of `app`, every word list of Dicts/ and the new-word book, the current list and its grouping.
StatsInput StatsInputOf(const AppState& app);

// The date a study day number stands for.
inline QDate StudyDate(int day) {
    return QDate::fromJulianDay(day);
}

} // namespace lexarion
