// The review window as a real window over a user's study log: the order of the words, speech,
// the explanation on Space from wherever the word's entry is, the grades by key and button with
// their results, the learning steps, Ctrl+Z, the end with when the next words come, and the
// lines the log holds at once; both skins.

#include "core/appstate.h"
#include "core/settings.h"
#include "memory/studymemory.h"
#include "memory/ui/statsform.h"
#include "practice/ui/reviewform.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/formxp.h"
#include "skin/ui/textboxxp.h"
#include "skin/ui/windowhooks.h"
#include "support/recordingspeech.h"
#include "support/savegrab.h"
#include "support/studyentries.h"
#include "support/userfixture.h"
#include "tools/lookupfixture.h"
#include "tools/ui/findwordform.h"
#include "tools/ui/lookuppopup.h"
#include "wordlist/mydict.h"

#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTimeZone>
#include <QtTest>
#include <memory>

using namespace lexarion;
using lexarion::testing::Gb;
using lexarion::testing::RecordingSpeech;
using lexarion::testing::SaveGrab;
using lexarion::testing::UserFixture;

namespace {

const QTimeZone Shanghai("Asia/Shanghai");

QDateTime At(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, 6, day), QTime(hour, minute), Shanghai);
}

QByteArray Line(const char* word, int rating, const QDateTime& time,
                StudyEventKind kind = StudyEventKind::Graded) {
    StudyLogEntry entry;
    entry.kind = kind;
    entry.word = QString::fromUtf8(word);
    entry.list = QStringLiteral("cet-4.wsl");
    entry.rating = rating;
    entry.answerMilliseconds = 1000;
    entry.utcMilliseconds = time.toMSecsSinceEpoch();
    entry.offsetSeconds = time.offsetFromUtc();
    return FormatStudyLogLine(entry);
}

} // namespace

class ReviewFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showsTheMostAtRiskWordFirstAndSpeaksIt();
    void gradesByKeyWithUndoAndRelearning();
    void buttonsGradeToo();
    void nothingDueSaysSoAndAStepComesWhileOpen();
    void cardsShowTheEntryWhereverItIs();
    void sentencesShowWithTheAnswer();
    void twoGradesWithOneResultSayWhy();
    void theGradeButtonsFollowTheStepsSet();
    void bothSkins_data();
    void bothSkins();

private:
    ReviewForm* Open();
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    QStringList Intervals() const;
    // The log's lines after the three seeded ones: "Graded WORD RATING" or "Undone WORD".
    QStringList LinesAfterSeed() const;
    void ReopenMemory();

    std::unique_ptr<UserFixture> f_;
    std::unique_ptr<StudyMemory> memory_;
    RecordingSpeech speech_;
    QDateTime now_;
    QPointer<ReviewForm> form_;
};

void ReviewFormTest::init() {
    f_ = std::make_unique<UserFixture>();
    f_->folder.Write("Dicts/cet-4.wsl", Gb(";四级\r\nabandon#放弃#ə'bændən\r\nability#能力\r\n"
                                           "able#能够的\r\n"));
    f_->folder.Write("users/Alice/MyDict.wsl", Gb(";生词本\r\nabsorb#吸收#əb'sɔːb\r\n"));
    QByteArray log = "# Lexarion study log 1\n";
    log += Line("abandon", 3, At(1, 9));
    log += Line("ability", 1, At(1, 9, 5));
    log += Line("able", 4, At(1, 9, 10));
    f_->folder.Write("users/Alice/studylog.txt", log);
    now_ = At(5, 10);
    f_->app.SetClock([this] { return now_; });
    f_->app.speech = &speech_;
    speech_.calls.clear();
    memory_ = std::make_unique<StudyMemory>(UserFilePath(f_->app, "studylog.txt"),
                                            UserFilePath(f_->app, "MyDict.wsl"),
                                            ReadMemorySettings(f_->app), now_);
    f_->app.studyEvents = memory_.get();
    f_->app.studyMemory = memory_.get();
}

