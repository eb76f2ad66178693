// The word window in the running shell: opened from the console and the tray menu, commanded
// by every item of the memorization menu, paced by the owner window's speech notifications, and
// closed by its menu and by the program's end.

#include "app/ui/controlform.h"
#include "app/ui/iconform.h"
#include "app/ui/loginform.h"
#include "app/ui/shell.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "memorize/ui/rememberform.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/textboxxp.h"
#include "support/recordingspeech.h"
#include "support/userfixture.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

using namespace lexarion;
using lexarion::testing::Gb;
using lexarion::testing::RecordingSpeech;
using lexarion::testing::UserFixture;

namespace {

// Fixture that logs user Bob into a full shell over a test folder holding two dictionaries and a
// config.ini. `speech` is declared before `shell`, so its nullptr initializer runs first and
// cannot overwrite the pointer that the speech factory stores. `finished` is declared after
// `shell` so that it can watch a shell that already exists.
struct WordShell : UserFixture {
    RecordingSpeech* speech = nullptr;
    Shell shell{app, Services()};
    QSignalSpy finished{&shell, &Shell::Finished};

    WordShell() {
        // Four words, so a later check can tell "three" apart from the list's end. The second
        // dictionary has two words so that loading it shows up as a count of 2.
        folder.Write("Dicts/cet-4.wsl", Gb("one#一\r\ntwo#二\r\nthree#三\r\nfour#四\r\n"));
        folder.Write("Dicts/toefl.wsl", Gb("alpha#甲\r\nbeta#乙\r\n"));
        // FullScreen=0 starts the window in a frame. WinWidth 9000 and WinHeight 4500 later come
        // back as a 600 x 300 window and stay 9000 in the file.
        folder.Write("users/Bob/config.ini",
                     "[TipOnDaySetting]\r\nShowOnStart=0\r\n[General]\r\nShowAsGroup=0\r\n"
                     "[RememberSetting]\r\nFullScreen=0\r\nWinWidth=9000\r\nWinHeight=4500\r\n");
    }
    ShellServices Services() {
        ShellServices services;
        // The factory records the engine it hands over, so tests can read and clear
        // `speech->calls` and emit its notifications.
        services.makeSpeech = [this] {
            auto engine = std::make_unique<RecordingSpeech>();
            speech = engine.get();
            return engine;
        };
        return services;
    }
    // Returns false if the console is not visible within 5000 ms, so each test wraps it in
    // QVERIFY.
    bool LogIn() {
        shell.Start();
        shell.Login()->UserTextBox()->SetText(QStringLiteral("Bob"));
        QTest::mouseClick(shell.Login()->LoginButton(), Qt::LeftButton);
        return QTest::qWaitFor([this] { return shell.Console() && shell.Console()->isVisible(); },
                               5000);
    }
    QAction* Item(const char* name) { return shell.Icon()->Item(QString::fromLatin1(name)); }
    // An empty default, so a missing key reads as an empty string rather than a value.
    QString Setting(const char* section, const char* key) {
        return ReadSetting(app, section, key, QString());
    }
    void Set(const char* section, const char* key, const char* value) {
        WriteSetting(app, section, key, value);
    }
};

} // namespace

class WordWindowTest : public QObject {
    Q_OBJECT
private slots:
    void theConsoleAndTheTrayOpenOneWindow();
    void theMenuCommandsTheWindow();
    void theSpeechNotificationsPaceTheWords();
    void theProgressSlotsSaveAndLoad();
    void closedByItsMenuAndByTheProgramsEnd();
    void theWindowsKeysWorkAsTheMenuItems();
};

void WordWindowTest::theConsoleAndTheTrayOpenOneWindow() {
    WordShell f;
    QVERIFY(f.LogIn());
    QVERIFY(!f.shell.WordWindow());
    f.shell.Run(Command::OpenRememberForm, CommandOrigin::Console);
    // QPointer turns null once the form is deleted, which is how later tests see a close finish.
    QPointer<RememberForm> form = f.shell.WordWindow();
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QCOMPARE(f.shell.Icon()->WordWindow(), form.data());
    // A second open request with the default origin must reuse the window rather than build
    // another one.
    f.shell.Run(Command::OpenRememberForm);
    QCOMPARE(f.shell.WordWindow(), form.data());
    QVERIFY(form->isVisible());
}

