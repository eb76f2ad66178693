// The whole shell over a fixture program folder: ending the program (a kill, the end of the
// session) while a window is shown modally closes that window first and then runs the normal
// shutdown, without pulling windows away from the handler that opened it; the speech engine
// of the owner window.

#include "app/remindercheck.h"
#include "app/ui/controlform.h"
#include "app/ui/iconform.h"
#include "app/ui/loginform.h"
#include "app/ui/shell.h"
#include "app/ui/tipondayform.h"
#include "app/ui/welcomeform.h"
#include "core/appstate.h"
#include "core/savelog.h"
#include "core/settings.h"
#include "memorize/ui/mustrememberform.h"
#include "memorize/ui/mustremembersettingform.h"
#include "memorize/ui/rememberform.h"
#include "memory/studylog.h"
#include "memory/studymemory.h"
#include "memory/ui/statsform.h"
#include "platform/computerid.h"
#include "platform/trayicon.h"
#include "practice/ui/dailyform.h"
#include "practice/ui/reviewform.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/listboxxp.h"
#include "skin/ui/textboxxp.h"
#include "support/recordingpresenter.h"
#include "support/recordingspeech.h"
#include "support/recordingstudyevents.h"
#include "support/userfixture.h"
#include "tools/ui/findwordform.h"
#include "tools/ui/remindsettingform.h"
#include "wordlist/wordentry.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace lexarion;
using lexarion::testing::RecordingSpeech;
using lexarion::testing::SettingsFileOf;
using lexarion::testing::UserFixture;

namespace {

// Bob's program folder with a word list of two words.
struct ShellFixture : UserFixture {
    ShellFixture() {
        folder.Write("Dicts/cet-4.wsl", lexarion::testing::Gb("abandon#放弃\r\nability#能力\r\n"));
        folder.Write("users/Bob/config.ini", "[TipOnDaySetting]\r\nShowOnStart=0\r\n");
    }
    RecordingSpeech* speech = nullptr; // the owner window's, once loaded
    bool otherFullScreen = false;      // another program's full-screen window has the keyboard
    Shell shell{app, Services()};
    QSignalSpy finished{&shell, &Shell::Finished};

    // Logs Bob in; the start-up runs once the splash has waited.
    void LogIn() {
        shell.Start();
        LoginForm* login = shell.Login();
        QVERIFY(login);
        login->UserTextBox()->SetText(QStringLiteral("Bob"));
        QTest::mouseClick(login->LoginButton(), Qt::LeftButton);
    }

    // Calls Terminate as soon as a modal window of type T is shown; true once it was.
    template <typename T> void TerminateWhenShown(bool& shown) {
        auto* poll = new QTimer(&shell);
        QObject::connect(poll, &QTimer::timeout, &shell, [this, poll, &shown] {
            if (qobject_cast<T*>(QApplication::activeModalWidget())) {
                shown = true;
                poll->stop();
                shell.Terminate();
            }
        });
        poll->start(20);
    }

    // No tray, no browser, no fonts; a speech engine that records.
    ShellServices Services() {
        ShellServices services;
        services.makeSpeech = [this] {
            auto engine = std::make_unique<RecordingSpeech>();
            speech = engine.get();
            return engine;
        };
        services.otherFullScreen = [this] { return otherFullScreen; };
        return services;
    }

    QString GlobalSettings() const { return QString::fromLatin1(folder.Read("config.ini")); }
};

} // namespace

class ShellTest : public QObject {
    Q_OBJECT
private slots:
    void endingWithTheAboutBoxOpenClosesItAndShutsDown();
    void endingDuringTheTipAtStartUpClosesItAsTheUserWould();
    void endingDuringAStartUpMessageFinishesTheStartUpFirst();
    void theOwnerWindowSpeaksWithTheUsersVoiceAndSpeed();
    void theLookupOpensFromTheConsoleAndTheTrayAndClosesAtTheEnd();
    void theMinuteTimerCountsTowardsTheTest();
    void theMustRememberTestFromStartUpToShutdown();
    void aTestWaitsWhileAnotherProgramIsFullScreen();
    void theReviewFromTheConsoleTheTrayAndTheWordWindow();
    void theDailySessionFromTheConsoleButtonAndTheTray();
    void aRecorderOfTheEventsLeavesTheReviewAndTheStatisticsOn();
    void aReminderMadeInTheEditorIsLookedForOnceItCloses();
    void aStudyLogThatCannotBeKeptIsToldOnce();
    void aStudyLogSetAsideIsToldWithWhereItsBytesAre();
    void aLargeStudyLogIsReadWithItsProgressOnTheSplash();
    void everyMenuLevelGivesEachAccessKeyToOneItem();
};