void ReviewFormTest::cleanup() {
    delete form_;
    f_->app.studyEvents = nullptr;
    f_->app.studyMemory = nullptr;
    memory_.reset();
    f_.reset();
}

ReviewForm* ReviewFormTest::Open() {
    ShowReviewForm(f_->app, nullptr, nullptr, form_);
    if (form_) [[maybe_unused]]
        const bool exposed = QTest::qWaitForWindowExposed(form_.data());
    return form_;
}

void ReviewFormTest::Press(int key, Qt::KeyboardModifiers modifiers) {
    now_ = now_.addSecs(4);
    QTest::keyClick(form_.data(), Qt::Key(key), modifiers);
}

QStringList ReviewFormTest::Intervals() const {
    QStringList texts;
    for (int rating = 1; rating <= 4; ++rating)
        texts << form_->IntervalLabel(rating)->text();
    return texts;
}

QStringList ReviewFormTest::LinesAfterSeed() const {
    return lexarion::testing::GradeLines(f_->folder.Read("users/Alice/studylog.txt"), 3);
}

void ReviewFormTest::ReopenMemory() {
    f_->app.studyEvents = nullptr;
    f_->app.studyMemory = nullptr;
    memory_ = std::make_unique<StudyMemory>(UserFilePath(f_->app, "studylog.txt"),
                                            UserFilePath(f_->app, "MyDict.wsl"),
                                            ReadMemorySettings(f_->app), now_);
    f_->app.studyEvents = memory_.get();
    f_->app.studyMemory = memory_.get();
}

void ReviewFormTest::showsTheMostAtRiskWordFirstAndSpeaksIt() {
    ReviewForm* form = Open();
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), u"复习"_qs);
    QCOMPARE(static_cast<QLabel*>(form->findChild<FormXP*>()->Piece(FramePiece::Title))->text(),
             u"复习"_qs);
    // "ability" was forgotten on day 1, its one-minute step long past; "abandon" waits on its
    // ten-minute step since then.
    QCOMPARE(form->WordLabel()->text(), u"ability"_qs);
    QCOMPARE(speech_.calls.last(), u"Speak ability"_qs);
    QCOMPARE(form->ExplanationLabel()->text(), u"按空格键显示解释"_qs);
    QCOMPARE(form->ProgressLabel()->text(), u"已复习 0 个，还剩 3 个"_qs);
    QStringList captions;
    for (int rating = 1; rating <= 4; ++rating)
        captions << form->GradeButton(rating)->Caption();
    QCOMPARE(captions, (QStringList{u"1 忘记"_qs, u"2 困难"_qs, u"3 良好"_qs, u"4 简单"_qs}));

    // Each button says what the model makes of that grade now: a word on its first learning
    // step comes back after a minute, between the steps, after the next step, or on days.
    QStringList expected;
    for (const MemoryModel::Outcome& outcome :
         memory_->Model().Outcomes(*memory_->Model().Find(u"ability"), now_))
        expected << OutcomeText(outcome);
    QCOMPARE(Intervals(), expected);
    QCOMPARE(Intervals().mid(0, 3), (QStringList{u"1分钟"_qs, u"6分钟"_qs, u"10分钟"_qs}));
    const QStringList intervals = Intervals();
    QCOMPARE(QSet<QString>(intervals.begin(), intervals.end()).size(), 4);
    QCOMPARE(form->NoteLabel()->text(), QString());

    Press(Qt::Key_Space);
    QCOMPARE(form->ExplanationLabel()->text(), u"能力"_qs);
    Press(Qt::Key_3);
    QCOMPARE(form->WordLabel()->text(), u"abandon"_qs);
    QCOMPARE(form->PronounceLabel()->text(), u"ə'bændən"_qs);
    QCOMPARE(speech_.calls.last(), u"Speak abandon"_qs);
    QCOMPARE(form->ExplanationLabel()->text(), u"按空格键显示解释"_qs);
}

