// The review window as a real window over a user's study log: the order of the words, speech,
// the explanation on Space, the grades by key and button with their intervals, relearning,
// Ctrl+Z, the end, and the lines the log holds afterwards; both skins.

#include "core/appstate.h"
#include "core/settings.h"
#include "memorize/studymemory.h"
#include "memorize/ui/reviewform.h"
#include "memorize/ui/statsform.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/formxp.h"
#include "support/recordingspeech.h"
#include "support/savegrab.h"
#include "support/userfixture.h"

#include <QLabel>
#include <QTimeZone>
#include <QtTest>
#include <memory>

using namespace lexarion;
using lexarion::testing::Gb;
using lexarion::testing::RecordingSpeech;
using lexarion::testing::SaveGrab;
using lexarion::testing::UserFixture;

namespace {

// A fixed zone gives the log times and offsets written below the same values on every machine,
// whatever its local zone.
const QTimeZone Shanghai("Asia/Shanghai");

// Builds a time on the given day of one fixed month, at hour:minute in that zone. The log, the
// clock and the study memory all use it, so the gaps are exact: At(1, 9) to At(5, 10) is four days
// and one hour.
QDateTime At(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, 6, day), QTime(hour, minute), Shanghai);
}

// Formats one graded entry of cet-4.wsl the way the study log stores it: a fixed one-second
// answer, plus the UTC milliseconds and zone offset of the given time. init() builds the starting
// log from three of these.
QByteArray Line(const char* word, int rating, const QDateTime& time) {
    StudyLogEntry entry;
    entry.kind = StudyEventKind::Graded;
    entry.word = QString::fromUtf8(word);
    entry.list = QStringLiteral("cet-4.wsl");
    entry.rating = rating;
    entry.answerMilliseconds = 1000;
    entry.utcMilliseconds = time.toMSecsSinceEpoch();
    entry.offsetSeconds = time.offsetFromUtc();
    return FormatStudyLogLine(entry);
}

} // namespace

// One instance serves every slot, so init() and cleanup() rebuild the fixture, memory and clock
// for each. form_ is a QPointer, so it becomes null rather than dangling if the form is deleted
// elsewhere.
class ReviewFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showsTheMostAtRiskWordFirstAndSpeaksIt();
    void gradesByKeyWithUndoAndRelearning();
    void buttonsGradeToo();
    void nothingDueSaysSo();
    void bothSkins_data();
    void bothSkins();

private:
    ReviewForm* Open();
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    QStringList Intervals() const;

    std::unique_ptr<UserFixture> f_;
    // The study memory the form reviews. init() hangs it on app.studyEvents and cleanup() unhooks
    // it before destroying it.
    std::unique_ptr<StudyMemory> memory_;
    RecordingSpeech speech_;
    // The fixture's clock returns this value, so each Press that moves it gives every grade a
    // known answer time.
    QDateTime now_;
    QPointer<ReviewForm> form_;
};

// The log grades each list word once on day 1: Good for abandon, Again for ability, Easy for able.
// The book adds the new word absorb, and the clock stands at day 5, 10:00.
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
    // speech_ is a member of the one test object and outlives each slot, so its calls are cleared
    // here to start each slot empty.
    speech_.calls.clear();
    // The memory gets the same now_ the clock returns, so what it counts as due matches what the
    // form sees.
    memory_ = std::make_unique<StudyMemory>(UserFilePath(f_->app, "studylog.txt"),
                                            UserFilePath(f_->app, "MyDict.wsl"),
                                            ReadMemorySettings(f_->app), now_);
    f_->app.studyEvents = memory_.get();
}

// The form goes first, while the memory it works with still exists. Then app.studyEvents is
// cleared so nothing points at the freed memory, and only then are the memory and the fixture
// dropped.
void ReviewFormTest::cleanup() {
    delete form_;
    f_->app.studyEvents = nullptr;
    memory_.reset();
    f_.reset();
}

// ShowReviewForm fills form_. When a form was made, this waits until it is exposed, so key clicks
// and visibility checks act on a real window. Returns null when no form opened.
ReviewForm* ReviewFormTest::Open() {
    ShowReviewForm(f_->app, nullptr, nullptr, form_);
    if (form_) [[maybe_unused]]
        const bool exposed = QTest::qWaitForWindowExposed(form_.data());
    return form_;
}

// Moves the clock four seconds before every key. In the log, a word graded with one press shows
// 4000 ms. absorb shows 16000 ms for its four presses (Hard, two Ctrl+Z, Easy), so the taken-back
// grade does not restart its time.
void ReviewFormTest::Press(int key, Qt::KeyboardModifiers modifiers) {
    now_ = now_.addSecs(4);
    QTest::keyClick(form_.data(), Qt::Key(key), modifiers);
}