void ShellTest::endingWithTheAboutBoxOpenClosesItAndShutsDown() {
    ShellFixture f;
    f.LogIn();
    QTRY_VERIFY_WITH_TIMEOUT(f.shell.Console() && f.shell.Console()->isVisible(), 5000);
    QPointer<ControlForm> console = f.shell.Console();
    bool shown = false;
    f.TerminateWhenShown<QDialog>(shown);
    // The about box is modal: this returns once it has closed.
    f.shell.Run(Command::About, CommandOrigin::Console);
    QVERIFY(shown);
    QVERIFY2(console, "the console was released under the about box's handler");
    QTRY_COMPARE(f.finished.count(), 1);
    QCOMPARE(f.finished.at(0).at(0).toInt(), 0);
    QVERIFY(f.GlobalSettings().contains(QStringLiteral("LastUser=Bob")));
    QTRY_VERIFY(console.isNull());
    QVERIFY(!f.app.dialogShowing);
}

void ShellTest::endingDuringTheTipAtStartUpClosesItAsTheUserWould() {
    ShellFixture f;
    f.folder.Write("users/Bob/config.ini", "[TipOnDaySetting]\r\nShowOnStart=1\r\nTipIndex=0\r\n");
    f.folder.Write("Tips/01.txt", "first\r\n");
    f.folder.Write("Tips/02.txt", "second\r\n");
    bool shown = false;
    f.TerminateWhenShown<TipOnDayForm>(shown);
    f.LogIn();
    QTRY_VERIFY_WITH_TIMEOUT(shown, 5000);
    QTRY_COMPARE(f.finished.count(), 1);
    QCOMPARE(f.finished.at(0).at(0).toInt(), 0);
    QVERIFY(f.GlobalSettings().contains(QStringLiteral("LastUser=Bob")));
    // The tip window stored what it shows, as closing it by hand does.
    QVERIFY(QString::fromLatin1(f.folder.Read(SettingsFileOf(u"Bob"_qs, setting::TipIndex)))
                .contains(QStringLiteral("TipIndex=1")));
}

void ShellTest::endingDuringAStartUpMessageFinishesTheStartUpFirst() {
    ShellFixture f;
    f.folder.Write("users/Bob/config.ini", "[General]\r\nDictionaryFile=gre.wsl\r\n");
    bool shown = false;
    f.TerminateWhenShown<QMessageBox>(shown);
    f.LogIn();
    QTRY_VERIFY_WITH_TIMEOUT(shown, 5000);
    QTRY_COMPARE(f.finished.count(), 1);
    QCOMPARE(f.finished.at(0).at(0).toInt(), 0);
    // The start-up went on with the default list, and the shutdown saved as at any end.
    QVERIFY(f.app.loadedWordListPath.endsWith(QStringLiteral("Dicts/cet-4.wsl")));
    QVERIFY(f.GlobalSettings().contains(QStringLiteral("LastUser=Bob")));
    QVERIFY(f.folder.Exists("users/Bob/remind.txt"));
}

void ShellTest::theOwnerWindowSpeaksWithTheUsersVoiceAndSpeed() {
    ShellFixture f;
    f.folder.Write("users/Bob/config.ini", "[General]\r\nSpeakMode=2\r\nSpeakSpeed=220.7\r\n"
                                           "[TipOnDaySetting]\r\nShowOnStart=0\r\n");
    f.LogIn();
    QTRY_VERIFY_WITH_TIMEOUT(f.shell.Console() && f.shell.Console()->isVisible(), 5000);
    QVERIFY(f.speech);
    QCOMPARE(f.app.speech, f.speech);
    QCOMPARE(f.speech->mode, 2);
    QCOMPARE(f.speech->speed, 220);
    // Another voice and speed put in the file by hand while the program runs are taken at once.
    f.folder.Write("users/Bob/config.ini", "[General]\r\nSpeakMode=1\r\nSpeakSpeed=150\r\n"
                                           "[TipOnDaySetting]\r\nShowOnStart=0\r\n");
    QTRY_COMPARE(f.speech->mode, 1);
    QCOMPARE(f.speech->speed, 150);

    // "自动朗读单词(&R)" switched on stores the setting; switched off while speaking, it stops
    // the speech as well.
    QAction* speak = f.shell.Icon()->Item(QStringLiteral("RememberFormSpeakMenu"));
    QVERIFY(!speak->isChecked());
    f.speech->speaking = true;
    speak->trigger();
    const QString own = SettingsFileOf(u"Bob"_qs, setting::EnableSpeak);
    QVERIFY(QString::fromLatin1(f.folder.Read(own)).contains("EnableSpeak=1"));
    QVERIFY(f.speech->calls.isEmpty());
    speak->trigger();
    QVERIFY(QString::fromLatin1(f.folder.Read(own)).contains("EnableSpeak=0"));
    QCOMPARE(f.speech->calls, QStringList({"Stop"}));
    speak->trigger();
    speak->trigger(); // not speaking now: nothing to stop
    QCOMPARE(f.speech->calls, QStringList({"Stop"}));

    // After the shutdown nothing speaks through the released window.
    f.shell.Terminate();
    QTRY_COMPARE(f.finished.count(), 1);
    QVERIFY(!f.app.speech);
}

