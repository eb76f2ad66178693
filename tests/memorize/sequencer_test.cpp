// The stepping of the word window without a window: the next position in the three orders,
// the labels an entry gives, speaking and the held-back explanation, playing and pausing, the
// previous-word command and the speech notifications.

#include "core/settings.h"
#include "core/wordposition.h"
#include "memorize/mustremember.h"
#include "memorize/progressslots.h"
#include "memorize/sequencer.h"
#include "memorize/studyplan.h"
#include "support/recordingspeech.h"
#include "support/recordingstudyevents.h"
#include "support/userfixture.h"
#include "wordlist/wordlist.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

using namespace lexarion;
using lexarion::testing::RecordingSpeech;
using lexarion::testing::RecordingStudyEvents;
using lexarion::testing::UserFixture;

namespace {

// Creates one QCoreApplication on first use and keeps it for the whole program, for the
// sequencer's timers and the timed waits below. argc and argv are static because QCoreApplication
// keeps references to them.
QCoreApplication& Application() {
    static int argc = 1;
    static char name[] = "sequencer_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv); // lives as long as the test program
    return *QCoreApplication::instance();
}

// Records each Print request by name and reports the shown state the test sets, so tests can check
// what the sequencer asked to draw.
struct FakeDisplay : WordDisplay {
    Sequencer* sequencer = nullptr;
    bool shown = true;
    QStringList calls;
    bool IsShown() const override { return shown; }
    void PrintWord() override { calls << "PrintWord"; }
    void PrintPronounce() override { calls << "PrintPronounce"; }
    void PrintExplanation() override { calls << "PrintExplanation"; }
};

// Counts main-menu refreshes and keeps the last play-check state the sequencer set.
struct FakeMenu : PlayMenu {
    bool checked = false;
    int refreshes = 0;
    void RememberFormCheckMainMenu() override { ++refreshes; }
    void SetPlayChecked(bool on) override { checked = on; }
};

// The timer's time has come: what it would run, run now.
void Tick(const QTimer& timer) {
    // Invokes the timeout signal by name, so the slots connected to it run now, in this thread,
    // without waiting out the interval and without stopping or starting the timer.
    QMetaObject::invokeMethod(const_cast<QTimer*>(&timer), "timeout");
}

class SequencerTest : public ::testing::Test {
protected:
    // The application must exist before any timer is used. "list" is the list name reported events
    // carry unless a test sets another path.
    SequencerTest() {
        Application();
        display.sequencer = &sequencer;
        app.speech = &speech;
        app.loadedWordListPath = "list";
    }

    // Display settings live in RememberSetting; the group settings are written to General.
    void Set(const char* key, const char* value, const char* section = "RememberSetting") {
        WriteSetting(app, section, key, value);
    }
    // `count` words "w1#释义1#p1" ... and the group settings.
    void Words(int count, const char* groupSize = "10", const char* group = "1") {
        // Words are numbered from 1 so that wK sits at currentWordIndex K. Index 0 is the state
        // before any step.
        for (int i = 1; i <= count; ++i)
            app.wordList.Append(QStringLiteral("w%1#释义%1#p%1").arg(i));
        Set("ShowAsGroup", "1", "General");
        Set("GroupSize", groupSize, "General");
        Set("Group", group, "General");
    }