// The four interval labels, Again first.
QStringList ReviewFormTest::Intervals() const {
    QStringList texts;
    for (int rating = 1; rating <= 4; ++rating)
        texts << form_->IntervalLabel(rating)->text();
    return texts;
}

void ReviewFormTest::showsTheMostAtRiskWordFirstAndSpeaksIt() {
    ReviewForm* form = Open();
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), u"复习"_qs);
    QCOMPARE(static_cast<QLabel*>(form->findChild<FormXP*>()->Piece(FramePiece::Title))->text(),
             u"复习"_qs);
    // "ability" was forgotten on day 1 (stability 0.2 days), "abandon" known (2.3 days).
    QCOMPARE(form->WordLabel()->text(), u"ability"_qs);
    QCOMPARE(speech_.calls.last(), u"Speak ability"_qs);
    QCOMPARE(form->ExplanationLabel()->text(), u"按空格键显示解释"_qs);
    QCOMPARE(form->ProgressLabel()->text(), u"已复习 0 个,还剩 3 个"_qs);
    QStringList captions;
    for (int rating = 1; rating <= 4; ++rating)
        captions << form->GradeButton(rating)->Caption();
    QCOMPARE(captions, (QStringList{u"1 忘记"_qs, u"2 困难"_qs, u"3 良好"_qs, u"4 简单"_qs}));

    // Each button's interval is the one the model gives that grade today.
    const MemoryModel& model = memory_->Model();
    // Again's label is a fixed step, not computed here. Each of the other three comes from the
    // state the model gives ability after that grade today, turned into days.
    QStringList expected{u"10分钟"_qs};
    for (int rating = 2; rating <= 4; ++rating) {
        const fsrs::MemoryState after =
            model.StateAfter(*model.Find(u"ability"), fsrs::Rating(rating), now_);
        expected << IntervalText(
            fsrs::NextIntervalDays(after.stability, model.Settings().parameters));
    }
    QCOMPARE(Intervals(), expected);
    // Easy and Hard must differ, so the labels cannot all carry one shared value.
    QVERIFY(Intervals()[3] != Intervals()[1]);

    Press(Qt::Key_Space);
    QCOMPARE(form->ExplanationLabel()->text(), u"能力"_qs);
    // Grading moves to the next word: it is spoken, shows its pronunciation and puts back the
    // placeholder explanation.
    Press(Qt::Key_3);
    QCOMPARE(form->WordLabel()->text(), u"abandon"_qs);
    QCOMPARE(form->PronounceLabel()->text(), u"ə'bændən"_qs);
    QCOMPARE(speech_.calls.last(), u"Speak abandon"_qs);
    QCOMPARE(form->ExplanationLabel()->text(), u"按空格键显示解释"_qs);
}

