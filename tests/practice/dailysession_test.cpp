// The daily session over a real user folder: a study log, the current list and a small
// dictionary in the shipped format, the memory model listening to the events, the clock
// injected. The queue's order, the kinds of question, the grades the answers give and the lines
// they write at once, the steps coming back after their minutes, and the figures of progress
// and end.

#include "practice/dailyfixture.h"
#include "practice/dailysession.h"

#include <gtest/gtest.h>

using namespace lexarion;
using namespace lexarion::testing;

namespace {

QDateTime Day(int day, int hour, int minute = 0, int second = 0) {
    return QDateTime(QDate(2026, 6, day), QTime(hour, minute, second), Shanghai);
}

class DailySessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFixtureDictionary(f.folder);
        f.folder.Write("Dicts/cet-4.wsl", Gb(";四级\r\napple#n. 苹果#ˈæpl\r\nbread#n. 面包\r\n"
                                             "chair#n. 椅子, 主席\r\nhouse#n. 房子, 住宅\r\n"));
        f.app.SetClock([this] { return now; });
        now = Day(20, 9);
    }

    // The log as it stands, then the user logged in with the current list loaded.
    void LogIn(const std::vector<StudyLogEntry>& entries, int newWordsPerDay = 20) {
        QByteArray log = "# Lexarion study log 1\n";
        for (const StudyLogEntry& entry : entries)
            log += FormatStudyLogLine(entry);
        f.folder.Write("users/Alice/studylog.txt", log);
        Write(f.app, setting::NewWordsPerDay, newWordsPerDay);
        ASSERT_TRUE(LoadWordList(f.app, f.folder.File("Dicts/cet-4.wsl")));
        memory = std::make_unique<StudyMemory>(UserFilePath(f.app, "studylog.txt"),
                                               UserFilePath(f.app, "MyDict.wsl"),
                                               ReadMemorySettings(f.app), now);
        f.app.studyEvents = memory.get();
        files = LoadLookupFiles(f.folder.Path());
        ASSERT_TRUE(files);
        session = std::make_unique<DailySession>(f.app, memory->Model(),
                                                 std::make_shared<QuizWords>(files), 7);
    }

    void TearDown() override { f.app.studyEvents = nullptr; }

    // The log's event lines after the first `skip`, as written (undo lines and the grades they
    // take back too): "Graded WORD RATING" or "Undone WORD".
    QStringList LogLines(int skip = 0) const {
        return GradeLines(f.folder.Read("users/Alice/studylog.txt"), skip);
    }

    // Answers the card on show right (or wrong) after `milliseconds`.
    DailyAnswer AnswerRight(qint64 milliseconds = 5000) {
        const DailyQuestion& q = session->Current()->question;
        return q.Typed() ? session->Answer(q.word, milliseconds)
                         : session->Answer(q.answer, milliseconds);
    }
    DailyAnswer AnswerWrong(qint64 milliseconds = 5000) {
        const DailyQuestion& q = session->Current()->question;
        return q.Typed() ? session->Answer(QStringLiteral("xyz"), milliseconds)
                         : session->Answer((q.answer + 1) % 4, milliseconds);
    }

    UserFixture f;
    QDateTime now;
    std::unique_ptr<StudyMemory> memory;
    std::shared_ptr<const LookupFiles> files;
    std::unique_ptr<DailySession> session;
};

