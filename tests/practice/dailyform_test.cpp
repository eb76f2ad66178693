// The window 今日学习 as a real window over a user's folder: the current list, a study log, a
// small dictionary in the shipped format, the memory model listening to the events, the clock
// injected. A session of new words and reviews played to its end by keys and clicks with the
// lines it writes, a wrong pick with its entry spoken and "我认识", "不知道", a typed answer in a
// box that takes no input method, Esc keeping what was answered, and both skins.

#include "core/appstate.h"
#include "core/settings.h"
#include "practice/dailyfixture.h"
#include "practice/ui/dailyform.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/textboxxp.h"
#include "support/inputmethodhints.h"
#include "support/recordingspeech.h"
#include "support/savegrab.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

using namespace lexarion;
using namespace lexarion::testing;

namespace {

QDateTime On(int month, int day, int hour) {
    return At(2026, month, day, hour, 0);
}

} // namespace

class DailyFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void aSessionPlayedToItsEndWritesEachAnswer();
    void aWrongPickShowsAndSpeaksTheEntryAndASlipIsTakenBack();
    void dontKnowAndTheMouse();
    void aTypedAnswerTakesNoInputMethod();
    void escapeEndsKeepingWhatWasAnswered();
    void bothSkins_data();
    void bothSkins();

private:
    void LogIn(const std::vector<StudyLogEntry>& entries, int newWordsPerDay);
    DailyForm* Open();
    void Key(int key);
    // Answers the question on show right (or wrong) by its keys.
    void Answer(bool right);
    bool Asking() const;
    // "Graded WORD RATING" or "Undone WORD" for each line of the log after the first `skip`.
    QStringList LogLines(int skip = 0) const;

    std::unique_ptr<UserFixture> f_;
    std::unique_ptr<StudyMemory> memory_;
    RecordingSpeech speech_;
    QDateTime now_;
    QPointer<DailyForm> form_;
};

void DailyFormTest::init() {
    f_ = std::make_unique<UserFixture>();
    WriteFixtureDictionary(f_->folder);
    f_->folder.Write("Dicts/cet-4.wsl", Gb(";四级\r\napple#n. 苹果#ˈæpl\r\nbread#n. 面包\r\n"
                                           "chair#n. 椅子, 主席\r\nhouse#n. 房子, 住宅\r\n"));
    now_ = On(6, 20, 9);
    f_->app.SetClock([this] { return now_; });
    f_->app.speech = &speech_;
    speech_.calls.clear();
}

void DailyFormTest::cleanup() {
    delete form_;
    f_->app.studyEvents = nullptr;
    f_->app.studyMemory = nullptr;
    memory_.reset();
    f_.reset();
}

void DailyFormTest::LogIn(const std::vector<StudyLogEntry>& entries, int newWordsPerDay) {
    QByteArray log = "# Lexarion study log 1\n";
    for (const StudyLogEntry& entry : entries)
        log += FormatStudyLogLine(entry);
    f_->folder.Write("users/Alice/studylog.txt", log);
    Write(f_->app, setting::NewWordsPerDay, newWordsPerDay);
    QVERIFY(LoadWordList(f_->app, f_->folder.File("Dicts/cet-4.wsl")));
    memory_ = std::make_unique<StudyMemory>(UserFilePath(f_->app, "studylog.txt"),
                                            UserFilePath(f_->app, "MyDict.wsl"),
                                            ReadMemorySettings(f_->app), now_);
    f_->app.studyEvents = memory_.get();
    f_->app.studyMemory = memory_.get();
}

DailyForm* DailyFormTest::Open() {
    ShowDailyForm(f_->app, nullptr, nullptr, form_,
                  std::make_shared<QuizWords>(LoadLookupFiles(f_->folder.Path())));
    if (form_) [[maybe_unused]]
        const bool exposed = QTest::qWaitForWindowExposed(form_.data());
    return form_;
}

void DailyFormTest::Key(int key) {
    now_ = now_.addSecs(5);
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target && target->window() == form_ ? target : form_.data(), Qt::Key(key));
}

bool DailyFormTest::Asking() const {
    return form_->Session().Current() &&
           form_->Session().Current()->stage == DailyCard::Stage::Ask &&
           form_->NextButton()->isHidden();
}

