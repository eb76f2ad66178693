#include "core/appstate.h"
#include "core/settings.h"
#include "memory/memorymodel.h"
#include "memory/studymemory.h"
#include "support/studyentries.h"
#include "support/userfixture.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <vector>

namespace lexarion {
namespace {

using testing::Gb;
using testing::HandEdit;
using testing::UserFixture;

using testing::At;
using testing::Berlin;
using testing::Event;
using testing::NewYork;
using testing::Shanghai;

using K = StudyEventKind;

// What each run of events of the typing test, the word window and the review window makes of
// the word: the ratings of its reviews, in order.
struct GradingCase {
    const char* name;
    std::vector<std::pair<K, qint64>> events; // kind, answer time (Graded: the rating)
    std::vector<int> ratings;
};

class Grading : public ::testing::TestWithParam<GradingCase> {};

TEST_P(Grading, RatesTheReviews) {
    const GradingCase& c = GetParam();
    MemoryModel model;
    std::vector<int> ratings;
    QDateTime time = At(2026, 6, 1, 10, 0);
    for (const auto& [kind, value] : c.events) {
        const bool graded = kind == K::Graded;
        const StudyLogEntry entry =
            Event(kind, "Apple", time, graded ? int(value) : 0, graded ? 900 : value);
        if (const int rating = model.ReviewRating(entry))
            ratings.push_back(rating);
        model.Apply(entry);
        time = time.addSecs(kind == K::Shown ? 3600 * 24 * 3 : 10);
    }
    EXPECT_EQ(ratings, c.ratings);
    const WordMemory* memory = model.Find(u"APPLE");
    EXPECT_EQ(memory ? memory->reviews : 0, int(c.ratings.size()));
}

INSTANTIATE_TEST_SUITE_P(
    TypingTestAndWordWindow, Grading,
    ::testing::Values(
        GradingCase{"TypedRightSlowly", {{K::TypedRight, 5000}}, {3}},
        GradingCase{"TypedRightWithinTwoSeconds", {{K::TypedRight, 2000}}, {4}},
        GradingCase{"TypedRightWithoutATime", {{K::TypedRight, -1}}, {3}},
        GradingCase{"WrongThenRightIsALapse", {{K::TypedWrong, 800}, {K::TypedRight, 900}}, {1}},
        GradingCase{"GaveUpThenTypedItThreeTimes",
                    {{K::GaveUp, -1}, {K::TypedRight, 1}, {K::TypedRight, 1}, {K::TypedRight, 1}},
                    {1}},
        GradingCase{"ATrialEndsWhenTheWordComesBackLater",
                    {{K::TypedRight, 5000}, {K::Shown, -1}, {K::TypedWrong, 500}},
                    {3, 1}},
        GradingCase{"WordWindowKnowsIt", {{K::Graded, 3}}, {3}},
        GradingCase{"WordWindowDoesNotKnowIt", {{K::Graded, 1}}, {1}},
        GradingCase{"ReviewWindowGrades", {{K::Graded, 2}, {K::Graded, 4}}, {2, 4}},
        GradingCase{"ShownHeardLookedUpChangeNothing",
                    {{K::Shown, -1}, {K::Heard, -1}, {K::LookedUp, -1}},
                    {}},
        GradingCase{"ARatingOutOfRangeIsNoReview", {{K::Graded, 0}, {K::Graded, 5}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The study day of a moment: the table of the day start, both summer-time changes and a move
// between time zones.
struct DayCase {
    const char* name;
    QDateTime time;
    QDate day;
};

class DayBoundary : public ::testing::TestWithParam<DayCase> {};

TEST_P(DayBoundary, BeginsAtFourOnTheLocalClock) {
    const DayCase& c = GetParam();
    ASSERT_TRUE(c.time.isValid());
    EXPECT_EQ(StudyDay(c.time, 4), c.day.toJulianDay());
    // Written to the log and read back, the moment keeps its day.
    StudyLogEntry entry = Event(K::Shown, "x", c.time);
    entry = *ParseStudyLogLine(FormatStudyLogLine(entry));
    EXPECT_EQ(StudyDay(entry.utcMilliseconds, entry.offsetSeconds, 4), c.day.toJulianDay());
}

INSTANTIATE_TEST_SUITE_P(
    Days, DayBoundary,
    ::testing::Values(
        DayCase{"At0359", At(2026, 3, 10, 3, 59), QDate(2026, 3, 9)},
        DayCase{"At0400", At(2026, 3, 10, 4, 0), QDate(2026, 3, 10)},
        DayCase{"Midnight", At(2026, 3, 10, 0, 0), QDate(2026, 3, 9)},
        // Berlin springs forward from 2:00 to 3:00 on 29 March 2026.
        DayCase{"SpringForward0159", At(2026, 3, 29, 1, 59, Berlin), QDate(2026, 3, 28)},
        DayCase{"SpringForward0300", At(2026, 3, 29, 3, 0, Berlin), QDate(2026, 3, 28)},
        DayCase{"SpringForward0359", At(2026, 3, 29, 3, 59, Berlin), QDate(2026, 3, 28)},
        DayCase{"SpringForward0400", At(2026, 3, 29, 4, 0, Berlin), QDate(2026, 3, 29)},
        // Berlin falls back from 3:00 to 2:00 on 25 October 2026: 2:30 comes twice.
        DayCase{"FallBackFirst0230", At(2026, 10, 25, 2, 30, Berlin), QDate(2026, 10, 24)},
        DayCase{"FallBackSecond0230", At(2026, 10, 25, 2, 30, Berlin).addSecs(3600),
                QDate(2026, 10, 24)},
        DayCase{"FallBack0359", At(2026, 10, 25, 3, 59, Berlin), QDate(2026, 10, 24)},
        DayCase{"FallBack0400", At(2026, 10, 25, 4, 0, Berlin), QDate(2026, 10, 25)},
        DayCase{"NewYork0400", At(2026, 5, 1, 4, 0, NewYork), QDate(2026, 5, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

// One review a day over both summer-time changes counts one day each time, never zero or two:
// the word reviewed Good the evening before is one day on, whatever the length of the night.
TEST(DayBoundary, ReviewsAcrossSummerTimeAndAMoveAreOneDayApart) {
    struct Pair {
        QDateTime first, second;
        int elapsed;
    };
    const Pair pairs[] = {
        {At(2026, 3, 28, 23, 0, Berlin), At(2026, 3, 29, 5, 0, Berlin), 1},
        {At(2026, 10, 24, 23, 0, Berlin), At(2026, 10, 25, 4, 30, Berlin), 1},
        {At(2026, 10, 25, 2, 30, Berlin), At(2026, 10, 25, 2, 30, Berlin).addSecs(3600), 0},
        // Flown east: the evening in New York, the next morning in Shanghai.
        {At(2026, 5, 1, 20, 0, NewYork), At(2026, 5, 2, 10, 0, Shanghai), 1},
        // Flown west: Shanghai's morning is still the evening before in New York; the review
        // there counts as the same day, not as one before it.
        {At(2026, 5, 2, 9, 0, Shanghai), At(2026, 5, 1, 23, 0, NewYork), 0},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.second.toString(Qt::ISODate).toStdString());
        MemoryModel model;
        model.Apply(Event(K::Graded, "word", p.first, 3));
        const WordMemory before = *model.Find(u"word");
        model.Apply(Event(K::Graded, "word", p.second, 3));
        const fsrs::MemoryState expected = fsrs::NextState(
            before.state, p.elapsed, fsrs::Rating::Good, fsrs::Parameters::Default());
        EXPECT_DOUBLE_EQ(model.Find(u"word")->state.stability, expected.stability);
        EXPECT_GE(model.Find(u"word")->lastReviewDay, before.lastReviewDay);
    }
}

TEST(MemoryModel, AWordIsTheSameWordInEveryListAndCase) {
    MemoryModel model;
    StudyLogEntry first = Event(K::Graded, "Apple", At(2026, 6, 1, 10, 0), 3);
    StudyLogEntry second = Event(K::Graded, " APPLE", At(2026, 6, 4, 10, 0), 3);
    second.list = QStringLiteral("MyDict.wsl");
    model.Apply(first);
    model.Apply(second);
    EXPECT_EQ(model.Size(), 1);
    EXPECT_EQ(model.Find(u"apple")->reviews, 2);
    EXPECT_EQ(model.Find(u"apple")->list, "MyDict.wsl");
}

// The due set on an injected clock: a Good first review (stability 2.3 days) is due two study
// days later at 4:00, not at midnight; the most forgotten word comes first; new words of the
// book follow up to the day's limit, in the order they went in; deleting takes a word out.
TEST(MemoryModel, DueWordsMostAtRiskFirstThenNewWordsUpToTheLimit) {
    MemorySettings settings;
    settings.newWordsPerDay = 2;
    // Days only: without steps every review schedules on days.
    settings.learningStepMinutes.clear();
    settings.relearningStepMinutes.clear();
    MemoryModel model(settings);
    const QDateTime monday = At(2026, 6, 1, 10, 0);
    model.Apply(Event(K::Graded, "good", monday, 3));  // due Wednesday
    model.Apply(Event(K::Graded, "again", monday, 1)); // due Tuesday
    model.Apply(Event(K::Graded, "easy", monday, 4));  // due in 8 days
    for (const char* word : {"new1", "new2", "new3", "gone"})
        model.Apply(Event(K::AddedToBook, word, monday.addSecs(60)));
    model.Apply(Event(K::DeletedFromBook, "gone", monday.addSecs(120)));

    const auto words = [&](const std::vector<int>& queue) {
        QStringList out;
        for (const int i : queue)
            out << model.At(i).word;
        return out;
    };
    EXPECT_EQ(model.DueCount(monday), 0);
    EXPECT_EQ(model.DueCount(At(2026, 6, 2, 3, 59)), 0);
    EXPECT_EQ(model.DueCount(At(2026, 6, 2, 4, 0)), 1);
    const QDateTime wednesday = At(2026, 6, 3, 4, 0);
    EXPECT_EQ(model.DueCount(At(2026, 6, 3, 3, 59)), 1);
    EXPECT_EQ(model.DueCount(wednesday), 2);
    EXPECT_EQ(words(model.ReviewQueue(wednesday)), QStringList({"again", "good", "new1", "new2"}));
    EXPECT_EQ(model.At(*model.NextReviewWord(wednesday)).word, "again");
    EXPECT_EQ(model.At(*model.MostAtRiskDueWord(wednesday)).word, "again");
    EXPECT_LT(model.Retrievability(*model.Find(u"again"), wednesday),
              model.Retrievability(*model.Find(u"good"), wednesday));

    // Starting a new word today uses up the limit; the next day has a new one.
    model.Apply(Event(K::Graded, "new1", wednesday, 3));
    EXPECT_EQ(model.NewWordsLeftToday(wednesday), 1);
    EXPECT_EQ(words(model.ReviewQueue(wednesday)), QStringList({"again", "good", "new2"}));
    model.Apply(Event(K::Graded, "new2", wednesday, 3));
    EXPECT_EQ(model.NewWordsLeftToday(wednesday), 0);
    EXPECT_EQ(model.NewWordsLeftToday(wednesday.addDays(1)), 1);
    model.Apply(Event(K::Graded, "again", wednesday, 3));
    model.Apply(Event(K::Graded, "good", wednesday, 3));
    EXPECT_FALSE(model.NextReviewWord(wednesday));

    // Deleted from the book, a reviewed word leaves the review set too.
    model.Apply(Event(K::DeletedFromBook, "easy", wednesday));
    EXPECT_EQ(model.DueCount(At(2026, 7, 1, 12, 0)), 4);
}

// The learner's grades of one word, a few minutes or days apart, and when each button would bring
// it back before each grade: new, on its learning steps, known, forgotten, relearnt. The four
// results always differ.
// A review that reaches a word out of time order (one brought back from another program,
// appended after later ones) marks the word; made again from its entries in time order, the word
// is as those reviews in their order make it, keeps its place in the book's order, and the
// other words stay as they were.
TEST(MemoryModel, ALateReviewTakesItsPlaceInTime) {
    const QDateTime start = At(2026, 6, 1, 9, 0);
    const std::vector<StudyLogEntry> log{
        Event(K::AddedToBook, "abandon", start),
        Event(K::AddedToBook, "ability", start.addSecs(1)),
        Event(K::Graded, "ability", start.addDays(1), 3),
        Event(K::Graded, "abandon", start.addDays(1), 3),
        Event(K::Graded, "abandon", start.addDays(10), 3),
        Event(K::Graded, "abandon", start.addDays(5), 1),
    };
    MemoryModel model;
    for (const StudyLogEntry& e : log)
        model.Apply(e);
    EXPECT_TRUE(model.HasLateReviews());
    EXPECT_EQ(model.LateWordKeys(), QSet<QString>{"abandon"});
    const WordMemory ability = *model.Find(u"ability");
    const qint64 bookOrder = model.Find(u"abandon")->bookOrder;
    model.ReplayInTimeOrder(log);
    EXPECT_FALSE(model.HasLateReviews());

    std::vector<StudyLogEntry> inTime = log;
    std::ranges::stable_sort(inTime, {}, &StudyLogEntry::utcMilliseconds);
    MemoryModel expected;
    for (const StudyLogEntry& e : inTime)
        expected.Apply(e);
    const WordMemory& abandon = *model.Find(u"abandon");
    EXPECT_DOUBLE_EQ(abandon.state.stability, expected.Find(u"abandon")->state.stability);
    EXPECT_EQ(abandon.dueDay, expected.Find(u"abandon")->dueDay);
    EXPECT_EQ(abandon.reviews, 3);
    EXPECT_EQ(abandon.lapses, 1);
    EXPECT_EQ(abandon.bookOrder, bookOrder);
    EXPECT_TRUE(abandon.inBook);
    EXPECT_EQ(model.Find(u"ability")->state.stability, ability.state.stability);
    EXPECT_EQ(model.Find(u"ability")->bookOrder, ability.bookOrder);
}

TEST(MemoryModel, StepsBringNewAndForgottenWordsBackWithinTheDay) {
    struct Step {
        int afterMinutes; // since the grade before
        std::vector<const char*> buttons;
        int rating;
        MemoryPhase phase; // after the grade
    };
    const std::vector<Step> steps = {
        {0, {"1分钟", "6分钟", "10分钟", "8天"}, 3, MemoryPhase::Learning},
        {10, {"1分钟", "10分钟", "2天", "4天"}, 1, MemoryPhase::Learning},
        {1, {"1分钟", "6分钟", "10分钟", "1天"}, 3, MemoryPhase::Learning},
        {10, {"1分钟", "10分钟", "1天", "2天"}, 3, MemoryPhase::Review},
        {3 * 24 * 60, {"10分钟", "3天", "5天", "8天"}, 1, MemoryPhase::Relearning},
        {10, {"10分钟", "15分钟", "1天", "2天"}, 3, MemoryPhase::Review},
    };
    MemoryModel model;
    QDateTime time = At(2026, 6, 1, 10, 0);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        time = time.addSecs(steps[i].afterMinutes * 60);
        WordMemory memory;
        if (const WordMemory* known = model.Find(u"word"))
            memory = *known;
        QStringList buttons;
        for (const MemoryModel::Outcome& outcome : model.Outcomes(memory, time))
            buttons << OutcomeText(outcome);
        QStringList expected;
        for (const char* text : steps[i].buttons)
            expected << QString::fromUtf8(text);
        EXPECT_EQ(buttons, expected);
        EXPECT_EQ(QSet<QString>(buttons.begin(), buttons.end()).size(), 4);
        model.Apply(Event(K::Graded, "word", time, steps[i].rating));
        EXPECT_EQ(model.Find(u"word")->phase, steps[i].phase);
    }
}

// A word forgotten at 10:00 is due again at 10:10, and the count and the next-due text say so
// before, at and after it; a word on its step is counted once; tomorrow is told once today's
// words are done.
TEST(MemoryModel, AForgottenWordIsDueWhenItsButtonSaid) {
    MemoryModel model;
    const QDateTime monday = At(2026, 6, 1, 10, 0);
    model.Apply(Event(K::Graded, "known", monday.addDays(-5), 4));
    model.Apply(Event(K::Graded, "other", monday.addDays(-5), 4));
    model.Apply(Event(K::Graded, "known", monday, 1));
    model.Apply(Event(K::Graded, "other", monday.addSecs(60), 1));
    const std::vector<std::tuple<int, int, const char*>> moments = {
        {0, 0, "今日待复习 0 个单词，10分钟后还有 1 个"},
        {9 * 60 + 59, 0, "今日待复习 0 个单词，1分钟后还有 1 个"},
        {10 * 60, 1, "今日待复习 1 个单词，1分钟后还有 1 个"},
        {11 * 60, 2, "今日待复习 2 个单词"},
        {24 * 3600, 2, "今日待复习 2 个单词"},
    };
    for (const auto& [seconds, due, text] : moments) {
        SCOPED_TRACE(seconds);
        const QDateTime now = monday.addSecs(seconds);
        EXPECT_EQ(model.DueCount(now), due);
        EXPECT_EQ(DueText(model, now), QString::fromUtf8(text));
    }
    EXPECT_EQ(NextDueChange(model, monday), monday.addSecs(10 * 60));
    EXPECT_EQ(NextDueChange(model, monday.addSecs(11 * 60)), At(2026, 6, 2, 4, 0));
    EXPECT_EQ(model.At(*model.NextReviewWord(monday.addSecs(11 * 60))).word, "known");
    // Graded again, nothing is due today; tomorrow is told.
    model.Apply(Event(K::Graded, "known", monday.addSecs(12 * 60), 3));
    model.Apply(Event(K::Graded, "other", monday.addSecs(12 * 60), 3));
    EXPECT_EQ(DueText(model, monday.addSecs(13 * 60)), "今日待复习 0 个单词，明天 2 个");
}

TEST(MemoryModel, DesiredRetentionMovesTheDueDays) {
    MemoryModel model;
    const QDateTime start = At(2026, 6, 1, 10, 0);
    model.Apply(Event(K::Graded, "word", start, 4)); // stability 8.3 days
    EXPECT_EQ(model.Find(u"word")->dueDay, StudyDay(start, 4) + 8);
    MemorySettings settings;
    settings.parameters.desiredRetention = 0.97;
    model.SetSettings(settings);
    EXPECT_EQ(model.Find(u"word")->dueDay, StudyDay(start, 4) + 2);
}

TEST(IntervalText, AsTheButtonsShowIt) {
    EXPECT_EQ(IntervalText(0), "10分钟");
    EXPECT_EQ(IntervalText(3), "3天");
    EXPECT_EQ(IntervalText(29), "29天");
    EXPECT_EQ(IntervalText(61), "2个月");
    EXPECT_EQ(IntervalText(548), "1.5年");
    EXPECT_EQ(IntervalText(730), "2年");
}

class StudyMemoryFixture : public ::testing::Test, protected UserFixture {};

// The user's log replayed at log-in, the book's words added, each new event written and applied;
// a garbage log set aside; the settings kept to their ranges.
TEST_F(StudyMemoryFixture, ReplaysTheLogAndListens) {
    const QDateTime now = At(2026, 6, 3, 9, 0);
    QByteArray log = "# Lexarion study log 1\n";
    log += FormatStudyLogLine(Event(K::Graded, "abandon", At(2026, 6, 1, 9, 0), 3));
    log += FormatStudyLogLine(Event(K::TypedWrong, "ability", At(2026, 6, 1, 9, 5)));
    log += "2026-06-01T09:06:00.000+08:00\tGraded\t3\tcet-4.wsl\tab"; // torn
    folder.Write("users/Alice/studylog.txt", log);
    folder.Write("users/Alice/MyDict.wsl", Gb(";生词本\r\nable#能够的\r\nABANDON#放弃\r\n"));
    app.SetClock([&] { return now; });
    StudyMemory memory(UserFilePath(app, "studylog.txt"), UserFilePath(app, "MyDict.wsl"),
                       ReadMemorySettings(app), now);
    app.studyEvents = &memory;
    app.studyMemory = &memory;
    EXPECT_EQ(StudyMemoryOf(app), &memory);
    EXPECT_EQ(memory.SkippedLines(), 1);
    EXPECT_EQ(memory.Model().DueCount(now), 2);
    EXPECT_EQ(memory.Model().NewWordsLeftToday(now), 1);
    EXPECT_EQ(memory.Model().Find(u"able")->inBook, true);

    int heard = 0;
    memory.AddListener([&] { ++heard; });
    ReportStudyEvent(app, {K::Graded, "Abandon", "cet-4.wsl", {}, 3, 1200});
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(memory.LastAppendSucceeded());
    EXPECT_EQ(memory.Model().DueCount(now), 1);
    const StudyLogContents written = ReadStudyLog(memory.LogPath());
    ASSERT_EQ(written.entries.size(), 3u);
    EXPECT_EQ(written.entries[2].word, "Abandon");
    EXPECT_EQ(written.entries[2].Time(), now);

    folder.Write("users/Alice/studylog.txt", "not a log");
    StudyMemory fresh(memory.LogPath(), QString(), ReadMemorySettings(app), now);
    EXPECT_EQ(fresh.SetAsidePath(), memory.LogPath() + ".unreadable-20260603-090000");
    EXPECT_EQ(folder.Read("users/Alice/studylog.txt.unreadable-20260603-090000"), "not a log");
    EXPECT_EQ(fresh.Model().Size(), 0);
}

// Ctrl+Z's undo leaves the model as if the grade had not been given, as the next log-in sees it;
// the same while the log cannot take the events (a folder in its place): they wait, the undo
// among them, and the model follows them.
TEST_F(StudyMemoryFixture, AnUndoLeavesTheModelAsTheNextLogInSeesIt) {
    const QDateTime now = At(2026, 6, 3, 9, 0);
    app.SetClock([&] { return now; });
    const QString path = UserFilePath(app, "studylog.txt");
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked);
        QDir(path).removeRecursively();
        QFile::remove(path);
        folder.Write("users/Alice/studylog.txt",
                     "# Lexarion study log 1\n" +
                         FormatStudyLogLine(Event(K::Graded, "abandon", now.addDays(-5), 4)));
        StudyMemory memory(path, QString(), ReadMemorySettings(app), now);
        app.studyEvents = &memory;
        app.studyMemory = &memory;
        const WordMemory before = *memory.Model().Find(u"abandon");
        if (blocked) {
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_TRUE(QDir().mkdir(path));
        }
        ReportStudyEvent(app, {K::Graded, "ability", "cet-4.wsl", {}, 3, 900});
        ReportStudyEvent(app, {K::Graded, "abandon", "cet-4.wsl", {}, 1, 900});
        EXPECT_EQ(memory.Model().Find(u"abandon")->phase, MemoryPhase::Relearning);
        // Both on their ten-minute steps.
        EXPECT_EQ(memory.Model().DueCount(now.addSecs(600)), 2);
        ReportStudyEvent(app, {K::Undone, "abandon", "cet-4.wsl", {}, 1, -1});
        EXPECT_EQ(memory.Model().DueCount(now.addSecs(600)), 1);
        const WordMemory& after = *memory.Model().Find(u"abandon");
        EXPECT_EQ(after.phase, MemoryPhase::Review);
        EXPECT_EQ(after.state.stability, before.state.stability);
        EXPECT_EQ(after.reviews, 1);
        EXPECT_EQ(after.dueDay, before.dueDay);
        EXPECT_EQ(memory.Model().Find(u"ability")->reviews, 1);
        EXPECT_EQ(memory.WaitingEvents(), blocked ? 3 : 0);
        if (!blocked) {
            const StudyMemory next(path, QString(), ReadMemorySettings(app), now);
            EXPECT_EQ(next.Model().Find(u"abandon")->state.stability, before.state.stability);
            EXPECT_EQ(next.Model().Find(u"abandon")->reviews, 1);
            EXPECT_EQ(next.Model().Find(u"ability")->reviews, 1);
        }
        app.studyEvents = nullptr;
        app.studyMemory = nullptr;
    }
    QDir(path).removeRecursively();
}

// A value outside a setting's range, which only a hand edit can store, reads as the default.
TEST_F(StudyMemoryFixture, SettingsAreKeptToTheirRanges) {
    EXPECT_DOUBLE_EQ(ReadMemorySettings(app).parameters.desiredRetention, 0.9);
    EXPECT_EQ(ReadMemorySettings(app).newWordsPerDay, 20);
    EXPECT_EQ(ReadMemorySettings(app).dayStartHour, 4);
    HandEdit(app, setting::DesiredRetention, "0.97");
    HandEdit(app, setting::NewWordsPerDay, "0");
    HandEdit(app, setting::DayStartHour, "5");
    EXPECT_DOUBLE_EQ(ReadMemorySettings(app).parameters.desiredRetention, 0.97);
    EXPECT_EQ(ReadMemorySettings(app).newWordsPerDay, 0);
    EXPECT_EQ(ReadMemorySettings(app).dayStartHour, 5);
    HandEdit(app, setting::DesiredRetention, "0.99");
    HandEdit(app, setting::NewWordsPerDay, "-3");
    HandEdit(app, setting::DayStartHour, "24");
    EXPECT_DOUBLE_EQ(ReadMemorySettings(app).parameters.desiredRetention, 0.9);
    EXPECT_EQ(ReadMemorySettings(app).newWordsPerDay, 20);
    EXPECT_EQ(ReadMemorySettings(app).dayStartHour, 4);
    HandEdit(app, setting::DesiredRetention, "0.5");
    HandEdit(app, setting::DayStartHour, "x");
    EXPECT_DOUBLE_EQ(ReadMemorySettings(app).parameters.desiredRetention, 0.9);
    EXPECT_EQ(ReadMemorySettings(app).dayStartHour, 0);
}

// "学习步长" from the settings file: what a new word's grades bring it back after, and the
// relearning step of a forgotten one; text the file cannot mean leaves the steps as they were.
TEST_F(StudyMemoryFixture, StepsComeFromTheSettings) {
    EXPECT_EQ(ReadMemorySettings(app).learningStepMinutes, (std::vector<int>{1, 10}));
    EXPECT_EQ(ReadMemorySettings(app).relearningStepMinutes, std::vector<int>{10});
    const struct {
        const char* learning;
        const char* relearning;
        std::vector<int> learnt;
        std::vector<int> relearnt;
    } rows[] = {
        {"5 30", "15", {5, 30}, {15}},
        {" 2, 20，60 ", "", {2, 20, 60}, {10}},
        {"0 10", "x", {1, 10}, {10}},
        {"1 1441", "-5", {1, 10}, {10}},
        {"1 2 3 4 5 6 7 8 9 10 11", "10.5", {1, 10}, {10}},
    };
    for (const auto& row : rows) {
        Write(app, setting::LearningSteps, QString::fromUtf8(row.learning));
        Write(app, setting::RelearningSteps, QString::fromUtf8(row.relearning));
        const MemorySettings settings = ReadMemorySettings(app);
        EXPECT_EQ(settings.learningStepMinutes, row.learnt) << row.learning;
        EXPECT_EQ(settings.relearningStepMinutes, row.relearnt) << row.relearning;
    }

    Write(app, setting::LearningSteps, u"5 30"_qs);
    Write(app, setting::RelearningSteps, u"15"_qs);
    const MemoryModel model(ReadMemorySettings(app));
    const QDateTime now(QDate(2024, 3, 1), QTime(9, 0));
    const auto outcomes = model.Outcomes(WordMemory{}, now);
    QStringList shown;
    for (const auto& outcome : outcomes)
        shown << OutcomeText(outcome);
    EXPECT_EQ(shown.join(u' '), QStringLiteral("5分钟 18分钟 30分钟 ") + OutcomeText(outcomes[3]));
    WordMemory known;
    known.reviewed = true;
    known.phase = MemoryPhase::Review;
    known.state = {20.0, 5.0};
    EXPECT_EQ(OutcomeText(model.Outcomes(known, now)[0]), QStringLiteral("15分钟"));
}

} // namespace
} // namespace lexarion