void ShellTest::theLookupOpensFromTheConsoleAndTheTrayAndClosesAtTheEnd() {
    ShellFixture f;
    f.folder.Write("Dicts/All.wsl", lexarion::testing::Gb("apple#n. 苹果\r\n"));
    f.folder.Write("Dicts/All_cn.idx", "");
    f.LogIn();
    QTRY_VERIFY_WITH_TIMEOUT(f.shell.Console() && f.shell.Console()->isVisible(), 5000);
    QVERIFY(!f.shell.Window(ShellWindow::FindWordForm));

    f.shell.Run(Command::FindWord, CommandOrigin::Console);
    QPointer<FindWordForm> first =
        qobject_cast<FindWordForm*>(f.shell.Window(ShellWindow::FindWordForm));
    QVERIFY(first && first->isVisible());
    QCOMPARE(first->windowTitle(), QStringLiteral("单词速查"));
    const QString nothingShown = first->WordText()->Text();
    // Opening again while it is open shows the same window.
    f.shell.Run(Command::FindWord, CommandOrigin::Menu);
    QCOMPARE(f.shell.Window(ShellWindow::FindWordForm), static_cast<QWidget*>(first.data()));

    // "发音" reads the keyword through the owner window's engine.
    QTest::keyClicks(first->KeyWordText()->ControlXP(), "apple");
    f.speech->calls.clear();
    QTest::mouseClick(first->ReadWordButton(), Qt::LeftButton);
    QVERIFY(f.speech->calls.contains(QStringLiteral("Speak apple")));

    // Closed, it is kept hidden with its lists released; the next opening shows it as a new
    // window starts, nothing typed or listed, in a native window of its own.
    QVERIFY(first->ListBoxXP1()->ListCount() > 0);
    const WId firstNative = first->winId();
    first->close();
    QVERIFY(!f.shell.Window(ShellWindow::FindWordForm));
    QVERIFY(first && !first->isVisible());
    QVERIFY(first->Lookup().ListItems().isEmpty());
    f.shell.Run(Command::FindWord, CommandOrigin::Menu);
    QPointer<FindWordForm> second =
        qobject_cast<FindWordForm*>(f.shell.Window(ShellWindow::FindWordForm));
    QCOMPARE(second.data(), first.data());
    QVERIFY(second->isVisible());
    QCOMPARE(second->KeyWordText()->Text(), QString());
    QCOMPARE(second->ListBoxXP1()->ListCount(), 0);
    QCOMPARE(second->WordText()->Text(), nothingShown);
    QVERIFY(!second->CopyButton()->Enabled());
    QVERIFY(second->winId() != firstNative);
    // It looks words up as the first opening did.
    QTest::keyClicks(second->KeyWordText()->ControlXP(), "apple");
    QTRY_COMPARE(second->WordText()->Text(), QStringLiteral("apple"));

    // The shutdown closes it, releases its lists and lets the window go.
    f.shell.Terminate();
    QTRY_COMPARE(f.finished.count(), 1);
    QVERIFY(!second);
}

MustRememberForm* TestOf(const Shell& shell) {
    return qobject_cast<MustRememberForm*>(shell.Window(ShellWindow::MustRememberForm));
}

MustRememberSettingForm* SettingsOf(const Shell& shell) {
    return qobject_cast<MustRememberSettingForm*>(
        shell.Window(ShellWindow::MustRememberSettingForm));
}

void ShellTest::theMinuteTimerCountsTowardsTheTest() {
    UserFixture f;
    WriteSetting(f.app, u"MustRememberSetting"_qs, u"EnableMustRemember"_qs, u"1"_qs);
    WriteSetting(f.app, u"MustRememberSetting"_qs, u"ShowInterval"_qs, u"2"_qs);
    IconForm icon(f.app, nullptr, nullptr, {}, {});
    QCOMPARE(icon.Timer1().interval(), 60000);
    QVERIFY(icon.Timer1().isActive());
    QSignalSpy due(&icon, &IconForm::MustRememberDue);
    auto ticks = [&](int count, bool dialog) -> QList<int> {
        QList<int> shownAt;
        for (int tick = 1; tick <= count; ++tick) {
            f.app.dialogShowing = dialog;
            const qsizetype before = due.size();
            if (!QMetaObject::invokeMethod(&icon.Timer1(), "timeout"))
                return {-1};
            if (due.size() > before)
                shownAt << tick;
        }
        return shownAt;
    };
    QCOMPARE(ticks(6, false), (QList<int>{2, 4, 6}));
    // While a program dialog shows, the minutes do not count.
    QCOMPARE(ticks(5, true), QList<int>());
    QCOMPARE(ticks(2, false), (QList<int>{2}));
    f.app.dialogShowing = false;
}