void DailyFormTest::Answer(bool right) {
    const DailyQuestion& q = form_->Session().Current()->question;
    if (q.Typed()) {
        QTest::keyClicks(form_->AnswerBox()->ControlXP(), right ? q.word : u"xyz"_qs);
        Key(Qt::Key_Return);
        if (!right && form_->NextButton()->isHidden()) { // a second try, wrong again
            QTest::keyClicks(form_->AnswerBox()->ControlXP(), u"xyz"_qs);
            Key(Qt::Key_Return);
        }
        return;
    }
    Key(Qt::Key_1 + (right ? q.answer : (q.answer + 1) % 4));
}

QStringList DailyFormTest::LogLines(int skip) const {
    QStringList lines;
    const QList<QByteArray> raw = f_->folder.Read("users/Alice/studylog.txt").split('\n');
    for (qsizetype i = 1 + skip; i < raw.size(); ++i) {
        if (raw[i].isEmpty())
            continue;
        const std::optional<StudyLogEntry> e = ParseStudyLogLine(raw[i]);
        if (!e)
            lines << u"damaged"_qs;
        else if (e->kind == StudyEventKind::Undone)
            lines << u"Undone "_qs + e->word;
        else if (e->kind == StudyEventKind::Graded)
            lines << QStringLiteral("Graded %1 %2").arg(e->word).arg(e->rating);
    }
    return lines;
}

// Two reviews due and two new words a day: the new words are shown (spoken) and asked, then
// come back after their steps while the window waits; every answer is a line at once, and the
// end sums the session and offers 学习统计.
void DailyFormTest::aSessionPlayedToItsEndWritesEachAnswer() {
    LogIn({Event(StudyEventKind::Graded, "table", On(6, 10, 9), 4),
           Event(StudyEventKind::Graded, "river", On(6, 11, 9), 4)},
          2);
    QVERIFY(Open());
    QCOMPARE(form_->windowTitle(), QStringLiteral("今日学习"));
    QCOMPARE(form_->ProgressLabel()->text(), form_->Session().Progress(now_).Text());
    QVERIFY(form_->ProgressLabel()->text().startsWith(QStringLiteral("新词 0/2 · 复习 0/2")));
    QStringList shown;
    int answers = 0;
    for (int step = 0; step < 80 && !form_->StatsButton()->isVisible(); ++step) {
        if (form_->StepTimer()->isActive()) {
            // Waiting on a step: the window asks the word when its step comes.
            QVERIFY(form_->PromptLabel()->text().contains(QStringLiteral("后还有单词要学习")));
            now_ = *form_->Session().NextStepDue(now_);
            form_->StepCame();
            continue;
        }
        const DailyCard& card = *form_->Session().Current();
        if (card.stage == DailyCard::Stage::Show) {
            QCOMPARE(form_->KindLabel()->text(), QStringLiteral("新词"));
            QCOMPARE(form_->PromptLabel()->text(), card.entry.word);
            QCOMPARE(form_->EntryLabel()->text(), card.entry.explanation);
            QCOMPARE(speech_.calls.last(), u"Speak "_qs + card.entry.word);
            shown << card.entry.word;
            Key(Qt::Key_Return);
            continue;
        }
        QVERIFY(Asking());
        QCOMPARE(form_->KindLabel()->text(), QuestionKindName(card.question.kind));
        Answer(true);
        ++answers;
        QCOMPARE(form_->ResultLabel()->text(), QStringLiteral("答对了！"));
        QCOMPARE(LogLines().size(), answers + 2);
        Key(Qt::Key_Return);
    }
    QVERIFY(form_->StatsButton()->isVisible());
    QCOMPARE(shown, (QStringList{u"apple"_qs, u"bread"_qs}));
    QCOMPARE(form_->PromptLabel()->text(), QStringLiteral("今天的学习完成了！"));
    QCOMPARE(form_->EntryLabel()->text(), form_->Session().Summary(now_).Text());
    QVERIFY(form_->EntryLabel()->text().contains(QStringLiteral("答对 %1 个").arg(answers)));
    // Each new word twice (asked, and again at its ten-minute step: 良好 on the first step moves
    // it to the second), each review once.
    QCOMPARE(answers, 6);
    const QStringList lines = LogLines(2);
    QCOMPARE(lines.count(u"Graded apple 3"_qs), 2);
    QCOMPARE(lines.count(u"Graded bread 3"_qs), 2);
    QVERIFY(lines.contains(u"Graded table 3"_qs) || lines.contains(u"Graded table 4"_qs));
    QVERIFY(lines.contains(u"Graded river 3"_qs) || lines.contains(u"Graded river 4"_qs));
    QVERIFY(form_->ProgressLabel()->text().startsWith(QStringLiteral("新词 2/2 · 复习 2/2")));
    QSignalSpy asked(form_.data(), &DailyForm::StatisticsRequested);
    form_->StatsButton()->Click();
    QCOMPARE(asked.size(), 1);
}