    UserFixture fixture;
    AppState& app = fixture.app;
    RecordingSpeech speech;
    FakeDisplay display;
    FakeMenu menu;
    // Declared last because it takes references to app, display and menu, which members are built
    // in declaration order before it.
    Sequencer sequencer{app, display, menu};
};

// from and expected are word indexes, with wK at K. group is the 1-based group number.
struct StepCase {
    const char* name;
    const char* direction;
    const char* group;
    qint32 from;
    qint32 expected;
};

class NextPositionTest : public SequencerTest, public ::testing::WithParamInterface<StepCase> {};

// 23 words in groups of 10 leave group 3 as the short group 21..23, and make group 2 the words
// 11..20.
TEST_P(NextPositionTest, StaysInsideTheGroupAndWraps) {
    const StepCase& c = GetParam();
    Words(23, "10", c.group);
    Set("Direction", c.direction);
    app.currentWordIndex = c.from;
    sequencer.PlayNext();
    EXPECT_EQ(app.currentWordIndex, c.expected);
    EXPECT_EQ(sequencer.Word().text, QStringLiteral("w%1").arg(c.expected));
}

// An index outside the chosen group starts that group at its first word in order and at its last
// in reverse. For example, 0 after loading gives 21 with group 3, and 22 in reverse with group 2
// gives 20.
INSTANTIATE_TEST_SUITE_P(
    Orders, NextPositionTest,
    ::testing::Values(StepCase{"InOrderWrapsToFirst", "0", "3", 23, 21},
                      StepCase{"InOrderSteps", "0", "3", 21, 22},
                      StepCase{"AfterLoadingStartsAtFirst", "0", "3", 0, 21},
                      StepCase{"ReverseWrapsToLast", "1", "3", 21, 23},
                      StepCase{"ReverseSteps", "1", "3", 23, 22},
                      StepCase{"ReverseAfterPreviousGroupStartsAtLast", "1", "2", 22, 20},
                      StepCase{"InOrderAfterNextGroupStartsAtFirst", "0", "2", 5, 11}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.name; });

// Group 2 of size s covers s+1..2s, for example 11..20 for size 10. Over 200 steps, every word
// must stay in it, never repeat the one just shown, and every word of the group must appear. With
// size 2 this forces strict alternation between 3 and 4.
TEST_F(SequencerTest, RandomOrderNeverRepeatsTheShownWordAndStaysInTheGroup) {
    for (const char* size : {"2", "3", "10"}) {
        app.wordList = {};
        Words(23, size, "2");
        Set("Direction", "2");
        const qint32 first = 1 + QByteArray(size).toInt();
        const qint32 last = 2 * QByteArray(size).toInt();
        app.currentWordIndex = 0;
        std::set<qint32> seen;
        qint32 previous = -1;
        for (int i = 0; i < 200; ++i) {
            sequencer.PlayNext();
            ASSERT_GE(app.currentWordIndex, first) << size;
            ASSERT_LE(app.currentWordIndex, last) << size;
            ASSERT_NE(app.currentWordIndex, previous) << size;
            previous = app.currentWordIndex;
            seen.insert(previous);
        }
        EXPECT_EQ(qint32(seen.size()), last - first + 1) << size;
    }
    // A group of one word shows that word each time.
    Set("GroupSize", "11", "General");
    Set("Group", "3", "General");
    for (int i = 0; i < 3; ++i) {
        sequencer.PlayNext();
        EXPECT_EQ(app.currentWordIndex, 23);
    }
}

struct EntryCase {
    const char* name;
    const char* entry;
    const char* showWord;
    const char* showPronounce;
    const char* showExplanation;
    const char* word;
    bool wordVisible;
    const char* pronounce;
    const char* explanation;
    bool explanationPrinted;
};

class EntryTest : public SequencerTest, public ::testing::WithParamInterface<EntryCase> {};

// One entry, one step. Fields are split at '#' and trimmed, in the order word, explanation,
// pronunciation. Fields past the third are dropped, so a#b#c#d gives word a, explanation b,
// pronunciation c.
TEST_P(EntryTest, PutsTheFieldsOnTheLabels) {
    const EntryCase& c = GetParam();
    app.wordList.Append(QString::fromUtf8(c.entry));
    Set("ShowWord", c.showWord);
    Set("ShowPronounce", c.showPronounce);
    Set("ShowExplanation", c.showExplanation);
    sequencer.PlayNext();
    EXPECT_EQ(sequencer.Word().text, QString::fromUtf8(c.word));
    EXPECT_EQ(sequencer.Word().visible, c.wordVisible);
    EXPECT_EQ(sequencer.Pronounce().text, QString::fromUtf8(c.pronounce));
    EXPECT_TRUE(sequencer.Pronounce().visible); // shown, empty or not
    EXPECT_EQ(sequencer.Explanation().text, QString::fromUtf8(c.explanation));
    // An explanation switched off is never printed, and its text is empty.
    EXPECT_EQ(display.calls.contains("PrintExplanation"), c.explanationPrinted);
    // The speech delay starts for every entry that is shown.
    EXPECT_TRUE(sequencer.Timer2().isActive());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, EntryTest,
    ::testing::Values(
        EntryCase{"TwoFields", "apple#苹果", "1", "1", "1", "apple", true, "", "苹果", true},
        EntryCase{"ThreeFieldsTrimmed", " apple # 苹果 # ˈæpl ", "1", "1", "1", "apple", true,
                  "ˈæpl", "苹果", true},
        EntryCase{"WordHidden", "apple#苹果#ˈæpl", "0", "1", "1", "apple", false, "ˈæpl", "苹果",
                  true},
        EntryCase{"PronounceOff", "apple#苹果#ˈæpl", "1", "0", "1", "apple", true, "", "苹果",
                  true},
        EntryCase{"ExplanationOff", "apple#苹果#ˈæpl", "1", "1", "0", "apple", true, "ˈæpl", "",
                  false},
        EntryCase{"ExtraFieldsIgnored", "a#b#c#d", "1", "1", "1", "a", true, "c", "b", true}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

// A line of a damaged file, a megabyte long: each label gets its head, marked as cut, and never
// half a character.
TEST_F(SequencerTest, AnOverlongEntryIsCutForTheLabels) {
    // The emoji at position MaxWordLength takes two UTF-16 units, so a cut there would split it.
    // The label keeps only the MaxWordLength-1 letters before it, then the ellipsis.
    const QString word =
        QString(MaxWordLength - 1, u'w') + QString::fromUtf8("😀") + QString(1000000, u'w');
    app.wordList.Append(word + u'#' + QString(500000, u'释') + QStringLiteral("#p"));
    sequencer.PlayNext();
    EXPECT_EQ(sequencer.Word().text, QString(MaxWordLength - 1, u'w') + u'…');
    // No character here is a surrogate pair, so the explanation is cut at exactly
    // MaxExplanationLength.
    EXPECT_EQ(sequencer.Explanation().text, QString(MaxExplanationLength, u'释') + u'…');
    EXPECT_EQ(sequencer.Pronounce().text, u"p");
}

TEST_F(SequencerTest, AnEntryWithoutHashMovesOnButKeepsTheLabels) {
    Set("ShowAsGroup", "0", "General");
    app.wordList.Append("apple#苹果");
    app.wordList.Append("no fields here");
    // The step to apple starts its speech delay. Stop clears it, so Timer2 below reflects only
    // what the line without '#' did.
    sequencer.PlayNext();
    sequencer.Stop();
    sequencer.PlayNext();
    EXPECT_EQ(app.currentWordIndex, 2);
    EXPECT_EQ(sequencer.Word().text, u"apple");
    EXPECT_FALSE(sequencer.Timer2().isActive());
    // After the line without '#' at index 2, the next step wraps to 1.
    sequencer.PlayNext();
    EXPECT_EQ(app.currentWordIndex, 1);
}

// With no words, the index stays 0, the word label says the list is empty, and only the word timer
// keeps running.
TEST_F(SequencerTest, AnEmptyListSaysSoAndLeavesTheTimers) {
    sequencer.StartPlay();
    sequencer.PlayNext();
    EXPECT_EQ(sequencer.Word().text, EmptyWordListText.toString());
    EXPECT_TRUE(sequencer.Timer1().isActive());
    EXPECT_FALSE(sequencer.Timer2().isActive());
    EXPECT_EQ(app.currentWordIndex, 0);
}

// Opened hidden and then stepped: the index does not move, no print is asked and the word label
// keeps its initial text.
TEST_F(SequencerTest, AHiddenWindowDoesNotStep) {
    Words(3);
    display.shown = false;
    sequencer.Open(QString(), false);
    sequencer.PlayNext();
    EXPECT_EQ(app.currentWordIndex, 0);
    EXPECT_EQ(sequencer.Word().text, u"Lexarion");
    EXPECT_TRUE(display.calls.isEmpty());
}

struct SpeechTextCase {
    const char* word;
    const char* spell;
    const char* expected;
};

class SpeechTextTest : public SequencerTest,
                       public ::testing::WithParamInterface<SpeechTextCase> {};

// The word is trimmed and uppercased, and each '.' becomes ','. With SpeakLetter on, a word
// without a space is spelled first: each character followed by ',', then one more ',', then the
// whole word. So abc becomes A,B,C,,ABC. A word with a space is not spelled.
TEST_P(SpeechTextTest, MakesTheEngineText) {
    Set("SpeakLetter", GetParam().spell);
    EXPECT_EQ(Sequencer::MakeSpeechText(app, QString::fromUtf8(GetParam().word)),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Words, SpeechTextTest,
                         ::testing::Values(SpeechTextCase{"e.g.", "0", "E,G,"},
                                           SpeechTextCase{" abc ", "0", "ABC"},
                                           SpeechTextCase{"abc", "1", "A,B,C,,ABC"},
                                           SpeechTextCase{"ice cream", "1", "ICE CREAM"},
                                           SpeechTextCase{"e.g.", "1", "E,,,G,,,,E,G,"}));

// The first StartPlay steps to w1, checks Play, refreshes the menu once and starts both timers.
// The second one toggles play off, stopping both timers while w1 stays on show.
TEST_F(SequencerTest, StartPlayShowsAWordAndStartsThenStopsBothTimers) {
    Words(3);
    sequencer.StartPlay();
    EXPECT_TRUE(menu.checked);
    EXPECT_EQ(menu.refreshes, 1);
    EXPECT_EQ(app.currentWordIndex, 1);
    EXPECT_TRUE(sequencer.Timer1().isActive());
    EXPECT_TRUE(sequencer.Timer2().isActive());
    EXPECT_EQ(sequencer.Phase(), PlaybackPhase::WaitingToSpeak);

    sequencer.StartPlay();
    EXPECT_FALSE(menu.checked);
    EXPECT_FALSE(sequencer.Timer1().isActive());
    EXPECT_FALSE(sequencer.Timer2().isActive());
    EXPECT_EQ(sequencer.Word().text, u"w1");
    EXPECT_EQ(sequencer.Phase(), PlaybackPhase::Paused);
}

TEST_F(SequencerTest, TheWordIsSpokenWhenTheDelayExpiresAndTheTimerWaitsForTheSpeech) {
    Words(3);
    Set("DelayExplanation", "1");
    bool speakingStarted = false;
    sequencer.StartPlay();
    EXPECT_FALSE(sequencer.Explanation().visible);
    EXPECT_TRUE(sequencer.IsExplanationHeldBack());

    // The delay firing speaks the uppercased word, hence "Speak W1", and the delay timer does not
    // restart.
    Tick(sequencer.Timer2());
    EXPECT_FALSE(sequencer.Timer2().isActive()); // once per word
    EXPECT_EQ(speech.calls, QStringList{"Speak W1"});

    // While the word is spoken the word timer is stopped, so no step comes in the middle of the
    // speech.
    SpeechStartHandler(speakingStarted, &sequencer);
    EXPECT_TRUE(speakingStarted);
    EXPECT_FALSE(sequencer.Timer1().isActive());
    EXPECT_EQ(sequencer.Phase(), PlaybackPhase::Speaking);
    EXPECT_FALSE(sequencer.Explanation().visible);

    // The end of the speech reveals the held-back explanation and restarts the word timer for the
    // next word.
    SpeechEndHandler(speakingStarted, &sequencer);
    EXPECT_FALSE(speakingStarted);
    EXPECT_TRUE(sequencer.Explanation().visible);
    EXPECT_TRUE(sequencer.Timer1().isActive());
    EXPECT_EQ(sequencer.Phase(), PlaybackPhase::WaitingForNext);

    // A second end notification without a start changes nothing.
    sequencer.Stop();
    // After Stop, with the flag already cleared, an end notification must not restart the word
    // timer.
    SpeechEndHandler(speakingStarted, &sequencer);
    EXPECT_FALSE(sequencer.Timer1().isActive());
}

TEST_F(SequencerTest, TheEndOfSpeechLeavesThePausedTimerOff) {
    Words(3);
    bool speakingStarted = false;
    // NextWord alone does not turn on play, so the end of the speech must not start the word
    // timer.
    sequencer.NextWord();
    Tick(sequencer.Timer2());
    SpeechStartHandler(speakingStarted, &sequencer);
    SpeechEndHandler(speakingStarted, &sequencer);
    EXPECT_FALSE(sequencer.Timer1().isActive());
}

TEST_F(SequencerTest, TheHandlersWithoutAWordWindowOnlyKeepTheFlag) {
    bool speakingStarted = false;
    // With no sequencer, the handlers only track whether any speech is running.
    SpeechStartHandler(speakingStarted, nullptr);
    EXPECT_TRUE(speakingStarted);
    SpeechEndHandler(speakingStarted, nullptr);
    EXPECT_FALSE(speakingStarted);
}

TEST_F(SequencerTest, AHeldBackExplanationAppearsAfterAPauseWhenSpeechIsOff) {
    Words(3);
    Set("DelayExplanation", "1");
    Set("EnableSpeak", "0");
    sequencer.NextWord();
    // With speech off, the delay leads to RevealingSilent. The explanation appears on its own
    // after SilentRevealPauseMs, and the wait allows two extra seconds.
    Tick(sequencer.Timer2());
    EXPECT_TRUE(speech.calls.isEmpty());
    EXPECT_EQ(sequencer.Phase(), PlaybackPhase::RevealingSilent);
    EXPECT_FALSE(sequencer.Explanation().visible);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sequencer.Explanation().visible; },
                                SilentRevealPauseMs + 2000));
    EXPECT_FALSE(sequencer.IsExplanationHeldBack());
}

TEST_F(SequencerTest, ANewWordCancelsThePendingRevealOfTheOldOne) {
    Words(3);
    Set("DelayExplanation", "1");
    Set("EnableSpeak", "0");
    sequencer.NextWord();
    Tick(sequencer.Timer2());
    // The second word must cancel the first word's pending reveal. After the pause, the new word's
    // explanation is still held back.
    sequencer.NextWord();
    QTest::qWait(SilentRevealPauseMs + 200);
    EXPECT_FALSE(sequencer.Explanation().visible);
}

struct PreWordCase {
    const char* name;
    const char* direction;
    std::vector<qint32> draws; // the random order's draws, in order
    int steps;                 // steps before the command
    qint32 expected;
};

class PreWordTest : public SequencerTest, public ::testing::WithParamInterface<PreWordCase> {};

TEST_P(PreWordTest, ShowsTheWordShownBefore) {
    const PreWordCase& c = GetParam();
    Words(5, "5");
    Set("Direction", c.direction);
    size_t next = 0;
    // The case's draws replace the random draw. Once they run out, each draw returns the first
    // index of the range.
    sequencer.SetRandomDraw(
        [&](qint32 first, qint32) { return next < c.draws.size() ? c.draws[next++] : first; });
    for (int i = 0; i < c.steps; ++i)
        sequencer.PlayNext();
    sequencer.PreWord();
    EXPECT_EQ(app.currentWordIndex, c.expected);
    EXPECT_EQ(sequencer.Word().text, QStringLiteral("w%1").arg(c.expected));
}

// The random draws leave the shown word out: a draw of k at or above it gives k + 1.
INSTANTIATE_TEST_SUITE_P(
    Orders, PreWordTest,
    ::testing::Values(PreWordCase{"InOrder", "0", {}, 3, 2},
                      PreWordCase{"InOrderOnTheFirstWordStays", "0", {}, 1, 1},
                      PreWordCase{"Reverse", "1", {}, 3, 4},
                      PreWordCase{"Random", "2", {4, 1, 4}, 3, 1},
                      PreWordCase{"RandomWithoutHistoryStays", "2", {3}, 1, 3}),
    [](const ::testing::TestParamInfo<PreWordCase>& info) { return info.param.name; });

// Each PreWord goes one word further back through what was shown: from 5 to 1, then to 4.
TEST_F(SequencerTest, PreWordGoesBackThroughSeveralRandomWords) {
    Words(5, "5");
    Set("Direction", "2");
    std::vector<qint32> draws{4, 1, 4};
    size_t next = 0;
    sequencer.SetRandomDraw([&](qint32, qint32) { return draws[next++]; });
    sequencer.PlayNext(); // 4
    sequencer.PlayNext(); // 1
    sequencer.PlayNext(); // 4 -> 5
    EXPECT_EQ(app.currentWordIndex, 5);
    sequencer.PreWord();
    EXPECT_EQ(app.currentWordIndex, 1);
    sequencer.PreWord();
    EXPECT_EQ(app.currentWordIndex, 4);
}

TEST_F(SequencerTest, TheStoredWordIntervalIsAppliedAndHeldToItsRange) {
    // Stored seconds become timer milliseconds, held to 1000..60000. 0 and the unreadable x give
    // the floor, 600 gives the ceiling, and 2.5 gives 2000.
    for (const auto& [stored, expected] : std::vector<std::pair<const char*, int>>{
             {"5", 5000}, {"0", 1000}, {"600", 60000}, {"x", 1000}, {"2.5", 2000}}) {
        Set("WordInterval", stored);
        sequencer.ApplyStoredWordInterval();
        EXPECT_EQ(sequencer.Timer1().interval(), expected) << stored;
    }
}

TEST_F(SequencerTest, TheWordTimerStepsAndRunsAPlanStep) {
    Words(20, "10", "1");
    Set("RunPlan", "1", "General");
    Set("LastPlanGroup", "1", "General");
    // The tick steps from index 9 to w10, the last word of group 1.
    app.currentWordIndex = 9;
    Tick(sequencer.Timer1());
    // The tenth word finished the last review group: the plan moved to group 2.
    EXPECT_EQ(sequencer.Word().text, u"w10");
    EXPECT_EQ(ReadSetting(app, "General", "Group", ""), u"2");
}

TEST_F(SequencerTest, EachShownWordIsReportedOnceWithItsListAndTheClock) {
    RecordingStudyEvents events(app);
    const QDateTime now(QDate(2026, 3, 1), QTime(9, 30));
    app.SetClock([now] { return now; });
    app.loadedWordListPath = fixture.folder.Path() + "/Dicts/cet-4.wsl";
    Words(3);
    // Padding around the 250 x's is trimmed from the reported word. Group size 4 lets index 3 step
    // onto this fourth line.
    app.wordList.Append(QStringLiteral("  %1  #释义#p").arg(QString(250, u'x')));
    Set("GroupSize", "4", "General");
    sequencer.NextWord();
    sequencer.NextWord();
    sequencer.PreWord(); // back to w1: shown again, so reported again
    app.currentWordIndex = 3;
    sequencer.NextWord();
    // Nothing is on show for an empty list, a hidden window or a line without "#".
    display.shown = false;
    sequencer.NextWord();

    // The events are w1, w2, w1 again after PreWord, then the trimmed fourth line. The hidden
    // window's step adds nothing. Each event carries the list's file name rather than its path,
    // the clock's time, and -1 for no answer.
    EXPECT_EQ(events.WordsOf(StudyEventKind::Shown),
              (QStringList{"w1", "w2", "w1", QString(250, u'x')}));
    EXPECT_EQ(events.events.size(), 4);
    for (const StudyEvent& event : events.events) {
        EXPECT_EQ(event.list, u"cet-4.wsl");
        EXPECT_EQ(event.time, now);
        EXPECT_EQ(event.answerMilliseconds, -1);
    }
}

TEST_F(SequencerTest, AWordIsReportedHeardWhenItsSpeechEndsAndOnlyThen) {
    RecordingStudyEvents events(app);
    Words(3, "3");
    bool speakingStarted = false;
    sequencer.NextWord();
    Tick(sequencer.Timer2());
    SpeechStartHandler(speakingStarted, &sequencer);
    EXPECT_TRUE(events.Of(StudyEventKind::Heard).isEmpty()); // not before the end
    sequencer.NextWord(); // the next word comes on while the first is still being spoken
    SpeechEndHandler(speakingStarted, &sequencer);
    // Heard goes to the word whose speech ended, w1, even though w2 is on show by then.
    EXPECT_EQ(events.WordsOf(StudyEventKind::Heard), QStringList{"w1"});

    // Another window's speech ending is not this window's word heard.
    SpeechStartHandler(speakingStarted, &sequencer);
    SpeechEndHandler(speakingStarted, &sequencer);
    EXPECT_EQ(events.Of(StudyEventKind::Heard).size(), 1);

    // ReadAgain speaks the shown w2 again. Its end reports w2 under the default list name.
    sequencer.ReadAgain();
    SpeechStartHandler(speakingStarted, &sequencer);
    SpeechEndHandler(speakingStarted, &sequencer);
    EXPECT_EQ(events.WordsOf(StudyEventKind::Heard), (QStringList{"w1", "w2"}));
    EXPECT_EQ(events.Of(StudyEventKind::Heard).back().list, u"list");
}

} // namespace