void WordWindowTest::theMenuCommandsTheWindow() {
    WordShell f;
    QVERIFY(f.LogIn());
    f.shell.Run(Command::OpenRememberForm, CommandOrigin::Console);
    RememberForm* form = f.shell.WordWindow();
    QVERIFY(QTest::qWaitForWindowExposed(form));

    // Play: the item's own toggle and the command's inversion make one change.
    QVERIFY(!f.Item("RememberFormPlayMenu")->isChecked());
    f.Item("RememberFormPlayMenu")->trigger();
    QVERIFY(f.Item("RememberFormPlayMenu")->isChecked());
    // Playing steps at once, so index 1 means the window is already showing "one", and pausing
    // stops Timer1.
    QVERIFY(form->Playback().Timer1().isActive());
    QCOMPARE(f.app.currentWordIndex, 1);
    f.Item("RememberFormPlayMenu")->trigger();
    QVERIFY(!f.Item("RememberFormPlayMenu")->isChecked());
    QVERIFY(!form->Playback().Timer1().isActive());

    f.Item("RememberFormNextWordMenu")->trigger();
    f.Item("RememberFormNextWordMenu")->trigger();
    // From "one", two steps forward reach "three", and one step back gives "two".
    QCOMPARE(form->Playback().Word().text, QStringLiteral("three"));
    f.Item("RememberFormPreWordMenu")->trigger();
    QCOMPARE(form->Playback().Word().text, QStringLiteral("two"));
    f.speech->calls.clear();
    f.Item("RememberFormReadAgainMenu")->trigger();
    // The speech engine receives the word in upper case.
    QCOMPARE(f.speech->calls, QStringList({"Speak TWO"}));

    // Direction 1 makes the next-word step go from "two" back to "one".
    f.Item("RememberFormDirectionSubMenu1")->trigger();
    f.Item("RememberFormNextWordMenu")->trigger();
    QCOMPARE(form->Playback().Word().text, QStringLiteral("one"));

    f.Item("RememberFormAddToMyDictMenu")->trigger();
    QVERIFY(f.folder.Read("users/Bob/MyDict.wsl").contains("one#"));

    // Syncs the check marks from the settings before they are read, as is done before the menu
    // pops up.
    f.shell.Icon()->RememberFormCheckMainMenu();
    QVERIFY(!f.Item("RememberFormFullScreenMenu")->isChecked());
    f.Item("RememberFormFullScreenMenu")->trigger();
    QCOMPARE(form->geometry(), QGuiApplication::primaryScreen()->geometry());
    QCOMPARE(f.Setting("RememberSetting", "FullScreen"), QStringLiteral("1"));
    f.Item("RememberFormFullScreenMenu")->trigger();
    // QTRY because the restore can finish after trigger returns. The expected size is the one
    // derived from the stored 9000 x 4500.
    QTRY_COMPARE(form->size(), QSize(600, 300));
    QCOMPARE(f.Setting("RememberSetting", "FullScreen"), QStringLiteral("0"));

    // The group items: grouping on, groups of two.
    f.Set("General", "ShowAsGroup", "1");
    f.Set("General", "GroupSize", "2");
    f.Set("General", "Group", "1");
    f.shell.Icon()->RememberFormCheckMainMenu(); // as before the menu pops up
    f.Item("RememberFormNextGroupMenu")->trigger();
    // Synced again so that the previous-group step starts from group 2.
    f.shell.Icon()->RememberFormCheckMainMenu();
    QCOMPARE(f.Setting("General", "Group"), QStringLiteral("2"));
    f.Item("RememberFormPreGroupMenu")->trigger();
    QCOMPARE(f.Setting("General", "Group"), QStringLiteral("1"));
}

void WordWindowTest::theSpeechNotificationsPaceTheWords() {
    WordShell f;
    QVERIFY(f.LogIn());
    // DelayExplanation hides the meaning until speech ends, and EnableSpeak makes playback call
    // the engine.
    f.Set("RememberSetting", "DelayExplanation", "1");
    f.Set("RememberSetting", "EnableSpeak", "1");
    f.shell.Run(Command::OpenRememberForm, CommandOrigin::Console);
    RememberForm* form = f.shell.WordWindow();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    f.Item("RememberFormPlayMenu")->trigger();
    QVERIFY(!form->Label(WordLabelKind::Explanation)->isVisible());
    // QTRY because the first word is spoken after playback starts, not inside trigger.
    QTRY_COMPARE(f.speech->calls.value(0), QStringLiteral("Speak ONE"));
    // While speech runs, the tray holds the speaking flag and Timer1 stays stopped, so the next
    // word waits for the voice.
    emit f.speech->SpeakingStarted();
    QVERIFY(f.shell.Icon()->RememberFormSpeakingStarted);
    QVERIFY(!form->Playback().Timer1().isActive());
    // The finish notification clears the flag, reveals the explanation and restarts the timer.
    emit f.speech->SpeakingFinished();
    QVERIFY(!f.shell.Icon()->RememberFormSpeakingStarted);
    QVERIFY(form->Label(WordLabelKind::Explanation)->isVisible());
    QVERIFY(form->Playback().Timer1().isActive());
}