// Due known words first, the least likely to be recalled first; new words of the list go in
// among them in the list's order; a new word is shown, then asked 看词选义, spoken.
TEST_F(DailySessionTest, ReviewsFirstMostAtRiskWithNewWordsInterleaved) {
    LogIn({Event(StudyEventKind::Graded, "table", Day(10, 9), 4),
           Event(StudyEventKind::Graded, "bank", Day(1, 9), 4),
           Event(StudyEventKind::Graded, "river", Day(11, 9), 4)});
    QStringList order;
    for (int i = 0; i < 12; ++i) {
        const std::optional<DailyCard> card = session->Next(now);
        if (!card)
            break;
        order << (card->stage == DailyCard::Stage::Show ? u"show "_qs : u"ask "_qs) +
                     card->entry.word;
        if (card->stage == DailyCard::Stage::Show) {
            EXPECT_TRUE(card->isNew);
            EXPECT_TRUE(card->speak);
            continue;
        }
        AnswerRight();
        now = now.addSecs(10);
    }
    // bank (reviewed first, 19 days ago) before table and river; the new words go in while
    // their share done lags the reviews'; the steps of the new words have not come yet.
    EXPECT_EQ(order,
              (QStringList{u"ask bank"_qs, u"show apple"_qs, u"ask apple"_qs, u"show bread"_qs,
                           u"ask bread"_qs, u"ask table"_qs, u"show chair"_qs, u"ask chair"_qs,
                           u"ask river"_qs, u"show house"_qs, u"ask house"_qs}));
}

// A new word comes back after its learning steps, not before: right at once puts it on the
// ten-minute step, where it is asked 看义选词; wrong puts it back on the one-minute step. A step
// still waiting when the session closes is in the log: after a new log-in the word is due at
// its step.
TEST_F(DailySessionTest, StepsComeBackAfterTheirMinutesAlsoAfterARestart) {
    LogIn({}, 1);
    ASSERT_EQ(session->Next(now)->stage, DailyCard::Stage::Show);
    const std::optional<DailyCard> first = session->Next(now);
    EXPECT_EQ(first->entry.word, u"apple"_qs);
    EXPECT_EQ(first->question.kind, QuestionKind::Meaning);
    EXPECT_TRUE(first->speak);
    EXPECT_EQ(AnswerRight().grade, fsrs::Rating::Good);
    const QDateTime answered = now;

    // The day's one new word is started; nothing else is due.
    now = answered.addSecs(9 * 60 + 59);
    EXPECT_FALSE(session->Next(now));
    EXPECT_FALSE(session->Finished(now));
    EXPECT_EQ(session->NextStepDue(now), answered.addSecs(10 * 60));

    // Closed and opened again: the step is kept.
    session.reset();
    memory.reset();
    f.app.studyEvents = nullptr;
    now = answered.addSecs(10 * 60);
    LogIn(ReadStudyLog(UserFilePath(f.app, "studylog.txt")).entries, 1);
    std::optional<DailyCard> again = session->Next(now);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->entry.word, u"apple"_qs);
    EXPECT_EQ(again->stage, DailyCard::Stage::Ask);
    EXPECT_FALSE(again->isNew);
    EXPECT_EQ(again->question.kind, QuestionKind::Word);
    EXPECT_FALSE(again->speak);

    // Wrong: back on the first step, a minute.
    EXPECT_EQ(AnswerWrong().grade, fsrs::Rating::Again);
    const QDateTime wrong = now;
    now = wrong.addSecs(59);
    EXPECT_FALSE(session->Next(now));
    now = wrong.addSecs(60);
    again = session->Next(now);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->entry.word, u"apple"_qs);
    EXPECT_EQ(again->question.kind, QuestionKind::Meaning);
    AnswerRight();
    now = now.addSecs(10 * 60);
    ASSERT_TRUE(session->Next(now));
    AnswerRight();
    // Known now: due on a later day, and the session is over.
    EXPECT_FALSE(session->Next(now));
    EXPECT_TRUE(session->Finished(now));
    EXPECT_EQ(memory->Model().Find(u"apple")->phase, MemoryPhase::Review);
}