void ReviewFormTest::gradesByKeyWithUndoAndRelearning() {
    ReviewForm* form = Open();
    QVERIFY(form);
    Press(Qt::Key_3);                                  // ability: Good
    Press(Qt::Key_1);                                  // abandon: Again, back after the others
    QCOMPARE(form->WordLabel()->text(), u"absorb"_qs); // the new word of the book
    QCOMPARE(Intervals()[2], u"2天"_qs);               // a new word's Good: 2.3 days
    Press(Qt::Key_2);                                  // absorb: Hard ...
    QCOMPARE(form->WordLabel()->text(), u"abandon"_qs);
    Press(Qt::Key_Z, Qt::ControlModifier); // ... taken back
    QCOMPARE(form->WordLabel()->text(), u"absorb"_qs);
    QCOMPARE(form->ProgressLabel()->text(), u"已复习 2 个,还剩 2 个"_qs);
    Press(Qt::Key_Z, Qt::ControlModifier); // only the last grade can be taken back
    QCOMPARE(form->WordLabel()->text(), u"absorb"_qs);
    Press(Qt::Key_4); // absorb: Easy
    // Relearning: the word graded Again, its interval now counted from the lapse.
    QCOMPARE(form->WordLabel()->text(), u"abandon"_qs);
    Press(Qt::Key_3);
    QVERIFY(form->Session().Finished());
    QCOMPARE(form->WordLabel()->text(), u"复习完成"_qs);
    // Seven presses in the session (3, 1, 2, Z, Z, 4, 3) at four seconds each give the 28 seconds
    // stated here.
    QCOMPARE(form->ExplanationLabel()->text(), u"本次复习了 3 个单词,用时 0 分 28 秒"_qs);
    QVERIFY(!form->GradeButton(1)->isVisible());
    QVERIFY(form->StatsButton()->isVisible());
    QTest::mouseClick(form->StatsButton(), Qt::LeftButton);
    // The stats window is not a child of the form. It is found among the application's top-level
    // windows instead.
    QPointer<StatsForm> stats = form->findChild<StatsForm*>();
    QVERIFY(!stats);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* opened = qobject_cast<StatsForm*>(window))
            stats = opened;
    QVERIFY(stats);
    // The grades reported so far; the last is held back for Ctrl+Z.
    QCOMPARE(stats->Stats().todayFigures.reviews, 3);
    delete stats;
    // The button also emits StatisticsRequested, once per click.
    QSignalSpy asked(form, &ReviewForm::StatisticsRequested);
    QTest::mouseClick(form->StatsButton(), Qt::LeftButton);
    QCOMPARE(asked.count(), 1);

    // The last grade reaches the log when the window closes.
    QCOMPARE(ReadStudyLog(memory_->LogPath()).entries.size(), size_t(6));
    // Closing writes the held-back grade. The log then has seven entries: the three from init()
    // and the four compared below.
    form->close();
    const StudyLogContents log = ReadStudyLog(memory_->LogPath());
    QCOMPARE(log.skippedLines, 0);
    QStringList lines;
    for (size_t i = 3; i < log.entries.size(); ++i) {
        const StudyLogEntry& e = log.entries[i];
        QCOMPARE(e.kind, StudyEventKind::Graded);
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(e.word, e.list)
                     .arg(e.rating)
                     .arg(e.answerMilliseconds);
    }
    // absorb comes from the book, so its list field is empty, which leaves two spaces in the
    // joined text.
    QCOMPARE(lines, (QStringList{u"ability cet-4.wsl 3 4000"_qs, u"abandon cet-4.wsl 1 4000"_qs,
                                 u"absorb  4 16000"_qs, u"abandon cet-4.wsl 3 4000"_qs}));
    // Every due word was graded and the one new word learned, so nothing is left for today.
    QCOMPARE(memory_->Model().DueCount(now_), 0);
    QCOMPARE(memory_->Model().NewWordsLeftToday(now_), 0);
}

void ReviewFormTest::buttonsGradeToo() {
    ReviewForm* form = Open();
    QVERIFY(form);
    // Clicks grade like keys: Easy for ability, then Hard for abandon. After the close, the log
    // holds the three init() lines plus these two.
    QTest::mouseClick(form->GradeButton(4), Qt::LeftButton);
    QCOMPARE(form->WordLabel()->text(), u"abandon"_qs);
    QTest::mouseClick(form->GradeButton(2), Qt::LeftButton);
    form->close();
    const StudyLogContents log = ReadStudyLog(memory_->LogPath());
    QCOMPARE(log.entries.size(), size_t(5));
    QCOMPARE(log.entries[3].rating, 4);
    QCOMPARE(log.entries[4].rating, 2);
}

void ReviewFormTest::nothingDueSaysSo() {
    // Three hours after the day-1 grades, with an empty book, there is neither a due word nor a
    // new one.
    now_ = At(1, 12);
    f_->folder.Write("users/Alice/MyDict.wsl", Gb(";生词本\r\n"));
    // A fresh memory is needed because the one from init() was built for day 5 and the old book.
    memory_ = std::make_unique<StudyMemory>(memory_->LogPath(), UserFilePath(f_->app, "MyDict.wsl"),
                                            ReadMemorySettings(f_->app), now_);
    f_->app.studyEvents = memory_.get();
    ReviewForm* form = Open();
    QVERIFY(form);
    QCOMPARE(form->WordLabel()->text(), u"今天没有要复习的单词了."_qs);
    // A grade and an undo with nothing on show must write nothing, so the log keeps its three
    // lines.
    Press(Qt::Key_3);
    Press(Qt::Key_Z, Qt::ControlModifier);
    form->close();
    QCOMPARE(ReadStudyLog(memory_->LogPath()).entries.size(), size_t(3));
}

void ReviewFormTest::bothSkins_data() {
    QTest::addColumn<QString>("skin");
    QTest::newRow("WindowsXP") << u"WindowsXP"_qs;
    QTest::newRow("Jade") << u"Jade"_qs;
}

void ReviewFormTest::bothSkins() {
    QFETCH(QString, skin);
    // The skin files are copied into the fixture's folder so the SkinFolder setting can find them.
    f_->folder.CopySkins(QStringLiteral(LEXARION_SKIN_SOURCE_DIR));
    WriteSetting(f_->app, u"General"_qs, u"SkinFolder"_qs, skin);
    ReviewForm* form = Open();
    QVERIFY(form);
    Press(Qt::Key_Space);
    // Under either skin, each visible child that is not a window must lie fully inside the form's
    // rectangle. A failure names the widget.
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
