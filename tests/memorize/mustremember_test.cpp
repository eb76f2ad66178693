/*
 * Tests the must-remember typing test's logic through MustRememberTest and a few free functions,
 * with no window shown. A parameter table drives Type, GiveUp and Continue steps and checks the
 * message, its colour, the remaining entries and the three button states after each one. Further
 * tests cover the word order inside a group, choosing words by a study log's memory curve,
 * visibility settings, additions to the word book, reported study events, a plan run at Load, the
 * minute timer and ClampToMinimum. Every test starts from the fixture's three words in one group
 * of three, and calls Load before any step.
 */
#include "core/appstate.h"
#include "core/settings.h"
#include "memorize/mustremember.h"
#include "support/recordingstudyevents.h"
#include "memory/studymemory.h"
#include "support/userfixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace lexarion {
namespace {

using testing::Gb;
using testing::UserFixture;

const QString Section = u"MustRememberSetting"_qs;

// Each test gets a fresh UserFixture, which provides the app state and a user folder for settings
// and files.
class MustRememberFixture : public ::testing::Test, protected UserFixture {
protected:
    // The second word has no pronunciation field, and the third has a space before its '#'. With
    // GroupSize 3 and Group 1, the group holds all three words, from Apple at index 0 to cherry at
    // index 2.
    MustRememberFixture() {
        for (const char* line : {"Apple#苹果#'æpl", "banana#香蕉", "cherry #樱桃#'tʃeri"})
            app.wordList.Append(QString::fromUtf8(line));
        Set("General", "GroupSize", "3");
        Set("General", "Group", "1");
    }
    // Writes one setting for the fixture's user; the value is read as UTF-8, so Chinese or other
    // non-Latin text arrives intact.
    void Set(const char* section, const char* key, const char* value) {
        WriteSetting(app, QLatin1String(section), QLatin1String(key), QString::fromUtf8(value));
    }
};

// One step of the user at the test window and what the window shows after it.
enum class Step { Type, GiveUp, Continue };
// One user step and the state expected after it. typed is read only for Step::Type, and remaining
// is the expected RemainingEntries().
struct Action {
    Step step;
    const char* typed;
    const char* message;
    qint32 color;
    int remaining;
};
// startIndex is assigned to currentWordIndex before Load, which decides the word shown first.
struct Sequence {
    const char* name;
    const char* repeatTimes; // nullptr: not in the file
    qint32 startIndex;       // the reading position before the window loads
    std::vector<Action> actions;
};

// Shown in red by Load and after a Continue to a new word, while one correct typing is still owed.
const char* const Intro =
    "因为你开启了不得不记单词这项功能,所以会出现本窗口,现在请你输入上面显示的英文单词,"
    "输入正确后即可关闭本窗口,如果你不懂这个单词请按“不懂”后即可显示答案,"
    "输入完成后请按“回车”键.";
// A refused try, shown in red, leaves the remaining count as it was.
const char* const Wrong = "输入错误!请重新输入.如果你不懂这个单词按“不懂”即可显示答案.";
// Shown in blue when the word is finished but the group still has words after it.
const char* const Next = "恭喜!输入正确.按ESC关闭窗口,或按回车继续.";
// Shown instead of Next when the finished word is the last one of the group.
const char* const GroupDone = "恭喜!你已完成当前组所有单词的测试！按ESC关闭窗口.";

class TypingSequence : public MustRememberFixture,
                       public ::testing::WithParamInterface<Sequence> {};

// Before any step, the window shows Intro in red with one entry remaining: the single correct
// typing every word needs.
TEST_P(TypingSequence, MessagesCountsAndButtons) {
    const Sequence& sequence = GetParam();
    // Without repeatTimes the key stays absent and the default count applies; the form test shows
    // it as 3 for a new user.
    if (sequence.repeatTimes)
        Set("MustRememberSetting", "RepeatTimes", sequence.repeatTimes);
    app.currentWordIndex = sequence.startIndex;
    MustRememberTest test(app);
    test.Load();
    EXPECT_EQ(test.Message(), QString::fromUtf8(Intro));
    EXPECT_EQ(test.MessageColor(), MessageRed);
    EXPECT_EQ(test.RemainingEntries(), 1);
    int n = 0;
    for (const Action& action : sequence.actions) {
        // Numbers the failing action from 1 in the output, because every action checks the same
        // five expectations.
        SCOPED_TRACE(::testing::Message() << "action " << ++n);
        switch (action.step) {
        case Step::Type:
            test.CheckTypedWord(QString::fromUtf8(action.typed));
            break;
        case Step::GiveUp:
            test.GiveUp();
            break;
        case Step::Continue:
            test.Continue();
            break;
        }
        EXPECT_EQ(test.Message(), QString::fromUtf8(action.message));
        EXPECT_EQ(test.MessageColor(), action.color);
        EXPECT_EQ(test.RemainingEntries(), action.remaining);
        // The buttons follow the remaining count alone: Continue and closing are allowed only at
        // zero or below, and giving up only while something is owed.
        EXPECT_EQ(test.CanContinue(), action.remaining < 1);
        EXPECT_EQ(test.CanGiveUp(), action.remaining >= 1);
        EXPECT_EQ(test.MayClose(), action.remaining < 1);
    }
}

// In DontKnowThreeTimes, GiveUp sets the count to RepeatTimes, 3. Each correct typing, whatever
// its letter case, lowers it: 3 to 2, a wrong "aple" keeps 2, then 1, and finally 0 shows Next.
// With RepeatTimes "0", GiveUp leaves 0 remaining at once, so Continue is allowed straight away.
// The name function turns each name into the test's suffix, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    MustRemember, TypingSequence,
    ::testing::Values(
        Sequence{"WrongWord", nullptr, 0, {{Step::Type, "Banana", Wrong, MessageRed, 1}}},
        Sequence{"OtherLetterCase", nullptr, 0, {{Step::Type, "APPLE", Next, MessageBlue, 0}}},
        Sequence{"TrailingSpace",
                 nullptr,
                 0,
                 {{Step::Type, "Apple ", Wrong, MessageRed, 1},
                  {Step::Type, "aPPLE", Next, MessageBlue, 0}}},
        // The word is read trimmed from the list: "cherry " in the file is typed "cherry".
        Sequence{"LastWordOfGroup",
                 nullptr,
                 2,
                 {{Step::Type, "Cherry", GroupDone, MessageBlue, 0},
                  {Step::Continue, nullptr, Intro, MessageRed, 1},
                  {Step::Type, "apple", Next, MessageBlue, 0}}},
        Sequence{"DontKnowThreeTimes",
                 "3",
                 0,
                 {{Step::GiveUp, nullptr,
                   "因为你不懂这个单词,所以此单词将到你的生词库中,并且你要罚写这个单词 3 次",
                   MessageRed, 3},
                  {Step::Type, "apple", "恭喜!本次输入正确.但你还要罚写 2 次,按回车继续.",
                   MessageBlue, 2},
                  {Step::Type, "aple", Wrong, MessageRed, 2},
                  {Step::Type, "Apple", "恭喜!本次输入正确.但你还要罚写 1 次,按回车继续.",
                   MessageBlue, 1},
                  {Step::Type, "APPLE", Next, MessageBlue, 0}}},
        Sequence{"DontKnowNoRepeats",
                 "0",
                 0,
                 {{Step::GiveUp, nullptr,
                   "因为你不懂这个单词,所以此单词将到你的生词库中,并且你要罚写这个单词 0 次",
                   MessageRed, 0},
                  {Step::Continue, nullptr, Intro, MessageRed, 1}}}),
    [](const ::testing::TestParamInfo<Sequence>& info) { return info.param.name; });