void ShellTest::aTestWaitsWhileAnotherProgramIsFullScreen() {
    ShellFixture f;
    f.otherFullScreen = true;
    f.folder.Write("users/Bob/config.ini", "[TipOnDaySetting]\r\nShowOnStart=0\r\n"
                                           "[MustRememberSetting]\r\nEnableMustRemember=1\r\n"
                                           "ShowInterval=1\r\n");
    f.LogIn();
    QTRY_VERIFY_WITH_TIMEOUT(f.shell.Console() && f.shell.Console()->isVisible(), 5000);
    // The start-up's test waits: it would take the keyboard from the full-screen program.
    QVERIFY(!TestOf(f.shell));
    auto* retry = f.shell.findChild<QTimer*>(QStringLiteral("TestRetryTimer"));
    QVERIFY(retry && retry->isActive());
    // A due test meanwhile waits with it, and asking again while it lasts changes nothing.
    QVERIFY(QMetaObject::invokeMethod(&f.shell.Icon()->Timer1(), "timeout"));
    QVERIFY(QMetaObject::invokeMethod(retry, "timeout"));
    QVERIFY(!TestOf(f.shell));
    QVERIFY(retry->isActive());
    // Once the program has left full screen, the next asking shows the test.
    f.otherFullScreen = false;
    QVERIFY(QMetaObject::invokeMethod(retry, "timeout"));
    QPointer<MustRememberForm> test = TestOf(f.shell);
    QVERIFY(test && test->isVisible());
    QCOMPARE(test->WordLabel()->text(), u"abandon"_qs);
    f.shell.Terminate();
    QTRY_COMPARE(f.finished.count(), 1);
}

void ShellTest::theMustRememberTestFromStartUpToShutdown() {
    ShellFixture f;
    lexarion::testing::RecordingPresenter messages(f.app);
    f.folder.Write("users/Bob/config.ini", "[TipOnDaySetting]\r\nShowOnStart=0\r\n"
                                           "[MustRememberSetting]\r\nEnableMustRemember=1\r\n"
                                           "ShowInterval=1\r\n");
    f.LogIn();
    QTRY_VERIFY_WITH_TIMEOUT(f.shell.Console() && f.shell.Console()->isVisible(), 5000);
    // Start-up opened the test, owned by the hidden owner window.
    QPointer<MustRememberForm> test = TestOf(f.shell);
    QVERIFY(test && test->isVisible());
    QCOMPARE(test->parentWidget(), f.shell.Icon());
    QCOMPARE(test->WordLabel()->text(), u"abandon"_qs);
    QVERIFY(!f.app.dialogShowing);

    // A due test while one is open only brings it forward.
    QVERIFY(QMetaObject::invokeMethod(&f.shell.Icon()->Timer1(), "timeout"));
    QCOMPARE(TestOf(f.shell), test.data());
    QCOMPARE(test->WordLabel()->text(), u"abandon"_qs);
    QCOMPARE(f.app.currentWordIndex, 1);

    // Console button 1 opens the settings; the tray item finds it open and brings it forward.
    f.shell.Run(Command::MustRememberSettings, CommandOrigin::Console);
    QPointer<MustRememberSettingForm> settings = SettingsOf(f.shell);
    QVERIFY(settings && settings->isVisible());
    QCOMPARE(settings->parentWidget(), f.shell.Icon());
    QVERIFY(!f.app.dialogShowing);
    f.shell.Run(Command::MustRememberSettings, CommandOrigin::Menu);
    QCOMPARE(SettingsOf(f.shell), settings.data());
    // Cancel with the feature on shows the test: the open one.
    QTest::mouseClick(settings->CancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!settings);
    QCOMPARE(TestOf(f.shell), test.data());

    // While a program dialog shows, the tray item does nothing.
    f.app.dialogShowing = true;
    f.shell.Run(Command::MustRememberSettings, CommandOrigin::Menu);
    QVERIFY(!SettingsOf(f.shell));
    f.app.dialogShowing = false;

    // The shutdown closes the test although its word has not been typed, without asking, and
    // the settings dialog it closes brings up no new test.
    f.shell.Run(Command::MustRememberSettings, CommandOrigin::Menu);
    settings = SettingsOf(f.shell);
    QVERIFY(settings);
    const qint32 position = f.app.currentWordIndex;
    f.shell.Terminate();
    QTRY_COMPARE(f.finished.count(), 1);
    QTRY_VERIFY(!test);
    QTRY_VERIFY(!settings);
    QVERIFY(!TestOf(f.shell));
    QCOMPARE(f.app.currentWordIndex, position);
    QVERIFY(messages.shown.empty());
}

// The console's large button, which has the keys when the console opens, and the tray menu's
// item open 今日学习 over the user's list; an answer reaches the study log at once.
void ShellTest::theDailySessionFromTheConsoleButtonAndTheTray() {
    ShellFixture f;
    f.LogIn();
    QTRY_VERIFY_WITH_TIMEOUT(f.shell.Console() && f.shell.Console()->isVisible(), 5000);
    QCOMPARE(f.shell.Icon()->Item(Command::OpenDailyForm)->text(),
             QStringLiteral("今日学习(&D)..."));
    QWidget* button = f.shell.Console()->DailyButton();
    QTRY_VERIFY(button->hasFocus());
    QTest::keyClick(button, Qt::Key_Space);
    QPointer<DailyForm> daily = qobject_cast<DailyForm*>(f.shell.Window(ShellWindow::DailyForm));
    QVERIFY(daily && daily->isVisible());
    QCOMPARE(daily->windowTitle(), QStringLiteral("今日学习"));
    QCOMPARE(daily->KindLabel()->text(), QStringLiteral("新词"));
    const QString word = daily->PromptLabel()->text();
    QVERIFY(!word.isEmpty());
    daily->GoOn();
    // Two words and no dictionary: too few wrong options to choose from, the word is typed.
    const DailyQuestion& question = daily->Session().Current()->question;
    QVERIFY(question.Typed());
    daily->AnswerBox()->SetText(word);
    daily->SubmitTyped();
    QCOMPARE(daily->ResultLabel()->text(), QStringLiteral("答对了！"));
    const StudyLogContents log = ReadStudyLog(f.folder.File("users/Bob/studylog.txt"));
    QVERIFY(!log.entries.empty());
    QCOMPARE(log.entries.back().word, word);
    QCOMPARE(log.entries.back().kind, StudyEventKind::Graded);
    daily->close();
    QTRY_VERIFY(!daily);
    f.shell.Icon()->Item(Command::OpenDailyForm)->trigger();
    QVERIFY(qobject_cast<DailyForm*>(f.shell.Window(ShellWindow::DailyForm)));
}