// Every grade is in the log the moment it is given; Ctrl+Z writes an undo after it and every
// count follows; words graded Again or Hard come back at their step, shown by the window left
// open; the end says when the next come.
void ReviewFormTest::gradesByKeyWithUndoAndRelearning() {
    ReviewForm* form = Open();
    QVERIFY(form);
    QString due;
    memory_->AddListener([&] { due = DueText(memory_->Model(), now_); });
    Press(Qt::Key_3); // ability: Good, back in 10 minutes
    QCOMPARE(LinesAfterSeed(), QStringList{u"Graded ability 3"_qs});
    Press(Qt::Key_1); // abandon: Again, back in a minute
    QCOMPARE(LinesAfterSeed().size(), 2);
    QCOMPARE(form->WordLabel()->text(), u"absorb"_qs); // the new word of the book
    QCOMPARE(Intervals(), (QStringList{u"1分钟"_qs, u"6分钟"_qs, u"10分钟"_qs, u"8天"_qs}));
    QCOMPARE(due, u"今日待复习 1 个单词，1分钟后还有 1 个"_qs);
    Press(Qt::Key_2); // absorb: Hard ...
    QCOMPARE(form->WordLabel()->text(), u"这一轮复习完了"_qs);
    QCOMPARE(due, u"今日待复习 0 个单词，1分钟后还有 1 个"_qs);
    Press(Qt::Key_Z, Qt::ControlModifier); // ... taken back
    QCOMPARE(form->WordLabel()->text(), u"absorb"_qs);
    QCOMPARE(form->ExplanationLabel()->text(), u"吸收"_qs);
    QCOMPARE(form->ProgressLabel()->text(), u"已复习 2 个，还剩 1 个"_qs);
    QCOMPARE(due, u"今日待复习 1 个单词，1分钟后还有 1 个"_qs);
    QCOMPARE(memory_->Model().Find(u"absorb")->reviewed, false);
    QCOMPARE(LinesAfterSeed(), (QStringList{u"Graded ability 3"_qs, u"Graded abandon 1"_qs,
                                            u"Graded absorb 2"_qs, u"Undone absorb"_qs}));
    Press(Qt::Key_Z, Qt::ControlModifier); // only the last grade can be taken back
    QCOMPARE(form->WordLabel()->text(), u"absorb"_qs);
    QCOMPARE(LinesAfterSeed().size(), 4);
    Press(Qt::Key_4); // absorb: Easy, known
    QVERIFY(form->Session().Finished());
    QCOMPARE(form->WordLabel()->text(), u"这一轮复习完了"_qs);
    QCOMPARE(form->ExplanationLabel()->text(),
             u"本次复习了 3 个单词，用时 0 分 24 秒。\n1分钟后还有 1 个。"_qs);
    QVERIFY(!form->GradeButton(1)->isVisible());
    QVERIFY(form->StatsButton()->isVisible());
    // The window waits for abandon's step, a minute after its grade.
    QVERIFY(form->StepTimer()->isActive());
    QVERIFY(std::abs(form->StepTimer()->interval() - 44'500) <= 1000);
    SaveGrab(form, u"review-round-done.png"_qs);
    now_ = now_.addSecs(45);
    form->StepCame();
    QCOMPARE(form->WordLabel()->text(), u"abandon"_qs);
    QCOMPARE(speech_.calls.last(), u"Speak abandon"_qs);
    // Forgotten today, it is known for a day at most.
    QCOMPARE(Intervals(), (QStringList{u"1分钟"_qs, u"6分钟"_qs, u"10分钟"_qs, u"1天"_qs}));
    Press(Qt::Key_3); // abandon: Good, on its ten-minute step
    QCOMPARE(form->ExplanationLabel()->text(),
             u"本次复习了 3 个单词，用时 1 分 13 秒。\n9分钟后还有 1 个。"_qs);

    QTest::mouseClick(form->StatsButton(), Qt::LeftButton);
    QPointer<StatsForm> stats = form->findChild<StatsForm*>();
    QVERIFY(!stats);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* opened = qobject_cast<StatsForm*>(window))
            stats = opened;
    QVERIFY(stats);
    // Every grade counts at once, the one taken back not.
    QCOMPARE(stats->Stats().todayFigures.reviews, 4);
    delete stats;
    QSignalSpy asked(form, &ReviewForm::StatisticsRequested);
    QTest::mouseClick(form->StatsButton(), Qt::LeftButton);
    QCOMPARE(asked.count(), 1);

    form->close();
    QCOMPARE(LinesAfterSeed(),
             (QStringList{u"Graded ability 3"_qs, u"Graded abandon 1"_qs, u"Graded absorb 2"_qs,
                          u"Undone absorb"_qs, u"Graded absorb 4"_qs, u"Graded abandon 3"_qs}));
    const StudyLogContents log = ReadStudyLog(memory_->LogPath());
    QCOMPARE(log.skippedLines, 0);
    QCOMPARE(log.entries.size(), size_t(7));
    QCOMPARE(log.entries[5].answerMilliseconds, 16000); // absorb, shown again at the undo

    // After a restart the words on their steps are due when their steps end, as before it.
    const qint64 abilityDue = memory_->Model().Find(u"ability")->dueUtc;
    ReopenMemory();
    QCOMPARE(memory_->Model().Find(u"ability")->dueUtc, abilityDue);
    QCOMPARE(memory_->Model().DueCount(now_), 0);
    QCOMPARE(memory_->Model().DueCount(QDateTime::fromMSecsSinceEpoch(abilityDue, Shanghai)), 1);
    QCOMPARE(memory_->Model().NewWordsLeftToday(now_), 0);
}

void ReviewFormTest::buttonsGradeToo() {
    ReviewForm* form = Open();
    QVERIFY(form);
    QTest::mouseClick(form->GradeButton(4), Qt::LeftButton);
    QCOMPARE(form->WordLabel()->text(), u"abandon"_qs);
    QTest::mouseClick(form->GradeButton(2), Qt::LeftButton);
    form->close();
    const StudyLogContents log = ReadStudyLog(memory_->LogPath());
    QCOMPARE(log.entries.size(), size_t(5));
    QCOMPARE(log.entries[3].rating, 4);
    QCOMPARE(log.entries[4].rating, 2);
}

// Nothing due now: the window says so and when the next word comes, grades nothing, and shows
// the word when its step comes while it is open.
void ReviewFormTest::nothingDueSaysSoAndAStepComesWhileOpen() {
    now_ = At(1, 12);
    QByteArray log = "# Lexarion study log 1\n";
    log += Line("able", 4, At(1, 9, 10));
    log += Line("ability", 1, now_.addSecs(-30)); // back in 30 seconds
    f_->folder.Write("users/Alice/studylog.txt", log);
    f_->folder.Write("users/Alice/MyDict.wsl", Gb(";生词本\r\n"));
    ReopenMemory();
    ReviewForm* form = Open();
    QVERIFY(form);
    QCOMPARE(form->WordLabel()->text(), u"现在没有要复习的单词了。"_qs);
    QCOMPARE(form->ExplanationLabel()->text(), u"1分钟后还有 1 个。"_qs);
    Press(Qt::Key_3);
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ReadStudyLog(memory_->LogPath()).entries.size(), size_t(2));
    QVERIFY(form->StepTimer()->isActive());
    now_ = now_.addSecs(30);
    form->StepCame();
    QCOMPARE(form->WordLabel()->text(), u"ability"_qs);
    Press(Qt::Key_3);
    QCOMPARE(form->WordLabel()->text(), u"这一轮复习完了"_qs);
    QCOMPARE(form->ExplanationLabel()->text(),
             u"本次复习了 1 个单词，用时 0 分 42 秒。\n10分钟后还有 1 个。"_qs);
}