// Direction 2 does not reorder the test: Continue walks the group in list order and wraps from
// cherry back to Apple.
TEST_F(MustRememberFixture, WordsFollowTheGroupInOrderWhateverTheDirection) {
    Set("RememberSetting", "Direction", "2");
    app.currentWordIndex = 7; // outside the group: the test starts at its first word
    MustRememberTest test(app);
    test.Load();
    std::vector<QString> words{test.Word()};
    for (int i = 0; i < 3; ++i) {
        test.Continue();
        words.push_back(test.Word());
    }
    EXPECT_EQ(words, (std::vector<QString>{u"Apple"_qs, u"banana"_qs, u"cherry"_qs, u"Apple"_qs}));
    // After Apple at index 0 is shown for the second time, the index is 1: currentWordIndex points
    // past the word on show.
    EXPECT_EQ(app.currentWordIndex, 1);
}

// "按记忆曲线选词": the due word of the loaded list most at risk comes first (a due word of
// another list is left to the review window); with none due, or the setting off, the group's
// next word as before.
TEST_F(MustRememberFixture, ByTheMemoryCurveTheMostForgottenDueWordComesFirst) {
    // The fixed now sits between the log's entries, dated June 1 to June 9, so some are due and
    // apple is not.
    const QDateTime now(QDate(2026, 6, 10), QTime(10, 0), Qt::UTC);
    QByteArray log = "# Lexarion study log 1\n";
    // Builds one Graded line at 09:00 UTC on the given June day. It goes through
    // FormatStudyLogLine so the file matches the format StudyMemory reads.
    const auto line = [](const char* word, int rating, int day) {
        StudyLogEntry entry;
        entry.kind = StudyEventKind::Graded;
        entry.word = QString::fromLatin1(word);
        entry.rating = rating;
        entry.utcMilliseconds =
            QDateTime(QDate(2026, 6, day), QTime(9, 0), Qt::UTC).toMSecsSinceEpoch();
        return FormatStudyLogLine(entry);
    };
    log += line("durian", 1, 1); // most at risk, but not in the loaded list
    // Logged in upper case, "CHERRY" still matches the list's "cherry ", as the word chosen below
    // shows.
    log += line("CHERRY", 1, 2);
    log += line("banana", 3, 2);
    log += line("apple", 4, 9); // not due
    folder.Write("users/Alice/studylog.txt", log);
    // The app's clock and the StudyMemory both use the same fixed now, so what counts as due does
    // not depend on the real time.
    app.SetClock([&] { return now; });
    StudyMemory memory(folder.File("users/Alice/studylog.txt"), QString(), MemorySettings(), now);
    // A single local StudyMemory serves both as the event sink and as the memory that is asked. It
    // is unhooked at the end, before it goes out of scope.
    app.studyEvents = &memory;
    app.studyMemory = &memory;

    // Each call builds and loads a fresh test, then continues once, returning the two words it
    // showed.
    const auto words = [&] {
        MustRememberTest test(app);
        test.Load();
        std::vector<QString> shown{test.Word()};
        test.Continue();
        shown.push_back(test.Word());
        return shown;
    };
    app.currentWordIndex = 0;
    EXPECT_EQ(words(), (std::vector<QString>{u"Apple"_qs, u"banana"_qs}));
    Set("MustRememberSetting", "ByMemoryCurve", "1");
    app.currentWordIndex = 0;
    // With the setting on, cherry is the most forgotten due word of the list. It comes again after
    // Continue because nothing was reported, so it is still due.
    EXPECT_EQ(words(), (std::vector<QString>{u"cherry"_qs, u"cherry"_qs}));
    // Typed, the word is no longer due; the next one is.
    ReportStudyEvent(app, {StudyEventKind::Graded, "cherry", "", {}, 3, -1});
    EXPECT_EQ(words(), (std::vector<QString>{u"banana"_qs, u"banana"_qs}));
    ReportStudyEvent(app, {StudyEventKind::Graded, "banana", "", {}, 3, -1});
    app.currentWordIndex = 0;
    // With nothing due, the choice falls back to group order from the index.
    EXPECT_EQ(words(), (std::vector<QString>{u"Apple"_qs, u"banana"_qs}));
    app.studyEvents = nullptr;
    app.studyMemory = nullptr;
}