// The grade each way of answering gives, and the lines the log holds right after it: one
// line an answer; a wrong typed try taken back by a right second one, a slip taken back by
// "我认识".
TEST_F(DailySessionTest, GradesFromAnswersAreInTheLogAtOnce) {
    enum Way {
        Fast,
        Slow,
        HintThenRight,
        Wrong,
        WrongThenSlip,
        DontKnow,
        TypedWrongThenRight,
        TypedWrongTwice,
        TypedFast
    };
    const struct {
        Way way;
        bool typed;
        QStringList lines;
        std::optional<fsrs::Rating> grade;
        int right;
        int wrong;
    } cases[] = {
        {Fast, false, {u"Graded apple 4"_qs}, fsrs::Rating::Easy, 1, 0},
        {Slow, false, {u"Graded apple 3"_qs}, fsrs::Rating::Good, 1, 0},
        {HintThenRight, false, {u"Graded apple 2"_qs}, fsrs::Rating::Hard, 1, 0},
        {Wrong, false, {u"Graded apple 1"_qs}, fsrs::Rating::Again, 0, 1},
        {WrongThenSlip,
         false,
         {u"Graded apple 1"_qs, u"Undone apple"_qs, u"Graded apple 3"_qs},
         fsrs::Rating::Good,
         1,
         0},
        {DontKnow, false, {u"Graded apple 1"_qs}, fsrs::Rating::Again, 0, 1},
        {Slow, true, {u"Graded table 3"_qs}, fsrs::Rating::Good, 1, 0},
        {TypedFast, true, {u"Graded table 4"_qs}, fsrs::Rating::Easy, 1, 0},
        {HintThenRight, true, {u"Graded table 2"_qs}, fsrs::Rating::Hard, 1, 0},
        {TypedWrongThenRight,
         true,
         {u"Graded table 1"_qs, u"Undone table"_qs, u"Graded table 2"_qs},
         fsrs::Rating::Hard,
         1,
         0},
        {TypedWrongTwice, true, {u"Graded table 1"_qs}, fsrs::Rating::Again, 0, 1},
        {WrongThenSlip,
         true,
         {u"Graded table 1"_qs, u"Undone table"_qs, u"Graded table 3"_qs},
         fsrs::Rating::Good,
         1,
         0},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(row++);
        session.reset();
        memory.reset();
        f.app.studyEvents = nullptr;
        now = Day(20, 9);
        // "table" is known well (two easy answers far apart): it is asked by typing.
        std::vector<StudyLogEntry> log;
        if (c.typed)
            log = {Event(StudyEventKind::Graded, "table",
                         QDateTime(QDate(2025, 1, 1), QTime(9, 0), Shanghai), 4),
                   Event(StudyEventKind::Graded, "table",
                         QDateTime(QDate(2025, 3, 1), QTime(9, 0), Shanghai), 4)};
        LogIn(log, c.typed ? 0 : 1);
        const int before = int(LogLines().size());
        std::optional<DailyCard> card = session->Next(now);
        ASSERT_TRUE(card);
        if (card->stage == DailyCard::Stage::Show)
            card = session->Next(now);
        ASSERT_EQ(card->question.Typed(), c.typed);
        if (c.typed) {
            ASSERT_GE(memory->Model().Find(u"table")->state.stability, 21.0);
            EXPECT_TRUE(IsTypedKind(card->question.kind));
        }
        const DailyQuestion& q = card->question;
        DailyAnswer answer;
        switch (c.way) {
        case Fast:
            answer = session->Answer(q.answer, FastChoiceMilliseconds);
            break;
        case TypedFast:
            answer = session->Answer(q.word, FastTypingMilliseconds + 5 * FastTypingPerLetter);
            break;
        case Slow:
            answer = AnswerRight(20000);
            break;
        case HintThenRight: {
            const DailyHint hint = session->Hint();
            if (c.typed) {
                EXPECT_EQ(hint.text, u"t____"_qs);
            } else {
                ASSERT_EQ(hint.removedOptions.size(), 2u);
                for (int removed : hint.removedOptions)
                    EXPECT_NE(removed, q.answer);
            }
            answer = AnswerRight(1000);
            break;
        }
        case Wrong:
            answer = AnswerWrong();
            EXPECT_TRUE(answer.showEntry);
            EXPECT_TRUE(session->CanSlip());
            break;
        case WrongThenSlip:
            AnswerWrong();
            EXPECT_TRUE(session->CanSlip());
            EXPECT_EQ(session->Slip(), fsrs::Rating::Good);
            EXPECT_FALSE(session->CanSlip());
            answer = AnswerRight(); // over: the result stands
            break;
        case DontKnow:
            answer = session->DontKnow();
            EXPECT_TRUE(answer.showEntry);
            EXPECT_FALSE(session->CanSlip());
            break;
        case TypedWrongThenRight: {
            const DailyAnswer first = AnswerWrong();
            EXPECT_FALSE(first.finished);
            EXPECT_TRUE(first.canTryAgain);
            EXPECT_FALSE(first.grade);
            answer = AnswerRight();
            break;
        }
        case TypedWrongTwice:
            AnswerWrong();
            answer = AnswerWrong();
            EXPECT_FALSE(answer.canTryAgain);
            EXPECT_TRUE(answer.showEntry);
            break;
        }
        EXPECT_TRUE(answer.finished);
        EXPECT_EQ(answer.grade, c.grade);
        EXPECT_EQ(LogLines(before), c.lines);
        const DailySummary summary = session->Summary(now);
        EXPECT_EQ(summary.right, c.right);
        EXPECT_EQ(summary.wrong, c.wrong);
        // The model has the grade the log now holds.
        EXPECT_EQ(memory->Model().Find(q.word)->reviews, c.typed ? 3 : 1);
    }
}