// Words of the new-word book show their entry whichever way they went in: from the lookup
// window, from the selection pop-up, written into the book by hand; a word of a list the list's
// entry; a word only the dictionary holds the dictionary's; a word none holds says so.
void ReviewFormTest::cardsShowTheEntryWhereverItIs() {
    testing::WriteSmallLookupFiles(f_->folder);
    QByteArray log = "# Lexarion study log 1\n";
    // In the book once, graded, then taken out of the book file by hand: only the dictionary
    // still has it.
    log += Line("apple", 4, At(1, 9), StudyEventKind::AddedToBook);
    log += Line("apple", 4, At(1, 9, 1));
    log += Line("vanished", 4, At(1, 9, 2));
    f_->folder.Write("users/Alice/studylog.txt", log);
    f_->folder.Write("users/Alice/MyDict.wsl",
                     Gb(";生词本\r\nabsorb#吸收#əb'sɔːb\r\nhandmade#手工的#'hændmeid\r\n"));
    ReopenMemory();
    LookupFilesCache cache;
    WindowHooks hooks;
    {
        FindWordForm lookup(f_->app, &hooks);
        QVERIFY(lookup.Load());
        QTest::keyClicks(lookup.KeyWordText()->ControlXP(), QStringLiteral("zoo"));
        QTest::mouseClick(lookup.AddToMyDictButton(), Qt::LeftButton);
        LookupPopup popup(f_->app, &hooks, &cache);
        QVERIFY(popup.ShowFor(u"Computer"_qs, QPoint(100, 100)));
        QTest::mouseClick(popup.AddToMyDictButton(), Qt::LeftButton);
    }
    QVERIFY(f_->folder.Read("users/Alice/MyDict.wsl").contains("zoo"));
    QVERIFY(f_->folder.Read("users/Alice/MyDict.wsl").contains("Computer"));
    QCOMPARE(memory_->Model().Find(u"zoo")->list, QString());
    now_ = At(20, 10);
    ReopenMemory();
    form_ = new ReviewForm(f_->app, memory_->Model(), nullptr, nullptr, [&](const QString& word) {
        return cache.EntryLine(f_->folder.Path(), word);
    });
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(form_.data()));
    QStringList cards;
    while (!form_->Session().Finished()) {
        Press(Qt::Key_Space);
        cards << form_->WordLabel()->text() + u'|' + form_->PronounceLabel()->text() + u'|' +
                     form_->ExplanationLabel()->text();
        Press(Qt::Key_4);
    }
    cards.sort();
    QCOMPARE(cards, (QStringList{u"Computer|/kəmˈpjuːtə/|n. 电脑"_qs, u"absorb|əb'sɔːb|吸收"_qs,
                                 u"apple|/ˈæpl/|n. 苹果"_qs, u"handmade|'hændmeid|手工的"_qs,
                                 u"vanished||词库、生词本和词典里都没有这个单词的解释。"_qs,
                                 u"zoo|/zuː/|n. 动物园"_qs}));
}