// Bob's study log makes two words due: the console and the tray tip say so, the console's line
// and the tray menu open the review, its grades reach the log and the count; the word window's
// "认识" / "不认识" grade the word it shows.
// The open review, showing `first`, graded with `keys` one word after another, then closed.
void GradeInReview(const Shell& shell, const QString& first, std::initializer_list<Qt::Key> keys) {
    QPointer<ReviewForm> review = qobject_cast<ReviewForm*>(shell.Window(ShellWindow::ReviewForm));
    QVERIFY(review && review->isVisible());
    QCOMPARE(review->WordLabel()->text(), first);
    review->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(review.data()));
    for (const Qt::Key key : keys)
        QTest::keyClick(review.data(), key);
    review->close();
    QTRY_VERIFY(!review);
}

void ShellTest::theReviewFromTheConsoleTheTrayAndTheWordWindow() {
    ShellFixture f;
    QByteArray log = "# Lexarion study log 1\n";
    for (const auto& [word, rating] : {std::pair{"abandon", 3}, std::pair{"ability", 1}}) {
        StudyLogEntry entry;
        entry.kind = StudyEventKind::Graded;
        entry.word = QString::fromLatin1(word);
        entry.list = QStringLiteral("cet-4.wsl");
        entry.rating = rating;
        entry.utcMilliseconds =
            QDateTime(QDate(2020, 1, 6), QTime(9, 0), Qt::UTC).toMSecsSinceEpoch();
        log += FormatStudyLogLine(entry);
    }
    f.folder.Write("users/Bob/studylog.txt", log);
    f.LogIn();
    QTRY_VERIFY_WITH_TIMEOUT(f.shell.Console() && f.shell.Console()->isVisible(), 5000);
    QCOMPARE(f.shell.Console()->DueLabel()->text(), QStringLiteral("今日待复习 2 个单词"));
    QCOMPARE(f.shell.Icon()->TrayTip(), QStringLiteral("Lexarion\n今日待复习 2 个单词"));
    QCOMPARE(f.shell.Icon()->Item(Command::OpenReviewForm)->text(), QStringLiteral("复习(&V)..."));

    QTest::mouseClick(f.shell.Console()->DueLabel(), Qt::LeftButton);
    GradeInReview(f.shell, QStringLiteral("ability"), {Qt::Key_3, Qt::Key_4});
    // ability, new to the learner until then, comes back after its ten-minute step.
    QCOMPARE(f.shell.Console()->DueLabel()->text(),
             QStringLiteral("今日待复习 0 个单词，10分钟后还有 1 个"));
    // The tray menu's item opens a new one.
    f.shell.Icon()->Item(Command::OpenReviewForm)->trigger();
    QVERIFY(qobject_cast<ReviewForm*>(f.shell.Window(ShellWindow::ReviewForm)));

    f.shell.Run(Command::OpenRememberForm, CommandOrigin::Menu);
    QTRY_VERIFY(f.shell.WordWindow());
    f.shell.Run(Command::NextWord, CommandOrigin::Menu);
    QTRY_VERIFY(f.app.wordList.IsValidPosition(f.app.currentWordIndex));
    const QString shown = EntryWord(f.app.wordList.Item(f.app.currentWordIndex), QString());
    QCOMPARE(f.shell.Icon()->Item(Command::DontKnowWord)->text(), QStringLiteral("不认识(&N)"));
    f.shell.Run(Command::DontKnowWord, CommandOrigin::Menu);
    f.shell.Run(Command::KnowWord, CommandOrigin::HotKey);
    // The grades, among the other events the word window reports (the word shown).
    std::vector<StudyLogEntry> graded;
    for (const StudyLogEntry& entry : ReadStudyLog(f.folder.File("users/Bob/studylog.txt")).entries)
        if (entry.kind == StudyEventKind::Graded)
            graded.push_back(entry);
    QCOMPARE(graded.size(), size_t(6));
    QCOMPARE(graded[2].word, QStringLiteral("ability"));
    QCOMPARE(graded[2].rating, 3);
    QCOMPARE(graded[3].rating, 4);
    QCOMPARE(graded[4].word, shown);
    QCOMPARE(graded[4].list, QStringLiteral("cet-4.wsl"));
    QCOMPARE(graded[4].rating, 1);
    QCOMPARE(graded[5].rating, 3);

    f.shell.Terminate();
    QTRY_COMPARE(f.finished.count(), 1);
}