// "abc" is not an accepted value and shows the pronunciation as hidden. A word with no
// pronunciation field yields "//".
TEST_F(MustRememberFixture, ShowsWhatTheSettingsSayAndAMissingPronunciationAsSlashes) {
    Set("MustRememberSetting", "ShowWord", "0");
    Set("MustRememberSetting", "ShowPronounce", "abc");
    app.currentWordIndex = 1;
    MustRememberTest test(app);
    test.Load();
    EXPECT_EQ(test.Word(), u"banana"_qs);
    EXPECT_EQ(test.Pronounce(), u"//"_qs);
    EXPECT_EQ(test.Explanation(), u"香蕉"_qs);
    EXPECT_FALSE(test.WordVisible());
    EXPECT_FALSE(test.PronounceVisible());
    EXPECT_TRUE(test.ExplanationVisible());
    // A wrong try keeps the hidden word hidden; the correct "Banana" reveals the word but not the
    // pronunciation.
    test.CheckTypedWord(u"bananas"_qs);
    EXPECT_FALSE(test.WordVisible());
    test.CheckTypedWord(u"Banana"_qs);
    EXPECT_TRUE(test.WordVisible());
    EXPECT_FALSE(test.PronounceVisible());
}

// GiveUp reveals all three fields despite the settings. Doing it for two words appends both full
// lines to MyDict.wsl in the order given up, each ending in CRLF, in the byte form that Gb
// produces.
TEST_F(MustRememberFixture, DontKnowRevealsAllAndAddsTheLineToTheBook) {
    Set("MustRememberSetting", "ShowWord", "0");
    Set("MustRememberSetting", "ShowExplanation", "0");
    Set("MustRememberSetting", "ShowPronounce", "0");
    MustRememberTest test(app);
    test.Load();
    test.GiveUp();
    EXPECT_TRUE(test.WordVisible() && test.PronounceVisible() && test.ExplanationVisible());
    test.Continue();
    test.GiveUp();
    EXPECT_EQ(folder.Read("users/Alice/MyDict.wsl"), Gb("Apple#苹果#'æpl\r\nbanana#香蕉\r\n"));
}