// Once the answer shows, the card shows the word's first example sentences, the word in bold.
void ReviewFormTest::sentencesShowWithTheAnswer() {
    testing::WriteSmallLookupFilesWithContext(f_->folder);
    LookupFilesCache cache;
    form_ = new ReviewForm(
        f_->app, memory_->Model(), nullptr, nullptr,
        [&](const QString& word) { return cache.EntryLine(f_->folder.Path(), word); },
        [&](const QString& word) { return cache.Sentences(f_->folder.Path(), word); });
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.data()));
    QStringList cards;
    while (!form_->Session().Finished()) {
        const QString before = form_->ExampleLabel()->text();
        Press(Qt::Key_Space);
        cards << form_->WordLabel()->text() + u'|' + before + u'|' + form_->ExampleLabel()->text();
        if (form_->WordLabel()->text() == u"abandon")
            SaveGrab(form_, u"review-sentences.png"_qs);
        Press(Qt::Key_4);
    }
    cards.sort();
    QCOMPARE(cards,
             (QStringList{u"abandon||We <b>abandoned</b> the old car.<br><b>Abandon</b> ship!"_qs,
                          u"ability||"_qs, u"absorb||"_qs}));
    QVERIFY(form_->ExampleLabel()->text().isEmpty());
}

// Without learning steps a new word's "忘记" gives what "困难" gives: the window says why
// under the explanation.
void ReviewFormTest::twoGradesWithOneResultSayWhy() {
    MemorySettings settings = ReadMemorySettings(f_->app);
    settings.learningStepMinutes.clear();
    settings.relearningStepMinutes.clear();
    f_->app.studyEvents = nullptr;
    f_->app.studyMemory = nullptr;
    memory_ = std::make_unique<StudyMemory>(UserFilePath(f_->app, "studylog.txt"),
                                            UserFilePath(f_->app, "MyDict.wsl"), settings, now_);
    f_->app.studyEvents = memory_.get();
    f_->app.studyMemory = memory_.get();
    ReviewForm* form = Open();
    QVERIFY(form);
    QCOMPARE(form->WordLabel()->text(), u"ability"_qs);
    QCOMPARE(form->NoteLabel()->text(), QString());
    Press(Qt::Key_3);
    Press(Qt::Key_3);
    QCOMPARE(form->WordLabel()->text(), u"absorb"_qs);
    QCOMPARE(Intervals(), (QStringList{u"1天"_qs, u"1天"_qs, u"2天"_qs, u"8天"_qs}));
    QCOMPARE(form->NoteLabel()->text(), u"忘记和困难都是1天后：新词先从短间隔开始。"_qs);
    SaveGrab(form, u"review-same-result.png"_qs);
}