// A listener to the study events put there before the log-in (as a test records them) hears
// the events beside the user's study memory: the due count, the review and the statistics work
// as they do without it.
void ShellTest::aRecorderOfTheEventsLeavesTheReviewAndTheStatisticsOn() {
    ShellFixture f;
    lexarion::testing::RecordingStudyEvents recorder(f.app);
    f.folder.Write("users/Bob/MyDict.wsl", lexarion::testing::Gb(";生词本\r\nability#能力\r\n"));
    f.LogIn();
    QTRY_VERIFY_WITH_TIMEOUT(f.shell.Console() && f.shell.Console()->isVisible(), 5000);
    QCOMPARE(f.shell.Console()->DueLabel()->text(), QStringLiteral("今日待复习 1 个单词"));

    f.shell.Run(Command::OpenReviewForm, CommandOrigin::Console);
    GradeInReview(f.shell, QStringLiteral("ability"), {Qt::Key_3});
    QCOMPARE(recorder.WordsOf(StudyEventKind::Graded), QStringList{QStringLiteral("ability")});
    QCOMPARE(f.shell.Console()->DueLabel()->text(),
             QStringLiteral("今日待复习 0 个单词，10分钟后还有 1 个"));

    f.shell.Run(Command::Statistics, CommandOrigin::Console);
    auto* stats = qobject_cast<StatsForm*>(f.shell.Window(ShellWindow::StatsForm));
    QVERIFY(stats);
    QTRY_VERIFY(!stats->Loading());
    QCOMPARE(stats->Stats().totalReviews, 1);

    f.shell.Terminate();
    QTRY_COMPARE(f.finished.count(), 1);
}

// With nothing due the reminder check sleeps long; a reminder made in the editor (for the
// current minute) is looked for soon after the editor closes.
void ShellTest::aReminderMadeInTheEditorIsLookedForOnceItCloses() {
    ShellFixture f;
    f.LogIn();
    QTRY_VERIFY_WITH_TIMEOUT(f.shell.Console() && f.shell.Console()->isVisible(), 5000);
    ReminderCheck* check = f.shell.Reminders();
    QVERIFY(check);
    QCOMPARE(check->PlannedWaitMs(), std::optional<qint64>(ReminderLongestWaitMs));

    f.shell.Run(Command::RemindSettings, CommandOrigin::Menu);
    QPointer<RemindSettingForm> editor =
        qobject_cast<RemindSettingForm*>(f.shell.Window(ShellWindow::RemindSettingForm));
    QVERIFY(editor);
    QTest::mouseClick(editor->NewButton(), Qt::LeftButton);
    QCOMPARE(f.app.reminderList.Count(), 1);
    QTest::mouseClick(editor->CloseButton(), Qt::LeftButton);
    QTRY_VERIFY(!editor);
    QCOMPARE(check->PlannedWaitMs(), std::optional<qint64>(ReminderDueRecheckMs));

    f.shell.Terminate();
    QTRY_COMPARE(f.finished.count(), 1);
}