// Each answer is reported once, with the time since its word came on show: a refused try, the
// word typed, or "不懂" (after which the penalty copies are not recall and report nothing).
TEST_F(MustRememberFixture, AnswersAreReportedOnceWithTheirTime) {
    // Records every event reported through the app, so the test can check which answers were
    // reported and when.
    testing::RecordingStudyEvents events(app);
    // The clock moves only when the test advances it. Answer times are measured from when the word
    // came on show, not from the previous try.
    QDateTime now(QDate(2026, 3, 1), QTime(9, 0));
    app.SetClock([&now] { return now; });
    // Events carry only the file name of the loaded list, "cet-4.wsl".
    app.loadedWordListPath = folder.Path() + "/Dicts/cet-4.wsl";
    Set("MustRememberSetting", "RepeatTimes", "2");
    MustRememberTest test(app);
    test.Load(); // Apple
    // Apple goes up at t0. The wrong try comes at 4000 ms, and the right one at 6500, the sum of
    // both waits. The third typing, after the word is done, reports nothing.
    now = now.addMSecs(4000);
    test.CheckTypedWord(u"aple"_qs);
    now = now.addMSecs(2500);
    test.CheckTypedWord(u"APPLE"_qs);
    test.CheckTypedWord(u"apple"_qs); // the word is done: asks nothing more
    test.Continue();                  // banana
    now = now.addMSecs(1000);
    // banana's GiveUp reports 1000 ms. The second GiveUp, the wrong "bananna" and the two penalty
    // copies owed by RepeatTimes 2 report nothing.
    test.GiveUp();
    test.GiveUp();
    test.CheckTypedWord(u"bananna"_qs);
    test.CheckTypedWord(u"banana"_qs);
    test.CheckTypedWord(u"banana"_qs);
    test.Continue(); // cherry
    now = now.addMSecs(700);
    test.CheckTypedWord(u"cherry"_qs);

    struct Expected {
        StudyEventKind kind;
        const char* word;
        qint64 answer;
    };
    const std::vector<Expected> expected{{StudyEventKind::TypedWrong, "Apple", 4000},
                                         {StudyEventKind::TypedRight, "Apple", 6500},
                                         {StudyEventKind::GaveUp, "banana", 1000},
                                         {StudyEventKind::TypedRight, "cherry", 700}};
    // The book reports its own additions ("不懂" puts the word there).
    EXPECT_EQ(events.WordsOf(StudyEventKind::AddedToBook).value(0), u"banana"_qs);
    // AddedToBook events come from the book and are checked separately. They are removed so the
    // rest line up with expected by position.
    events.events.removeIf(
        [](const StudyEvent& event) { return event.kind == StudyEventKind::AddedToBook; });
    ASSERT_EQ(events.events.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const StudyEvent& event = events.events[qsizetype(i)];
        EXPECT_EQ(event.kind, expected[i].kind);
        EXPECT_EQ(event.word, QString::fromUtf8(expected[i].word));
        EXPECT_EQ(event.list, u"cet-4.wsl"_qs);
        EXPECT_EQ(event.answerMilliseconds, expected[i].answer);
    }
    // Time is the moment of the report: cherry's typing at the last advanced clock.
    EXPECT_EQ(events.events.back().time, now);
}

// "mydict.WSL" names the book in other letter case and is still taken as the book, so GiveUp
// writes no file. The penalty of the default three copies is still owed.
TEST_F(MustRememberFixture, DontKnowAddsNothingWhileTheBookIsTheLoadedList) {
    Set("General", "DictionaryFile", "mydict.WSL");
    MustRememberTest test(app);
    test.Load();
    test.GiveUp();
    EXPECT_FALSE(folder.Exists("users/Alice/MyDict.wsl"));
    EXPECT_EQ(test.RemainingEntries(), 3);
}