// Where the learner stands, and the sums at the end.
TEST_F(DailySessionTest, ProgressAndSummary) {
    LogIn({Event(StudyEventKind::Graded, "table", Day(10, 9), 4),
           Event(StudyEventKind::Graded, "bank", Day(1, 9), 4),
           Event(StudyEventKind::Graded, "river", Day(11, 9), 4)},
          2);
    DailyProgress progress = session->Progress(now);
    EXPECT_EQ(progress.newDone, 0);
    EXPECT_EQ(progress.newLimit, 2);
    EXPECT_EQ(progress.reviewsDone, 0);
    EXPECT_EQ(progress.reviewsTotal, 3);
    // Two new words of four cards and three reviews, eight seconds each.
    EXPECT_EQ(progress.minutesLeft, 2);
    EXPECT_EQ(progress.Text(), u"新词 0/2 · 复习 0/3 · 约 2 分钟"_qs);

    const QDateTime start = now;
    session->Next(now); // bank
    now = now.addSecs(5);
    AnswerRight(5000);
    session->Next(now); // apple shown
    session->Next(now); // and asked
    now = now.addSecs(5);
    AnswerWrong(5000);
    progress = session->Progress(now);
    EXPECT_EQ(progress.newDone, 1);
    EXPECT_EQ(progress.newLimit, 2);
    EXPECT_EQ(progress.reviewsDone, 1);
    EXPECT_EQ(progress.reviewsTotal, 3);

    // The new words' steps come within the next quarter of an hour.
    for (int i = 0; i < 30; ++i) {
        now = now.addSecs(30);
        if (!session->Next(now))
            continue;
        now = now.addSecs(5);
        AnswerRight(20000);
    }
    EXPECT_TRUE(session->Finished(now));
    progress = session->Progress(now);
    EXPECT_EQ(progress.Text(), u"新词 2/2 · 复习 3/3 · 约 0 分钟"_qs);
    const DailySummary summary = session->Summary(now);
    EXPECT_EQ(summary.wrong, 1);
    EXPECT_GE(summary.right, 3 + 2 * 2);
    EXPECT_GT(summary.milliseconds, 0);
    EXPECT_LE(summary.milliseconds, start.msecsTo(now));
    EXPECT_EQ(summary.dueTomorrow, memory->Model().DueCount(memory->Model().NextDayStart(now)));
    EXPECT_TRUE(summary.Text().startsWith(
        QStringLiteral("答对 %1 个，答错 1 个，用时 ").arg(summary.right)));
}