// What the learner studies goes to the study log; when it cannot, the learner is told once per
// cause, as for the user's other files: a folder standing where the log goes, a log its owner
// made read-only, a log that is a link into another user's folder (not read either, and left as
// it was). What could not be written waits and is written once the log takes it (at the latest
// at the end of the program), or its loss is told at the end.
void ShellTest::aStudyLogThatCannotBeKeptIsToldOnce() {
    const StudyEvent graded{StudyEventKind::Graded, "abandon", "cet-4.wsl", {}, 3, 900};
    // This computer's log: the one the program appends to.
    const QString log = QStringLiteral("users/Bob/") + ComputerStudyLogName(ComputerId());
    {
        ShellFixture f;
        lexarion::testing::RecordingPresenter messages(f.app);
        f.folder.MakeFolder(log);
        f.LogIn();
        QTRY_VERIFY_WITH_TIMEOUT(f.shell.Console() && f.shell.Console()->isVisible(), 5000);
        QCOMPARE(messages.shown.size(), size_t(0));
        ReportStudyEvent(f.app, graded);
        ReportStudyEvent(f.app, graded);
        QCOMPARE(messages.shown.size(), size_t(1));
        QCOMPARE(messages.shown[0].text,
                 SaveFailureMessage(u"学习记录", f.folder.File(log), SaveFault::NotAFile));
        // The folder goes: the end of the program writes both grades.
        QVERIFY(QDir(f.folder.File(log)).removeRecursively());
        f.shell.Terminate();
        QTRY_COMPARE(f.finished.count(), 1);
        QCOMPARE(ReadStudyLog(f.folder.File(log)).entries.size(), size_t(2));
        QCOMPARE(messages.shown.size(), size_t(1));
    }
    {
        ShellFixture f;
        lexarion::testing::RecordingPresenter messages(f.app);
        f.folder.Write(log, QByteArray(StudyLogHeader) + '\n');
        const QFileDevice::Permissions readOnly =
            QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(f.folder.File(log), readOnly));
        f.LogIn();
        QTRY_VERIFY_WITH_TIMEOUT(f.shell.Console() && f.shell.Console()->isVisible(), 5000);
        ReportStudyEvent(f.app, graded);
        ReportStudyEvent(f.app, graded);
        QCOMPARE(messages.shown.size(), size_t(1));
        QCOMPARE(messages.shown[0].text,
                 SaveFailureMessage(u"学习记录", f.folder.File(log), SaveFault::ReadOnly));
        QCOMPARE(f.folder.Read(log), QByteArray(StudyLogHeader) + '\n');
        // Still read-only at the end: the two grades are lost, and the learner is told.
        f.shell.Terminate();
        QTRY_COMPARE(f.finished.count(), 1);
        QCOMPARE(f.folder.Read(log), QByteArray(StudyLogHeader) + '\n');
        QCOMPARE(messages.shown.size(), size_t(2));
        QCOMPARE(messages.shown[1].text,
                 LostAtEndMessage(u"学习记录", f.folder.File(log), SaveFault::ReadOnly, 2));
    }
    {
        // A log larger than the program reads is not appended to either: what is studied
        // would never be read back. Told at log-in.
        ShellFixture f;
        lexarion::testing::RecordingPresenter messages(f.app);
        f.folder.Write(log, QByteArray(StudyLogHeader) + '\n');
        const qint64 size = MaxFileBytes(FileKind::StudyLog) + 1;
        QVERIFY(QFile::resize(f.folder.File(log), size));
        f.LogIn();
        QTRY_VERIFY_WITH_TIMEOUT(f.shell.Console() && f.shell.Console()->isVisible(), 5000);
        QCOMPARE(messages.shown.size(), size_t(1));
        QCOMPARE(messages.shown[0].text,
                 UnreadFileMessage(u"学习记录", f.folder.File(log), SaveFault::TooLarge));
        ReportStudyEvent(f.app, graded);
        QCOMPARE(messages.shown.size(), size_t(1));
        QCOMPARE(QFileInfo(f.folder.File(log)).size(), size);
        QVERIFY(QFile::remove(f.folder.File(log)));
        f.shell.Terminate();
        QTRY_COMPARE(f.finished.count(), 1);
    }
    {
        ShellFixture f;
        lexarion::testing::RecordingPresenter messages(f.app);
        f.folder.Write(
            "users/Alice/studylog.txt",
            "# Lexarion study log 1\n" +
                FormatStudyLogLine(EntryOf({StudyEventKind::Graded, "ability", "cet-4.wsl",
                                            QDateTime::currentDateTime(), 1, 900})));
        const QByteArray alices = f.folder.Read("users/Alice/studylog.txt");
        f.folder.MakeFolder("users/Bob");
        QVERIFY(QFile::link(f.folder.File("users/Alice/studylog.txt"),
                            f.folder.File("users/Bob/studylog.txt")));
        f.LogIn();
        QTRY_VERIFY_WITH_TIMEOUT(f.shell.Console() && f.shell.Console()->isVisible(), 5000);
        QCOMPARE(messages.shown.size(), size_t(1));
        QCOMPARE(messages.shown[0].text,
                 UnreadFileMessage(u"学习记录", f.folder.File("users/Bob/studylog.txt"),
                                   SaveFault::LinkOutside));
        QVERIFY(!StudyMemoryOf(f.app)->Model().Find(u"ability"));
        ReportStudyEvent(f.app, graded);
        QCOMPARE(messages.shown.size(), size_t(1));
        QCOMPARE(f.folder.Read("users/Alice/studylog.txt"), alices);
        f.shell.Terminate();
        QTRY_COMPARE(f.finished.count(), 1);
    }
}

// At log-in, a file in the study log's place that is no study log is renamed aside, and the
// learner is told where its bytes are; a log saved by an editor with CR LF line ends and a
// byte-order mark is read as it is, without a word.
void ShellTest::aStudyLogSetAsideIsToldWithWhereItsBytesAre() {
    const QString log = QStringLiteral("users/Bob/studylog.txt");
    {
        ShellFixture f;
        lexarion::testing::RecordingPresenter messages(f.app);
        const QByteArray garbage = QByteArrayLiteral("\x13\xfe random bytes\x00\x01");
        f.folder.Write(log, garbage);
        f.LogIn();
        QTRY_VERIFY_WITH_TIMEOUT(f.shell.Console() && f.shell.Console()->isVisible(), 5000);
        const QString aside = StudyMemoryOf(f.app)->SetAsidePath();
        QVERIFY(aside.startsWith(f.folder.File(log) + ".unreadable-"));
        QCOMPARE(f.folder.Read(QDir(f.folder.Path()).relativeFilePath(aside)), garbage);
        QCOMPARE(messages.shown.size(), size_t(1));
        QCOMPARE(messages.shown[0].text, SetAsideMessage(u"学习记录", f.folder.File(log), aside));
        QVERIFY(messages.shown[0].text.contains(QDir::toNativeSeparators(aside)));
        f.shell.Terminate();
        QTRY_COMPARE(f.finished.count(), 1);
    }
    {
        ShellFixture f;
        lexarion::testing::RecordingPresenter messages(f.app);
        QByteArray bytes = "\xEF\xBB\xBF" + QByteArray(StudyLogHeader) + "\r\n";
        for (const char* word : {"abandon", "ability"})
            bytes +=
                FormatStudyLogLine(EntryOf({StudyEventKind::Graded, word, "cet-4.wsl",
                                            QDateTime::currentDateTime().addDays(-30), 3, 900}))
                    .replace("\n", "\r\n");
        f.folder.Write(log, bytes);
        f.LogIn();
        QTRY_VERIFY_WITH_TIMEOUT(f.shell.Console() && f.shell.Console()->isVisible(), 5000);
        QCOMPARE(messages.shown.size(), size_t(0));
        QVERIFY(StudyMemoryOf(f.app)->SetAsidePath().isEmpty());
        QCOMPARE(StudyMemoryOf(f.app)->Model().Size(), 2);
        QCOMPARE(f.shell.Console()->DueLabel()->text(), QStringLiteral("今日待复习 2 个单词"));
        f.shell.Terminate();
        QTRY_COMPARE(f.finished.count(), 1);
    }
}