// A wrong pick marks the pick and the right option, shows the word's entry and speaks it;
// "我认识" takes the 忘记 back and grades 良好; Enter goes on.
void DailyFormTest::aWrongPickShowsAndSpeaksTheEntryAndASlipIsTakenBack() {
    LogIn({Event(StudyEventKind::Graded, "table", On(6, 10, 9), 4)}, 0);
    QVERIFY(Open());
    QVERIFY(Asking());
    const DailyQuestion q = form_->Session().Current()->question;
    QCOMPARE(q.word, u"table"_qs);
    speech_.calls.clear();
    Answer(false);
    QVERIFY(form_->ResultLabel()->text().startsWith(QStringLiteral("答错了。")));
    QVERIFY(form_->ResultLabel()->text().contains(u"table"_qs));
    QCOMPARE(form_->EntryLabel()->text(), QStringLiteral("n. 桌子, 表格"));
    QCOMPARE(speech_.calls.filter(u"Speak"_qs), QStringList{u"Speak table"_qs});
    if (!q.Typed())
        QVERIFY(form_->Option(q.answer)->grab().toImage() !=
                form_->Option((q.answer + 1) % 4)->grab().toImage());
    QCOMPARE(LogLines(1), QStringList{u"Graded table 1"_qs});
    QVERIFY(form_->SlipButton()->isVisible());
    form_->SlipButton()->Click();
    QCOMPARE(LogLines(1),
             (QStringList{u"Graded table 1"_qs, u"Undone table"_qs, u"Graded table 3"_qs}));
    QVERIFY(!form_->SlipButton()->isVisible());
    // 1 to 4 do nothing once the question is over.
    Key(Qt::Key_2);
    QCOMPARE(LogLines(1).size(), 3);
    Key(Qt::Key_Return);
    QVERIFY(form_->StatsButton()->isVisible());
}

// "不知道" is 忘记 with the entry shown and spoken; an option clicked with the mouse answers.
void DailyFormTest::dontKnowAndTheMouse() {
    LogIn({Event(StudyEventKind::Graded, "table", On(6, 10, 9), 4),
           Event(StudyEventKind::Graded, "river", On(6, 11, 9), 4)},
          0);
    QVERIFY(Open());
    const QString first = form_->Session().Current()->entry.word;
    speech_.calls.clear();
    form_->DontKnowButton()->Click();
    QVERIFY(form_->ResultLabel()->text().startsWith(QStringLiteral("答错了。")));
    QCOMPARE(speech_.calls.filter(u"Speak"_qs), QStringList{u"Speak "_qs + first});
    QVERIFY(!form_->SlipButton()->isVisible());
    form_->NextButton()->Click();
    QVERIFY(Asking());
    const DailyQuestion q = form_->Session().Current()->question;
    QVERIFY(!q.Typed());
    now_ = now_.addSecs(10);
    QTest::mouseClick(form_->Option(q.answer), Qt::LeftButton);
    QCOMPARE(form_->ResultLabel()->text(), QStringLiteral("答对了！"));
    QCOMPARE(LogLines(2), (QStringList{QStringLiteral("Graded %1 1").arg(first),
                                       QStringLiteral("Graded %1 3").arg(q.word)}));
}