namespace {

// The moves of the current word as the program logs them, while one of these lives.
class WordMoveLog {
public:
    // Clears earlier moves, turns on debug output for lexarion.word and routes every message
    // through Record. The destructor restores the previous handler and the default rules.
    WordMoveLog() {
        Moves().clear();
        QLoggingCategory::setFilterRules(QStringLiteral("lexarion.word.debug=true"));
        previous_ = qInstallMessageHandler(&Record);
    }
    ~WordMoveLog() {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
    }
    // Static because a Qt message handler is a plain function and cannot reach an instance.
    static QStringList& Moves() {
        static QStringList moves;
        return moves;
    }

private:
    // Only lexarion.word messages are kept. Others are dropped here rather than passed to the
    // previous handler.
    static void Record(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (QByteArrayView(context.category) == "lexarion.word")
            Moves() << message;
    }
    QtMessageHandler previous_ = nullptr;
};

} // namespace

// Each module that moves the current word says why: a list loaded, the window's step, a progress
// slot (which loads its list first), the must-remember test and the study plan.
TEST_F(SequencerTest, EveryMoveOfTheCurrentWordSaysWhy) {
    QByteArray words;
    for (int i = 1; i <= 100; ++i)
        words += "w" + QByteArray::number(i) + "#x\r\n";
    fixture.folder.Write("Dicts/cet-4.wsl", words);
    Set("ShowAsGroup", "1", "General");
    Set("GroupSize", "10", "General");
    Set("Group", "1", "General");
    // Slot 2 holds the list file, index 14 and word w14 that LoadProgressSlot returns to.
    Set("SaveDictionaryFile2", "cet-4.wsl");
    Set("SaveLoad2", "14");
    Set("SaveLoadWord2", "w14");
    WordMoveLog log;

    app.currentWordIndex = 7;
    ASSERT_TRUE(LoadWordList(app, fixture.folder.File("Dicts/cet-4.wsl")));
    sequencer.PlayNext();
    LoadProgressSlot(app, 2);
    MustRememberTest(app).NextTestWord();
    // A review group of the plan finished at its last word: on to the next group, whose first
    // word the next step shows.
    Set("RunPlan", "1", "General");
    Set("LastPlanGroup", "10", "General");
    OpenPlanForWordWindow(app);
    app.currentWordIndex = 30;
    AdvancePlan(app);

    // The slot logs its own list load from 1 before its move to 14. The plan logs 30 -> 30 because
    // it changes the group, not the index.
    EXPECT_EQ(WordMoveLog::Moves(),
              (QStringList{"list load 7 -> 0", "step 0 -> 1", "list load 1 -> 0", "slot 0 -> 14",
                           "test 14 -> 15", "plan 30 -> 30"}));
    EXPECT_EQ(app.currentWordIndex, 30);
    // Index 30 is the last word of group 3 (21..30), so the plan's step sets Group to 4.
    EXPECT_EQ(Read(app, setting::Group), 4);
}