// A log of a hundred megabytes takes a while to read at log-in: the splash comes back and says
// how far the reading is, and goes once the console is there.
void ShellTest::aLargeStudyLogIsReadWithItsProgressOnTheSplash() {
    ShellFixture f;
    const QDateTime month = QDateTime::currentDateTime().addDays(-30);
    const QByteArray shown =
        FormatStudyLogLine(EntryOf({StudyEventKind::Shown, "about", "cet-4.wsl", month, 0, -1}));
    f.folder.Write("users/Bob/studylog.txt",
                   QByteArray(StudyLogHeader) + '\n' +
                       shown.repeated(100 * 1024 * 1024 / shown.size()) +
                       FormatStudyLogLine(EntryOf(
                           {StudyEventKind::Graded, "ability", "cet-4.wsl", month, 3, 900})));
    // What the splash says while the reading goes on (the program's timers still run then).
    QStringList told;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, [&] {
        const WelcomeForm* splash = f.shell.Welcome();
        if (splash && splash->isVisible() && !splash->ProgressText().isEmpty() &&
            (told.isEmpty() || told.back() != splash->ProgressText()))
            told.append(splash->ProgressText());
    });
    watch.start();
    f.LogIn();
    QTRY_VERIFY_WITH_TIMEOUT(f.shell.Console() && f.shell.Console()->isVisible(), 120000);
    watch.stop();
    QVERIFY2(told.size() >= 2, qPrintable(told.join(u' ')));
    for (const QString& text : told)
        QVERIFY2(text.startsWith(u"正在读取学习记录……"_qs) && text.endsWith(u'%'),
                 qPrintable(text));
    QVERIFY(!f.shell.Welcome() || !f.shell.Welcome()->isVisible());
    QCOMPARE(StudyMemoryOf(f.app)->Model().Size(), 1);
    QCOMPARE(f.shell.Console()->DueLabel()->text(), QStringLiteral("今日待复习 1 个单词"));
    f.shell.Terminate();
    QTRY_COMPARE(f.finished.count(), 1);
}

// Alt and a letter, or the letter alone in an open menu, chooses one item: every level of every
// menu the program makes, with the word window open and its menu refreshed, gives each letter
// to one item only, and every item that can be chosen has one.
void ShellTest::everyMenuLevelGivesEachAccessKeyToOneItem() {
    ShellFixture f;
    f.LogIn();
    QTRY_VERIFY_WITH_TIMEOUT(f.shell.Console() && f.shell.Console()->isVisible(), 5000);
    f.shell.Run(Command::OpenRememberForm, CommandOrigin::Menu);
    QTRY_VERIFY(f.shell.WordWindow());
    f.shell.Icon()->RememberFormCheckMainMenu();
    f.shell.Icon()->RefreshMainMenu();

    int menus = 0;
    for (QWidget* widget : QApplication::allWidgets()) {
        const auto* menu = qobject_cast<QMenu*>(widget);
        if (!menu)
            continue;
        ++menus;
        QMap<QKeySequence, QStringList> holders;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            const QKeySequence key = QKeySequence::mnemonic(action->text());
            QVERIFY2(!key.isEmpty(),
                     qPrintable(menu->title() + QStringLiteral(": ") + action->text()));
            holders[key] << action->text();
        }
        for (auto it = holders.cbegin(); it != holders.cend(); ++it)
            QVERIFY2(it.value().size() == 1, qPrintable(menu->title() + QStringLiteral(": ") +
                                                        it.value().join(QStringLiteral(" / "))));
    }
    // The tray menu and the word window's, with their three submenus.
    QVERIFY2(menus >= 5, qPrintable(QString::number(menus)));

    f.shell.Terminate();
    QTRY_COMPARE(f.finished.count(), 1);
}

QTEST_MAIN(ShellTest)
#include "shell_test.moc"
