/*
 * Tests for the study statistics. ComputeStudyStats is run over a list of log entries or over a
 * log file path, and its figures are checked: days counted from a 4:00 day start across
 * summer-time changes and time-zone moves, events dated in the future, today's figures, retention,
 * memory states, list and group progress, typing trials, and damaged lines. The last suite builds
 * a StudyMemory from a generated log, reports further events to it and requires its Stats to equal
 * a fresh ComputeStudyStats of the same file, compared field by field with ExpectSameStats.
 */
#include "memory/studymemory.h"
#include "memory/studystats.h"
#include "support/studyentries.h"
#include "support/tempprogramfolder.h"

#include <QRandomGenerator>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace lexarion {
namespace {

using namespace testing;
using K = StudyEventKind;

// The answer time is fixed at 1500 ms, the figure OneReview expects as today's milliseconds; the
// rating defaults to 3, Good.
StudyLogEntry Graded(const char* word, const QDateTime& time, int rating = 3) {
    return Event(K::Graded, word, time, rating, 1500);
}

// Only the clock is set; the settings, lists and book words keep their defaults. DaysOnlyAt starts
// from this input and empties the step lists.
StatsInput InputAt(const QDateTime& now) {
    StatsInput input;
    input.now = now;
    return input;
}

// The same with every review scheduled on days, without learning steps: for the figures of
// words known for days.
StatsInput DaysOnlyAt(const QDateTime& now) {
    StatsInput input = InputAt(now);
    // With both step lists empty, a Good on a new word is scheduled in days, which OneReview's
    // forecast of about two days relies on.
    input.settings.learningStepMinutes.clear();
    input.settings.relearningStepMinutes.clear();
    return input;
}

// Which days count, and the streaks they make: every review is of its own word, graded Good.
struct DayCase {
    const char* name;
    std::vector<QDateTime> reviews;
    QDateTime now;
    // Distinct study days with at least one review; several reviews on one day count once.
    int studyDays;
    // Zero when neither today nor yesterday has a review, as in AMissedDayBreaksTheStreak.
    int currentStreak;
    int longestStreak;
    // Compared with todayFigures.reviews.
    int reviewsToday;
    // Compared with StudyDate(stats.today). Before 4:00 this is still the previous calendar date:
    // at 3:59 on 2 June, today is 1 June.
    QDate today;
};

// Each instantiation below takes its test name from the case's name field.
class Days : public ::testing::TestWithParam<DayCase> {};

TEST_P(Days, CountsEachStudyDayOnce) {
    const DayCase& c = GetParam();
    std::vector<StudyLogEntry> log;
    // Each review gets its own word (w0, w1, …), so the counts depend on days alone, not on
    // repeats of one word.
    for (size_t i = 0; i < c.reviews.size(); ++i)
        log.push_back(Graded(QStringLiteral("w%1").arg(i).toUtf8().constData(), c.reviews[i]));
    const StudyStats stats = ComputeStudyStats(log, InputAt(c.now));
    EXPECT_EQ(stats.studyDays, c.studyDays);
    EXPECT_EQ(stats.currentStreak, c.currentStreak);
    EXPECT_EQ(stats.longestStreak, c.longestStreak);
    EXPECT_EQ(stats.todayFigures.reviews, c.reviewsToday);
    EXPECT_EQ(StudyDate(stats.today), c.today);
    // The per-day reviews must add up to the number of reviews given, so every review falls on
    // exactly one day inside the history window.
    int summed = 0;
    for (const DayFigures& day : stats.days)
        summed += day.Reviews();
    EXPECT_EQ(summed, int(c.reviews.size()));
}

// Worked cases: reviews on 1, 2 and 4 June, seen on 5 June, give 3 study days, a current streak of
// 1 (4 June is yesterday) and a longest of 2. In NewYorkBothChanges the 3:59 review on 2 November
// counts on 1 November, so the study days are 7 and 8 March and 31 October and 1 November: four
// days, and a streak of 2 ending yesterday.
INSTANTIATE_TEST_SUITE_P(
    DayStartSummerTimeAndMoves, Days,
    ::testing::Values(
        DayCase{"At0359TheDayBeforeAt0400TheNewDay",
                {At(2026, 6, 1, 3, 59), At(2026, 6, 1, 4, 0)},
                At(2026, 6, 1, 12, 0),
                2,
                2,
                2,
                1,
                QDate(2026, 6, 1)},
        DayCase{"BeforeFourTheDayIsStillYesterday",
                {At(2026, 6, 1, 4, 0), At(2026, 6, 2, 3, 59)},
                At(2026, 6, 2, 3, 59),
                1,
                1,
                1,
                2,
                QDate(2026, 6, 1)},
        // 29 March 2026: Berlin's clocks go from 2:00 to 3:00. 4:30 summer time is 3:30 on
        // the winter clock, which would wrongly fall on the day before.
        DayCase{"BerlinSpringForward",
                {At(2026, 3, 28, 22, 0, Berlin), At(2026, 3, 29, 4, 30, Berlin),
                 At(2026, 3, 30, 3, 30, Berlin)},
                At(2026, 3, 30, 3, 50, Berlin),
                2,
                2,
                2,
                2,
                QDate(2026, 3, 29)},
        // 25 October 2026: back from 3:00 to 2:00; 4:00 winter time is 5:00 summer time.
        DayCase{"BerlinFallBack",
                {At(2026, 10, 24, 4, 0, Berlin), At(2026, 10, 25, 3, 59, Berlin),
                 At(2026, 10, 25, 4, 0, Berlin), At(2026, 10, 26, 3, 59, Berlin)},
                At(2026, 10, 26, 9, 0, Berlin),
                2,
                2,
                2,
                0,
                QDate(2026, 10, 26)},
        DayCase{"NewYorkBothChanges",
                {At(2026, 3, 7, 23, 0, NewYork), At(2026, 3, 8, 4, 0, NewYork),
                 At(2026, 10, 31, 23, 0, NewYork), At(2026, 11, 1, 4, 0, NewYork),
                 At(2026, 11, 2, 3, 59, NewYork)},
                At(2026, 11, 2, 8, 0, NewYork),
                4,
                2,
                2,
                0,
                QDate(2026, 11, 2)},
        // Shanghai in the evening, then New York the same local day, later in UTC.
        DayCase{
            "MoveWestSameLocalDay",
            {At(2026, 6, 1, 20, 0), At(2026, 6, 1, 10, 0, NewYork), At(2026, 6, 2, 9, 0, NewYork)},
            At(2026, 6, 2, 10, 0, NewYork),
            2,
            2,
            2,
            1,
            QDate(2026, 6, 2)},
        // In Shanghai on 2 June, then in New York where it is still 1 June: the day is not
        // counted backwards, and today stays 2 June.
        DayCase{"MoveWestNeverCountsBackwards",
                {At(2026, 6, 2, 5, 0), At(2026, 6, 1, 18, 0, NewYork)},
                At(2026, 6, 1, 19, 0, NewYork),
                1,
                1,
                1,
                2,
                QDate(2026, 6, 2)},
        DayCase{"MoveEastSkipsNoDay",
                {At(2026, 6, 1, 23, 0, NewYork), At(2026, 6, 2, 12, 0)},
                At(2026, 6, 2, 13, 0),
                2,
                2,
                2,
                1,
                QDate(2026, 6, 2)},
        DayCase{"AStreakUpToYesterdayStillHolds",
                {At(2026, 6, 1, 9, 0), At(2026, 6, 2, 9, 0), At(2026, 6, 4, 9, 0)},
                At(2026, 6, 5, 9, 0),
                3,
                1,
                2,
                0,
                QDate(2026, 6, 5)},
        DayCase{"AMissedDayBreaksTheStreak",
                {At(2026, 6, 1, 9, 0), At(2026, 6, 2, 9, 0), At(2026, 6, 3, 9, 0)},
                At(2026, 6, 5, 9, 0),
                3,
                0,
                3,
                0,
                QDate(2026, 6, 5)},
        DayCase{"EmptyLog", {}, At(2026, 6, 5, 9, 0), 0, 0, 0, 0, QDate(2026, 6, 5)}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines dated in the future (a clock set wrong once) do not carry today's study with them: each
// event counts on its own day, today's reviews and the streak are today's, and the future is
// counted so that the learner can be told. A move westwards still never counts a day backwards.
TEST(StudyStats, AClockThatRanAheadOnceHidesNoLaterStudy) {
    // Traced: "one" counts on 1 June and "two" on 2 June. "three", "four" and "five" count on 3
    // June, "five" because a day is never counted backwards. The two "ahead" lines lie past now,
    // so they count as future events. They count in totalReviews (7) but in no day.
    const std::vector<StudyLogEntry> log = {
        Graded("one", At(2026, 6, 1, 9, 0)),
        Graded("two", At(2026, 6, 2, 9, 0)),
        Graded("ahead", At(2027, 1, 1, 9, 0)),
        Graded("ahead too", At(2026, 6, 9, 9, 0)),
        Graded("three", At(2026, 6, 3, 8, 0)),
        Graded("four", At(2026, 6, 3, 9, 0)),
        // Later that day in New York, where it is still 2 June: counted on 3 June.
        Graded("five", At(2026, 6, 2, 22, 0, NewYork)),
    };
    // Noon on 3 June in New York is after every event except the two dated 9 June and 1 January
    // 2027.
    const StudyStats stats = ComputeStudyStats(log, InputAt(At(2026, 6, 3, 12, 0, NewYork)));
    EXPECT_EQ(StudyDate(stats.today), QDate(2026, 6, 3));
    EXPECT_EQ(stats.todayFigures.reviews, 3);
    EXPECT_EQ(stats.todayFigures.wordsReviewed, 3);
    EXPECT_EQ(stats.currentStreak, 3);
    EXPECT_EQ(stats.longestStreak, 3);
    EXPECT_EQ(stats.studyDays, 3);
    EXPECT_EQ(stats.Day(QDate(2026, 6, 2).toJulianDay()).Reviews(), 1);
    EXPECT_EQ(stats.futureEvents, 2);
    // latestFuture is the later of the two future dates.
    EXPECT_EQ(StudyDate(stats.latestFuture), QDate(2027, 1, 1));
    EXPECT_EQ(stats.totalReviews, 7);
    // The message names that latest future date, written in Chinese date form.
    EXPECT_TRUE(FutureEventsMessage(stats).contains(u"2027年1月1日"));
}

TEST(StudyStats, AnEmptyLogIsEmpty) {
    const StudyStats stats =
        ComputeStudyStats(std::vector<StudyLogEntry>{}, InputAt(At(2026, 6, 5, 9, 0)));
    EXPECT_TRUE(stats.Empty());
    // The day rows always span StatsHistoryDays, even with no events at all.
    EXPECT_EQ(stats.days.size(), size_t(StatsHistoryDays));
    EXPECT_EQ(std::accumulate(stats.forecast.begin(), stats.forecast.end(), 0), 0);
    EXPECT_EQ(stats.knownWords, 0.0);
}

TEST(StudyStats, OneReview) {
    const QDateTime studied = At(2026, 6, 5, 9, 0);
    const StudyStats stats =
        ComputeStudyStats({Graded("apple", studied, 3)}, DaysOnlyAt(studied.addSecs(600)));
    EXPECT_FALSE(stats.Empty());
    const TodayFigures& today = stats.todayFigures;
    EXPECT_EQ(today.wordsReviewed, 1);
    EXPECT_EQ(today.newWords, 1);
    EXPECT_EQ(today.reviews, 1);
    EXPECT_EQ(today.recalled, 1);
    EXPECT_EQ(today.milliseconds, 1500);
    EXPECT_EQ(today.dueNow, 0);
    EXPECT_EQ(stats.currentStreak, 1);
    // Good on a new word: a stability of about two days.
    EXPECT_EQ(stats.forecast[2], 1);
    EXPECT_EQ(stats.memoryStates[size_t(MemoryStateKind::Young)], 1);
    EXPECT_EQ(stats.stability[1], 1);
    // A review ten minutes old leaves the word in the highest retrievability bucket.
    EXPECT_EQ(stats.retrievability[RetrievabilityBucketCount - 1], 1);
    // One word recalled just now counts as very nearly one known word.
    EXPECT_NEAR(stats.knownWords, 1.0, 0.01);
    // A new word's first review says nothing of retention.
    EXPECT_EQ(stats.retention[size_t(RetentionPeriod::Today)].young, 0);
}

// Traced: apple was graded three days earlier, so only banana is new today. The Shown line is an
// event but not a review, giving 4 events and 3 reviews. Recalled counts the grades above 1 (3 and
// 4). The ratings 1, 3 and 4 land at indexes 0, 2 and 3 of figures.reviews. The hour-long answer
// adds only MaxAnswerMilliseconds.
TEST(StudyStats, TodayCountsWordsOnceAndCapsAnIdleAnswer) {
    const QDateTime day = At(2026, 6, 5, 9, 0);
    std::vector<StudyLogEntry> log = {
        Graded("apple", day.addDays(-3), 3),
        Event(K::Shown, "apple", day, 0, -1),
        Event(K::Graded, "apple", day.addSecs(10), 1, 3'600'000), // left open an hour
        Event(K::Graded, "apple", day.addSecs(20), 3, 2000),
        Event(K::Graded, "banana", day.addSecs(30), 4, 1000),
    };
    const StudyStats stats = ComputeStudyStats(log, InputAt(day.addSecs(60)));
    const TodayFigures& today = stats.todayFigures;
    EXPECT_EQ(today.wordsReviewed, 2);
    EXPECT_EQ(today.newWords, 1);
    EXPECT_EQ(today.reviews, 3);
    EXPECT_EQ(today.recalled, 2);
    EXPECT_EQ(today.milliseconds, MaxAnswerMilliseconds + 2000 + 1000);
    const DayFigures figures = stats.Day(stats.today);
    EXPECT_EQ(figures.reviews, (std::array<int, 4>{1, 0, 1, 1}));
    EXPECT_EQ(figures.events, 4);
}

// Traced: today's first review of "mature" is a 3, so one mature word is recalled. Young's first
// review today is a 1; its later 3 the same day is not counted. Young's first-ever review
// yesterday says nothing of retention, so yesterday shows no young word. In the week, lapsed's 1
// five days ago joins today's young failure. The month adds no further word, since lapsed's review
// ten days ago was its first.
TEST(StudyStats, TrueRetentionCountsTheFirstReviewOfAKnownWordEachDay) {
    const QDateTime start = At(2026, 1, 1, 9, 0);
    const QDateTime today = start.addDays(80);
    std::vector<StudyLogEntry> log = {
        // Easy twice far apart: an interval well beyond three weeks, a mature word by day 80.
        Graded("mature", start, 4),
        Graded("mature", start.addDays(20), 4),
        Graded("lapsed", today.addDays(-10), 3),
        Graded("lapsed", today.addDays(-5), 1),
        Graded("young", today.addDays(-1), 3),
        Graded("mature", today, 3),
        Graded("young", today.addSecs(30), 1),
        Graded("young", today.addSecs(60), 3),
    };
    const StudyStats stats = ComputeStudyStats(log, InputAt(today.addSecs(120)));
    const auto& r = stats.retention;
    const RetentionFigures& t = r[size_t(RetentionPeriod::Today)];
    EXPECT_EQ(t.mature, 1);
    EXPECT_EQ(t.matureRecalled, 1);
    EXPECT_EQ(t.young, 1);
    EXPECT_EQ(t.youngRecalled, 0);
    EXPECT_EQ(r[size_t(RetentionPeriod::Yesterday)].young, 0);
    const RetentionFigures& week = r[size_t(RetentionPeriod::Week)];
    EXPECT_EQ(week.young, 2);
    EXPECT_EQ(week.youngRecalled, 0);
    const RetentionFigures& month = r[size_t(RetentionPeriod::Month)];
    EXPECT_EQ(month.young + month.mature, 3);
}

TEST(StudyStats, MemoryStatesForecastAndLists) {
    const QDateTime start = At(2026, 1, 1, 9, 0);
    const QDateTime now = start.addDays(80);
    std::vector<StudyLogEntry> log = {
        Event(K::Shown, "apple", start), Event(K::AddedToBook, "cat", start),
        Graded("dog", start, 4),         Graded("dog", start.addDays(20), 4),
        Graded("Egg", now, 1),           Graded("book", now.addDays(-2), 3),
        Graded("gone", start, 3),        Event(K::DeletedFromBook, "gone", start.addDays(1)),
    };
    // Days-only scheduling, so the book's grade two days back and egg's grade today are due within
    // the forecast.
    StatsInput input = DaysOnlyAt(now.addSecs(60));
    input.lists = {{QStringLiteral("a.wsl"),
                    {QStringLiteral("apple"), QStringLiteral("Book"), QStringLiteral("cat"),
                     QStringLiteral("dog"), QStringLiteral("egg")}},
                   {QStringLiteral("b.wsl"), {QStringLiteral("gone"), QStringLiteral("fig")}}};
    // The current list is named with a different letter case than the "a.wsl" entry, and the
    // groups are still formed from that list.
    input.currentList = QStringLiteral("A.wsl");
    input.groupSize = 2;
    input.lastPlanGroup = 2;
    input.bookWords = {QStringLiteral("CAT"), QStringLiteral("kiwi")};
    // Traced for a.wsl: all five words are met (shown, graded or added to the book), and all but
    // apple, which was only shown, are in the review set. Only dog is mature. In b.wsl only "gone"
    // is met, and deleting it from the book left no word of b.wsl in the review set.
    const StudyStats stats = ComputeStudyStats(log, input);

    // cat and kiwi (only in the book file), egg, book, dog.
    EXPECT_EQ(stats.memoryStates, (std::array<int, 4>{2, 1, 1, 1}));
    // egg and book; dog is due beyond the forecast.
    EXPECT_EQ(std::accumulate(stats.forecast.begin(), stats.forecast.end(), 0), 2);
    // The three graded words still in use, egg, book and dog, each have a stability; cat and kiwi
    // have no grade yet.
    EXPECT_EQ(std::accumulate(stats.stability.begin(), stats.stability.end(), 0), 3);
    EXPECT_GT(stats.knownWords, 1.5);
    EXPECT_LT(stats.knownWords, 3.0);

    ASSERT_EQ(stats.lists.size(), 2u);
    const ListProgress& a = stats.lists[0];
    EXPECT_EQ(a.words, 5);
    EXPECT_EQ(a.met, 5);
    EXPECT_EQ(a.inReviewSet, 4);
    EXPECT_EQ(a.mature, 1);
    const ListProgress& b = stats.lists[1];
    EXPECT_EQ(b.met, 1);
    EXPECT_EQ(b.inReviewSet, 0);

    // With groups of 2, the five words make three groups: {apple, Book}, {cat, dog} and {egg}.
    ASSERT_EQ(stats.groups.size(), 3u);
    EXPECT_EQ(stats.groups[0].inReviewSet, 1); // book
    EXPECT_EQ(stats.groups[1].mature, 1);      // dog
    EXPECT_EQ(stats.groups[2].words, 1);
    // With lastPlanGroup 2, the second group is planned and the third is not.
    EXPECT_TRUE(stats.groups[1].planned);
    EXPECT_FALSE(stats.groups[2].planned);
}

TEST(StudyStats, TypingTest) {
    const QDateTime t = At(2026, 6, 5, 9, 0);
    std::vector<StudyLogEntry> log = {
        Event(K::TypedRight, "one", t, 0, 4000),
        Event(K::TypedWrong, "two", t.addSecs(60), 0, 3000),
        Event(K::TypedRight, "two", t.addSecs(70), 0, 3000),
        Event(K::GaveUp, "three", t.addSecs(120)),
        Event(K::TypedRight, "three", t.addSecs(130)),
        Event(K::TypedRight, "three", t.addSecs(140)),
        Event(K::TypedWrong, "three", t.addSecs(1200)),
        Event(K::GaveUp, "three", t.addSecs(1210)),
        Event(K::GaveUp, "four", t.addSecs(1300)),
    };
    // The expected figures count five trials: one right at the first try ("one"), three give-ups
    // ("three" twice, "four"). mostGivenUp lists the words by give-up count, the highest first.
    const StudyStats stats = ComputeStudyStats(log, InputAt(t.addSecs(2000)));
    EXPECT_EQ(stats.typing.tests, 5);
    EXPECT_EQ(stats.typing.firstTryRight, 1);
    EXPECT_EQ(stats.typing.gaveUp, 3);
    using Given = std::pair<QString, int>;
    EXPECT_EQ(stats.typing.mostGivenUp,
              (std::vector<Given>{{QStringLiteral("three"), 2}, {QStringLiteral("four"), 1}}));
}

TEST(StudyStats, TornAndGarbageLinesAreCountedNotSummed) {
    TempProgramFolder folder;
    const QDateTime t = At(2026, 6, 5, 9, 0);
    const QByteArray first = FormatStudyLogLine(Graded("apple", t));
    const QByteArray second = FormatStudyLogLine(Graded("pear", t.addSecs(60)));
    // The file holds the header, apple's line, a garbage line, half of apple's line ended by a
    // newline, pear's line, and pear's line again cut five bytes short with no newline.
    folder.Write(QStringLiteral("studylog.txt"),
                 QByteArray(StudyLogHeader) + '\n' + first + "garbage\t\t\n" +
                     first.left(first.size() / 2) + '\n' + second + second.left(second.size() - 5));
    const StudyStats stats =
        ComputeStudyStats(folder.File(QStringLiteral("studylog.txt")), InputAt(t.addSecs(120)));
    // Only the two whole lines are summed; the other three lines are counted in skippedLines.
    EXPECT_EQ(stats.totalReviews, 2);
    EXPECT_EQ(stats.todayFigures.wordsReviewed, 2);
    EXPECT_EQ(stats.skippedLines, 3);

    // A log file that does not exist gives empty statistics.
    const StudyStats missing =
        ComputeStudyStats(folder.File(QStringLiteral("none.txt")), InputAt(t));
    EXPECT_TRUE(missing.Empty());
}

} // namespace
} // namespace lexarion

namespace lexarion {
namespace {

// Compares every figure the two paths produce. Day rows are traced by date so a mismatch names its
// day, and list and group rows are reduced to their four counts.
void ExpectSameStats(const StudyStats& kept, const StudyStats& fresh) {
    EXPECT_EQ(kept.today, fresh.today);
    ASSERT_EQ(kept.days.size(), fresh.days.size());
    for (size_t i = 0; i < kept.days.size(); ++i) {
        SCOPED_TRACE(StudyDate(kept.FirstDay() + int(i)).toString().toStdString());
        EXPECT_EQ(kept.days[i].reviews, fresh.days[i].reviews);
        EXPECT_EQ(kept.days[i].events, fresh.days[i].events);
        EXPECT_EQ(kept.days[i].milliseconds, fresh.days[i].milliseconds);
    }
    const TodayFigures& k = kept.todayFigures;
    const TodayFigures& f = fresh.todayFigures;
    EXPECT_EQ(
        std::tie(k.wordsReviewed, k.newWords, k.reviews, k.recalled, k.milliseconds, k.dueNow),
        std::tie(f.wordsReviewed, f.newWords, f.reviews, f.recalled, f.milliseconds, f.dueNow));
    EXPECT_EQ(
        std::tie(kept.currentStreak, kept.longestStreak, kept.studyDays, kept.totalReviews),
        std::tie(fresh.currentStreak, fresh.longestStreak, fresh.studyDays, fresh.totalReviews));
    EXPECT_EQ(kept.forecast, fresh.forecast);
    EXPECT_EQ(kept.memoryStates, fresh.memoryStates);
    EXPECT_EQ(kept.stability, fresh.stability);
    EXPECT_EQ(kept.retrievability, fresh.retrievability);
    EXPECT_DOUBLE_EQ(kept.knownWords, fresh.knownWords);
    for (size_t p = 0; p < kept.retention.size(); ++p) {
        const RetentionFigures& kr = kept.retention[p];
        const RetentionFigures& fr = fresh.retention[p];
        EXPECT_EQ(std::tie(kr.young, kr.youngRecalled, kr.mature, kr.matureRecalled),
                  std::tie(fr.young, fr.youngRecalled, fr.mature, fr.matureRecalled))
            << "period " << p;
    }
    // Turns rows of either kind into (words, met, inReviewSet, mature) so lists and groups compare
    // the same way.
    const auto progress = [](const auto& rows) {
        std::vector<std::array<int, 4>> figures;
        for (const auto& row : rows)
            figures.push_back({row.words, row.met, row.inReviewSet, row.mature});
        return figures;
    };
    EXPECT_EQ(progress(kept.lists), progress(fresh.lists));
    EXPECT_EQ(progress(kept.groups), progress(fresh.groups));
    EXPECT_EQ(std::tie(kept.typing.tests, kept.typing.firstTryRight, kept.typing.gaveUp),
              std::tie(fresh.typing.tests, fresh.typing.firstTryRight, fresh.typing.gaveUp));
    EXPECT_EQ(kept.typing.mostGivenUp, fresh.typing.mostGivenUp);
    EXPECT_EQ(std::tie(kept.skippedLines, kept.futureEvents, kept.latestFuture),
              std::tie(fresh.skippedLines, fresh.futureEvents, fresh.latestFuture));
}

// A learner's log of some weeks: every kind of event, words in two letter cases, typing trials,
// the book, an undo, a move to another time zone, a damaged line and two events a clock that
// ran ahead dated a week after the log-in.
QByteArray WeeksOfStudy(int lines, const QDateTime& loggedIn) {
    // A fixed seed makes each run generate the same log, so a failure repeats.
    QRandomGenerator random(42);
    const K kinds[] = {K::Shown,      K::Graded, K::Graded,      K::TypedRight,
                       K::TypedWrong, K::GaveUp, K::AddedToBook, K::DeletedFromBook};
    QByteArray log = QByteArray(StudyLogHeader) + '\n';
    QDateTime time = loggedIn.addDays(-60);
    for (int i = 0; i < lines; ++i) {
        // Time only moves forward, by 20 to 2999 seconds a line, starting sixty days before the
        // log-in.
        time = time.addSecs(random.bounded(20, 3000));
        // Halfway through, the same instant is expressed in New York time, so the later lines
        // carry another offset.
        if (i == lines / 2)
            time = time.toTimeZone(NewYork);
        QByteArray word = "w" + QByteArray::number(random.bounded(300));
        // About one word in four is upper-cased, so one word appears in two letter cases.
        if (random.bounded(4) == 0)
            word = word.toUpper();
        const K kind = kinds[random.bounded(int(std::size(kinds)))];
        log += FormatStudyLogLine(Event(kind, word.constData(), time,
                                        kind == K::Graded ? int(random.bounded(1, 5)) : 0,
                                        random.bounded(300, 70'000)));
        // One undo, five seconds after the line a third of the way in, of that line's word,
        // whatever kind that line had.
        if (i == lines / 3)
            log += FormatStudyLogLine(Event(K::Undone, word.constData(), time.addSecs(5)));
        // Two identical grades of "ahead", dated a week after the log-in and written among the
        // older lines.
        if (i == lines / 4 || i == lines / 4 + 1)
            log += FormatStudyLogLine(Event(K::Graded, "ahead", loggedIn.addDays(7), 3, 900));
        // Readers skip this line, and ExpectSameStats compares the skipped counts.
        if (i == lines / 5)
            log += "damaged line\n";
    }
    return log;
}

struct KeptCase {
    const char* name;
    int lines;
    // Logged in once before, so that this log-in starts from the snapshot that one made.
    bool fromSnapshot;
};

class KeptSums : public ::testing::TestWithParam<KeptCase> {};

// The sums kept from the log-in on, event by event (an undo among them), draw the statistics a
// fresh reading of the same log gives, at the log-in and later the same day.
TEST_P(KeptSums, EqualAFreshSumOfTheLog) {
    const KeptCase& c = GetParam();
    TempProgramFolder folder;
    const QDateTime loggedIn = At(2026, 6, 10, 8, 0);
    folder.Write("users/Alice/studylog.txt", WeeksOfStudy(c.lines, loggedIn));
    folder.Write("users/Alice/MyDict.wsl", Gb(";生词本\r\nw7#七\r\nkiwi#猕猴桃\r\n"));
    const QString log = folder.File("users/Alice/studylog.txt");
    const QString book = folder.File("users/Alice/MyDict.wsl");
    // Built only for what it leaves behind; the test expects the next StudyMemory to replay fewer
    // than ten entries.
    if (c.fromSnapshot)
        StudyMemory(log, book, MemorySettings(), loggedIn);
    StudyMemory memory(log, book, MemorySettings(), loggedIn);
    if (c.fromSnapshot) {
        EXPECT_LT(memory.ReplayedEntries(), 10);
    }

    StatsInput input = InputAt(loggedIn);
    QStringList words;
    // The list words are W0, W7, … W294 in capitals, while most log words are lower case.
    for (int i = 0; i < 300; i += 7)
        words.push_back(QStringLiteral("W%1").arg(i));
    input.lists = {{QStringLiteral("a.wsl"), words}, {QStringLiteral("MyDict.wsl"), {}}};
    input.currentList = QStringLiteral("a.wsl");
    input.groupSize = 5;
    input.bookWords = WordListHeadwords(book);
    // The book's list holds the headwords read from the book file.
    input.lists[1].words = input.bookWords;
    // The kept sums are compared only once HoldsFor accepts these settings and this time.
    ASSERT_TRUE(memory.HoldsFor(input.settings, input.now));
    ExpectSameStats(memory.Stats(input), ComputeStudyStats(log, input));

    // Each report is a StudyEvent on list a.wsl, the given minutes after the log-in, with a 2500
    // ms answer. The fresh sum after these reports reads only the file, so the two agree only if
    // each reported event also reaches the log.
    const auto report = [&](K kind, const char* word, int minutes, int rating = 0) {
        StudyEvent event;
        event.kind = kind;
        event.word = QString::fromUtf8(word);
        event.list = QStringLiteral("a.wsl");
        event.time = loggedIn.addSecs(minutes * 60);
        event.rating = rating;
        event.answerMilliseconds = 2500;
        memory.Report(event);
    };
    report(K::Graded, "w7", 1, 3);
    report(K::Graded, "kiwi", 2, 1);
    report(K::Graded, "W14", 3, 4);
    // Takes back the Easy grade of W14 given a minute earlier.
    report(K::Undone, "W14", 4);
    report(K::TypedWrong, "w21", 5);
    report(K::TypedRight, "w21", 6);
    report(K::GaveUp, "w28", 7);
    report(K::AddedToBook, "fig", 8);
    report(K::DeletedFromBook, "w7", 9);
    // Ten minutes after the log-in, which is after every reported event.
    input.now = loggedIn.addSecs(600);
    ASSERT_TRUE(memory.HoldsFor(input.settings, input.now));
    ExpectSameStats(memory.Stats(input), ComputeStudyStats(log, input));

    // Once the clock reaches the events it took for future ones, the sums no longer stand for
    // the log.
    EXPECT_FALSE(memory.HoldsFor(input.settings, loggedIn.addDays(8)));
}

// Replayed: 600 lines and no earlier log-in. FromASnapshot: 3000 lines, with an earlier log-in.
INSTANTIATE_TEST_SUITE_P(FromTheLogInOn, KeptSums,
                         ::testing::Values(KeptCase{"Replayed", 600, false},
                                           KeptCase{"FromASnapshot", 3000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lexarion