// RunPlan with LastPlanGroup 10 makes Load run the plan opening and one step, which picks group 3
// with one word per group.
TEST_F(MustRememberFixture, LoadRunsThePlanOpeningAndAStep) {
    Set("General", "RunPlan", "1");
    Set("General", "LastPlanGroup", "10");
    Set("General", "ShowAsGroup", "0");
    Set("General", "GroupSize", "1");
    Set("General", "Group", "2");
    MustRememberTest test(app);
    test.Load();
    // Group 10 - 7 = 3 of one word each: "cherry", a review group, so the step moves on.
    EXPECT_EQ(test.Word(), u"cherry"_qs);
    // The plan step overwrites the ShowAsGroup 0 set above and writes Direction 0.
    EXPECT_EQ(ReadSetting(app, u"General"_qs, u"ShowAsGroup"_qs, QString()), u"1"_qs);
    EXPECT_EQ(ReadSetting(app, u"RememberSetting"_qs, u"Direction"_qs, QString()), u"0"_qs);
}

// Any word in the list is enough for a test; an emptied list gives none.
TEST_F(MustRememberFixture, NoWordsNoTest) {
    EXPECT_TRUE(HasTestWords(app));
    app.wordList.RemoveAll();
    EXPECT_FALSE(HasTestWords(app));
}

// The minute timer: which of ten ticks bring the test up.
struct TickCase {
    const char* name;
    const char* enable;   // nullptr: not in the file
    const char* interval; // nullptr: not in the file
    std::vector<int> dialogTicks;
    std::vector<int> shownAt;
};

class MinuteTimer : public MustRememberFixture, public ::testing::WithParamInterface<TickCase> {};

// counter starts at 1 and is passed by reference, so MustRememberMinuteTick carries the count from
// tick to tick.
TEST_P(MinuteTimer, ShowsAtTheDueTicks) {
    const TickCase& c = GetParam();
    if (c.enable)
        Set("MustRememberSetting", "EnableMustRemember", c.enable);
    if (c.interval)
        Set("MustRememberSetting", "ShowInterval", c.interval);
    int counter = 1;
    std::vector<int> shown;
    for (int tick = 1; tick <= 10; ++tick) {
        app.dialogShowing =
            std::find(c.dialogTicks.begin(), c.dialogTicks.end(), tick) != c.dialogTicks.end();
        if (MustRememberMinuteTick(app, counter))
            shown.push_back(tick);
    }
    EXPECT_EQ(shown, c.shownAt);
}

// Interval 2 shows on every second tick, and with no interval the default 3 shows on 3, 6 and 9. A
// showing dialog holds the count: ticks 3 and 4 do not count, so after 2 the next show is at 6.
// Interval 0 shows on every tick except one with a dialog, and "2.5" rounds to 2. Only "1" enables
// the timer: "0", "True" and a missing key keep it off.
INSTANTIATE_TEST_SUITE_P(
    MustRemember, MinuteTimer,
    ::testing::Values(TickCase{"EveryTwo", "1", "2", {}, {2, 4, 6, 8, 10}},
                      TickCase{"DefaultThree", "1", nullptr, {}, {3, 6, 9}},
                      TickCase{"DialogHoldsTheCount", "1", "2", {3, 4}, {2, 6, 8, 10}},
                      TickCase{"ZeroIsEveryTick", "1", "0", {5}, {1, 2, 3, 4, 6, 7, 8, 9, 10}},
                      TickCase{"RoundedHalfToEven", "1", "2.5", {}, {2, 4, 6, 8, 10}},
                      TickCase{"Off", "0", "1", {}, {}},
                      TickCase{"OnlyExactlyOne", "True", "1", {}, {}},
                      TickCase{"Missing", nullptr, "1", {}, {}}),
    [](const ::testing::TestParamInfo<TickCase>& info) { return info.param.name; });

// Text that does not parse as a whole number falls back to the minimum, including "" and "5x".
// Halves round to even, so 2.5 gives 2 and 3.5 gives 4. Spaces are trimmed, and exponent and "&H"
// hexadecimal forms are read. Results clamp to the range from the minimum up to 2147483647.
TEST(ClampToMinimum, KeepsAWholeNumberOfAtLeastTheMinimum) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {"", "1"},      {"abc", "1"},           {"0", "1"},    {"2.5", "2"},    {"12", "12"},
        {"3.5", "4"},   {" 7 ", "7"},           {"-3", "1"},   {"1e3", "1000"}, {"5x", "1"},
        {"&H10", "16"}, {"1e12", "2147483647"}, {"-1e12", "1"}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ClampToMinimum(QString::fromUtf8(text), 1), QString::fromUtf8(expected)) << text;
    // A valid number below the minimum is raised to it: 2 becomes 5.
    EXPECT_EQ(ClampToMinimum(u"2"_qs, 5), u"5"_qs);
}

} // namespace
} // namespace lexarion