// Without a dictionary the current list gives the wrong options; a list too small for them
// has its new words typed (拼写), and a word without an entry anywhere is heard and typed (听写).
// A word left on its step when yesterday's session closed is one of today's reviews, counted
// as the console counts it; a word on a step since today is not.
TEST_F(DailySessionTest, AWordLeftOnAStepYesterdayIsAReviewToday) {
    LogIn({Event(StudyEventKind::Graded, "table", Day(19, 21), 1),
           Event(StudyEventKind::Graded, "bank", Day(1, 9), 4)},
          1);
    ASSERT_NE(memory->Model().Find(u"table"_qs)->phase, MemoryPhase::Review);
    EXPECT_EQ(memory->Model().DueCount(now), 2);
    EXPECT_TRUE(session->Progress(now).Text().startsWith(u"新词 0/1 · 复习 0/2"_qs));

    ASSERT_EQ(session->Next(now)->entry.word, u"table"_qs);
    now = now.addSecs(5);
    AnswerRight();
    EXPECT_TRUE(session->Progress(now).Text().startsWith(u"新词 0/1 · 复习 1/2"_qs));

    // Today's new word (shown, then asked), answered wrong, stays on its step without becoming
    // a review.
    ASSERT_EQ(session->Next(now)->entry.word, u"apple"_qs);
    session->Next(now);
    AnswerWrong();
    EXPECT_TRUE(session->Progress(now).Text().startsWith(u"新词 1/1 · 复习 1/2"_qs));
}

TEST_F(DailySessionTest, TooFewWrongOptionsAskTheWordTyped) {
    f.folder.Write("Dicts/cet-4.wsl", Gb(";四级\r\napple#n. 苹果\r\nbread#n. 面包\r\nxyzzy\r\n"));
    LogIn({Event(StudyEventKind::Graded, "qwerty", Day(1, 9), 1)}, 5);
    session = std::make_unique<DailySession>(f.app, memory->Model(), nullptr, 7);
    std::optional<DailyCard> card = session->Next(now);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->entry.word, u"qwerty"_qs);
    EXPECT_EQ(card->question.kind, QuestionKind::Dictation);
    EXPECT_TRUE(card->question.speak);
    EXPECT_EQ(card->entry.explanation, QString());
    EXPECT_EQ(session->Answer(u"  QWERTY "_qs, 9000).grade, fsrs::Rating::Good);
    card = session->Next(now);
    ASSERT_EQ(card->stage, DailyCard::Stage::Show);
    card = session->Next(now);
    EXPECT_EQ(card->entry.word, u"apple"_qs);
    EXPECT_EQ(card->question.kind, QuestionKind::Spelling);
    EXPECT_EQ(card->question.prompt, u"n. 苹果"_qs);
    EXPECT_TRUE(card->question.Typed());
}

// Without a dictionary (none was loaded) the current list's words are the wrong options.
TEST_F(DailySessionTest, WithoutADictionaryTheListGivesTheOptions) {
    LogIn({}, 1);
    for (const std::shared_ptr<const QuizWords>& none :
         {std::shared_ptr<const QuizWords>(), std::make_shared<const QuizWords>(nullptr)}) {
        session = std::make_unique<DailySession>(f.app, memory->Model(), none, 7);
        session->Next(now);
        const std::optional<DailyCard> card = session->Next(now);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->question.kind, QuestionKind::Meaning);
        EXPECT_EQ(card->question.options[card->question.answer], u"n. 苹果"_qs);
        QStringList options = card->question.options;
        options.sort();
        EXPECT_EQ(options, (QStringList{u"n. 房子, 住宅"_qs, u"n. 椅子, 主席"_qs, u"n. 苹果"_qs,
                                        u"n. 面包"_qs}));
    }
}

} // namespace