namespace {

// What can happen to the word window, in the order a test plays it.
enum class Event { Play, Next, Delay, SpeechStart, SpeechEnd, SilentPause, Close };

struct PhaseWalk {
    const char* name;
    const char* enableSpeak;
    const char* delayExplanation;
    std::vector<std::pair<Event, PlaybackPhase>> steps; // each event and the phase after it
};

class PhaseWalkTest : public SequencerTest, public ::testing::WithParamInterface<PhaseWalk> {};

// The phase is the window's one state: after every event it is the one expected, and the timers
// run exactly as it and the mode say (the speech delay in WaitingToSpeak, the word timer while
// playing in every phase but Speaking and Paused).
TEST_P(PhaseWalkTest, EachEventMovesThePhaseAndTheTimersFollowIt) {
    Words(3);
    Set("EnableSpeak", GetParam().enableSpeak);
    Set("DelayExplanation", GetParam().delayExplanation);
    bool speakingStarted = false;
    // Counts steps so a failure names the step after which it happened.
    int at = 0;
    for (const auto& [event, expected] : GetParam().steps) {
        switch (event) {
        case Event::Play:
            sequencer.StartPlay();
            break;
        case Event::Next:
            sequencer.NextWord();
            break;
        case Event::Delay:
            Tick(sequencer.Timer2());
            break;
        case Event::SpeechStart:
            SpeechStartHandler(speakingStarted, &sequencer);
            break;
        case Event::SpeechEnd:
            SpeechEndHandler(speakingStarted, &sequencer);
            break;
        case Event::SilentPause:
            // Waits in real time for the silent reveal, which no event of the test triggers.
            ASSERT_TRUE(QTest::qWaitFor([&] { return sequencer.Explanation().visible; },
                                        SilentRevealPauseMs + 2000));
            break;
        case Event::Close:
            sequencer.Stop();
            break;
        }
        const PlaybackPhase phase = sequencer.Phase();
        EXPECT_EQ(phase, expected) << "after step " << at;
        EXPECT_EQ(sequencer.Timer2().isActive(), phase == PlaybackPhase::WaitingToSpeak)
            << "after step " << at;
        EXPECT_EQ(sequencer.Timer1().isActive(), menu.checked && phase != PlaybackPhase::Speaking &&
                                                     phase != PlaybackPhase::Paused)
            << "after step " << at;
        ++at;
    }
}

using P = PlaybackPhase;
// In PausedStepsBySilentWords, NextWord without play makes the reveal end in Paused, while after
// Play the same reveal ends in WaitingForNext. In ANextWordDuringTheSpeech, the old word's speech
// end leaves the new word waiting for its delay.
INSTANTIATE_TEST_SUITE_P(
    Walks, PhaseWalkTest,
    ::testing::Values(PhaseWalk{"PlaySpokenWords",
                                "1",
                                "0",
                                {{Event::Play, P::WaitingToSpeak},
                                 {Event::Delay, P::WaitingForNext},
                                 {Event::SpeechStart, P::Speaking},
                                 {Event::SpeechEnd, P::WaitingForNext},
                                 {Event::Next, P::WaitingToSpeak},
                                 {Event::Delay, P::WaitingForNext},
                                 {Event::SpeechStart, P::Speaking},
                                 {Event::Play, P::Speaking}, // paused: the word is not cut off
                                 {Event::SpeechEnd, P::Paused}}},
                      PhaseWalk{"PausedStepsBySilentWords",
                                "0",
                                "1",
                                {{Event::Next, P::WaitingToSpeak},
                                 {Event::Delay, P::RevealingSilent},
                                 {Event::SilentPause, P::Paused},
                                 {Event::Play, P::WaitingToSpeak},
                                 {Event::Delay, P::RevealingSilent},
                                 {Event::SilentPause, P::WaitingForNext}}},
                      PhaseWalk{"PausingWhileTheDelayRuns",
                                "1",
                                "0",
                                {{Event::Play, P::WaitingToSpeak},
                                 {Event::Play, P::Paused},
                                 {Event::Play, P::WaitingToSpeak}}},
                      PhaseWalk{"ASpeechEndingAfterTheCloseStartsNothing",
                                "1",
                                "0",
                                {{Event::Play, P::WaitingToSpeak},
                                 {Event::Delay, P::WaitingForNext},
                                 {Event::SpeechStart, P::Speaking},
                                 {Event::Close, P::Paused},
                                 {Event::SpeechEnd, P::Paused}}},
                      PhaseWalk{"ANextWordDuringTheSpeech",
                                "1",
                                "0",
                                {{Event::Play, P::WaitingToSpeak},
                                 {Event::Delay, P::WaitingForNext},
                                 {Event::SpeechStart, P::Speaking},
                                 {Event::Next, P::WaitingToSpeak},
                                 {Event::SpeechEnd, P::WaitingToSpeak},
                                 {Event::Delay, P::WaitingForNext},
                                 {Event::SpeechStart, P::Speaking}}}),
    [](const ::testing::TestParamInfo<PhaseWalk>& info) { return info.param.name; });

} // namespace