// A well-known word is typed: the box has the keys, takes no input method, and Enter in it
// answers without going past the answer; a first wrong try may be tried again.
void DailyFormTest::aTypedAnswerTakesNoInputMethod() {
    LogIn({Event(StudyEventKind::Graded, "house", On(1, 1, 9), 4),
           Event(StudyEventKind::Graded, "house", On(1, 20, 9), 3)},
          0);
    QVERIFY(Open());
    QVERIFY(Asking());
    QVERIFY(form_->Session().Current()->question.Typed());
    QVERIFY(form_->AnswerBox()->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), form_->AnswerBox()->ControlXP());
    QVERIFY(!FocusedAcceptsInputMethod());
    QTest::keyClicks(QApplication::focusWidget(), u"hous"_qs);
    Key(Qt::Key_Return);
    QCOMPARE(form_->ResultLabel()->text(), QStringLiteral("不对，再试一次。"));
    QVERIFY(form_->NextButton()->isHidden());
    QTest::keyClicks(QApplication::focusWidget(), u"house"_qs);
    Key(Qt::Key_Return);
    QCOMPARE(form_->ResultLabel()->text(), QStringLiteral("答对了！"));
    QVERIFY(form_->NextButton()->isVisible());
    QCOMPARE(LogLines(2),
             (QStringList{u"Graded house 1"_qs, u"Undone house"_qs, u"Graded house 2"_qs}));
    Key(Qt::Key_Return);
    QVERIFY(form_->StatsButton()->isVisible());
}

// Esc ends the session at once; what was answered is in the log and the model, and the words
// on their steps are due at their steps after a new log-in.
void DailyFormTest::escapeEndsKeepingWhatWasAnswered() {
    LogIn({}, 3);
    QVERIFY(Open());
    Key(Qt::Key_Return); // apple, shown
    Answer(true);
    const QDateTime answered = now_;
    QCOMPARE(LogLines(), QStringList{u"Graded apple 3"_qs});
    Key(Qt::Key_Return); // the next new word shown
    Key(Qt::Key_Escape);
    QTRY_VERIFY(!form_);
    f_->app.studyEvents = nullptr;
    f_->app.studyMemory = nullptr;
    memory_ = std::make_unique<StudyMemory>(UserFilePath(f_->app, "studylog.txt"),
                                            UserFilePath(f_->app, "MyDict.wsl"),
                                            ReadMemorySettings(f_->app), now_);
    f_->app.studyEvents = memory_.get();
    f_->app.studyMemory = memory_.get();
    const WordMemory* apple = memory_->Model().Find(u"apple");
    QVERIFY(apple && apple->reviewed);
    QCOMPARE(apple->phase, MemoryPhase::Learning);
    QCOMPARE(apple->dueUtc, answered.addSecs(600).toMSecsSinceEpoch());
    QCOMPARE(memory_->Model().DueCount(answered.addSecs(599)), 0);
    QCOMPARE(memory_->Model().DueCount(answered.addSecs(600)), 1);
}

void DailyFormTest::bothSkins_data() {
    QTest::addColumn<QString>("skin");
    QTest::newRow("WindowsXP") << u"WindowsXP"_qs;
    QTest::newRow("Jade") << u"Jade"_qs;
}

// The window in each skin, a question of four options with a wrong pick: every control inside
// the frame, none over another that is shown.
void DailyFormTest::bothSkins() {
    QFETCH(QString, skin);
    f_->folder.CopySkins(QStringLiteral(LEXARION_SKIN_SOURCE_DIR));
    Write(f_->app, setting::SkinFolder, skin);
    LogIn({Event(StudyEventKind::Graded, "table", On(6, 10, 9), 4)}, 1);
    QVERIFY(Open());
    Answer(false);
    const QWidget* group = form_->Option(0)->parentWidget();
    QList<QWidget*> shown;
    for (QWidget* child : group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            shown << child;
    for (QWidget* child : shown) {
        QVERIFY2(group->rect().contains(child->geometry()), qPrintable(child->objectName()));
        for (QWidget* other : shown)
            QVERIFY2(other == child || !other->geometry().intersects(child->geometry()),
                     qPrintable(child->objectName() + u' ' + other->objectName()));
    }
    SaveGrab(form_.data(), QStringLiteral("daily-%1.png").arg(skin));
}

QTEST_MAIN(DailyFormTest)
#include "dailyform_test.moc"