void WordWindowTest::theProgressSlotsSaveAndLoad() {
    WordShell f;
    QVERIFY(f.LogIn());
    f.shell.Run(Command::OpenRememberForm, CommandOrigin::Console);
    RememberForm* form = f.shell.WordWindow();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    f.Item("RememberFormNextWordMenu")->trigger();
    f.Item("RememberFormNextWordMenu")->trigger();
    // Saving slot 1 at index 2 puts the list's name and the index 2 into both the save caption and
    // the load caption.
    f.Item("RememberFormSaveLoadSubMenu1")->trigger();
    QCOMPARE(f.Item("RememberFormSaveLoadSubMenu1")->text(),
             QStringLiteral("进度 &1: 四级词汇[2]"));
    QCOMPARE(f.Item("RememberFormReadLoadSubMenu1")->text(),
             QStringLiteral("进度 &1: 四级词汇[2]"));

    // Slot 0 is filled by hand with the two-word dictionary at index 1, so loading it switches
    // lists and the next word is "beta".
    f.Set("RememberSetting", "SaveDictionaryFile0", "toefl.wsl");
    f.Set("RememberSetting", "SaveLoad0", "1");
    f.Item("RememberFormReadLoadSubMenu0")->trigger();
    QCOMPARE(f.app.wordList.Count(), 2);
    f.Item("RememberFormNextWordMenu")->trigger();
    QCOMPARE(form->Playback().Word().text, QStringLiteral("beta"));

    // Slot 1 brings back the four-word list at index 2, so the next word is "three".
    f.Item("RememberFormReadLoadSubMenu1")->trigger();
    QCOMPARE(f.app.wordList.Count(), 4);
    f.Item("RememberFormNextWordMenu")->trigger();
    QCOMPARE(form->Playback().Word().text, QStringLiteral("three"));
}

void WordWindowTest::closedByItsMenuAndByTheProgramsEnd() {
    WordShell f;
    QVERIFY(f.LogIn());
    f.shell.Run(Command::OpenRememberForm, CommandOrigin::Console);
    QPointer<RememberForm> form = f.shell.WordWindow();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    f.Item("RememberFormNextWordMenu")->trigger();
    f.Item("RememberFormExitMenu")->trigger();
    // The exit item deletes the window asynchronously, and SaveLast records the index 1 that it
    // showed.
    QTRY_VERIFY(!form);
    QCOMPARE(f.Setting("RememberSetting", "SaveLast"), QStringLiteral("1"));
    QVERIFY(!f.shell.Icon()->WordWindow());

    // "上一次的进度" goes back to where the window was closed.
    f.app.currentWordIndex = 3;
    // Index 3 is set first so that the load visibly returns to the saved 1.
    f.Item("RememberFormReadLastLoadMenu")->trigger();
    QCOMPARE(f.app.currentWordIndex, 1);

    f.shell.Run(Command::OpenRememberForm);
    form = f.shell.WordWindow();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    f.Item("RememberFormNextWordMenu")->trigger();
    f.Item("RememberFormNextWordMenu")->trigger();
    // Terminate must emit Finished exactly once and still save the position, which has moved from
    // 1 to 3. Ending the program leaves WinWidth at the fixture's 9000.
    f.shell.Terminate();
    QTRY_COMPARE(f.finished.count(), 1);
    QTRY_VERIFY(!form); // released once back in the event loop
    QCOMPARE(f.Setting("RememberSetting", "SaveLast"), QStringLiteral("3"));
    QCOMPARE(f.Setting("RememberSetting", "WinWidth"), QStringLiteral("9000"));
}

void WordWindowTest::theWindowsKeysWorkAsTheMenuItems() {
    WordShell f;
    QVERIFY(f.LogIn());
    f.shell.Run(Command::OpenRememberForm, CommandOrigin::Console);
    QPointer<RememberForm> form = f.shell.WordWindow();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // Space plays and pauses, with the menu's check mark following.
    QTest::keyClick(form, Qt::Key_Space);
    QVERIFY(f.Item("RememberFormPlayMenu")->isChecked());
    QVERIFY(form->Playback().Timer1().isActive());
    QCOMPARE(form->Playback().Word().text, QStringLiteral("one"));
    QTest::keyClick(form, Qt::Key_Space);
    QVERIFY(!f.Item("RememberFormPlayMenu")->isChecked());
    QVERIFY(!form->Playback().Timer1().isActive());
    QTest::keyClick(form, Qt::Key_Right);
    QTest::keyClick(form, Qt::Key_Right);
    QCOMPARE(form->Playback().Word().text, QStringLiteral("three"));
    QTest::keyClick(form, Qt::Key_Left);
    QCOMPARE(form->Playback().Word().text, QStringLiteral("two"));
    QTest::keyClick(form, Qt::Key_Escape);
    QTRY_VERIFY(!form);
    // Escape closes the window like the exit item and saves the index 2 that "two" was shown at.
    QCOMPARE(f.Setting("RememberSetting", "SaveLast"), QStringLiteral("2"));
}

QTEST_MAIN(WordWindowTest)
#include "wordwindow_test.moc"