// "学习步长" set on the 复习 page reaches the grade buttons of a new word and of a known word
// (its 忘记) through the settings file and a new log-in.
void ReviewFormTest::theGradeButtonsFollowTheStepsSet() {
    Write(f_->app, setting::LearningSteps, u"2 15"_qs);
    Write(f_->app, setting::RelearningSteps, u"30"_qs);
    ReopenMemory();
    ReviewForm* form = Open();
    QVERIFY(form);
    QCOMPARE(form->WordLabel()->text(), u"ability"_qs);
    QCOMPARE(Intervals().mid(0, 3), (QStringList{u"2分钟"_qs, u"9分钟"_qs, u"15分钟"_qs}));
    // Each word made known: 40 days on, the first due is a known word.
    Press(Qt::Key_4);
    QCOMPARE(form->WordLabel()->text(), u"abandon"_qs);
    Press(Qt::Key_4);
    QCOMPARE(form->WordLabel()->text(), u"absorb"_qs);
    Press(Qt::Key_4);
    now_ = now_.addDays(40);
    form->close();
    QTRY_VERIFY(!form_);
    form = Open();
    QVERIFY(form);
    QCOMPARE(Intervals().first(), u"30分钟"_qs);
}

void ReviewFormTest::bothSkins_data() {
    QTest::addColumn<QString>("skin");
    QTest::newRow("WindowsXP") << u"WindowsXP"_qs;
    QTest::newRow("Jade") << u"Jade"_qs;
}

void ReviewFormTest::bothSkins() {
    QFETCH(QString, skin);
    f_->folder.CopySkins(QStringLiteral(LEXARION_SKIN_SOURCE_DIR));
    WriteSetting(f_->app, u"General"_qs, u"SkinFolder"_qs, skin);
    ReviewForm* form = Open();
    QVERIFY(form);
    Press(Qt::Key_Space);
    for (QWidget* child : form->findChildren<QWidget*>()) {
        if (!child->isVisible() || child->isWindow())
            continue;
        const QRect inWindow(child->mapTo(form, QPoint(0, 0)), child->size());
        QVERIFY2(form->rect().contains(inWindow), qPrintable(child->objectName()));
    }
    SaveGrab(form, u"review-"_qs + skin + u".png"_qs);
}

QTEST_MAIN(ReviewFormTest)
#include "reviewform_test.moc"
