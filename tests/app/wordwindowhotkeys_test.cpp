// The word window's hot keys and its display settings in the running shell: the stored
// combinations registered from the window's load to its close and off while the settings
// dialog is open, a pressed key running its slot's command, and the dialog opened from the
// memorization menu applying to the open window.

#include "app/ui/controlform.h"
#include "app/ui/iconform.h"
#include "app/ui/loginform.h"
#include "app/ui/shell.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "memorize/ui/rememberform.h"
#include "memorize/ui/remembersettingform.h"
#include "memorize/ui/scankeybox.h"
#include "memory/studylog.h"
#include "practice/ui/reviewform.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/picturebox.h"
#include "skin/ui/radioboxxp.h"
#include "skin/ui/sliderxp.h"
#include "skin/ui/tablepagexp.h"
#include "skin/ui/textboxxp.h"
#include "support/recordinghotkeys.h"
#include "support/recordingpresenter.h"
#include "support/recordingspeech.h"
#include "support/savegrab.h"
#include "support/userfixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QtTest>

using namespace lexarion;
using lexarion::testing::Gb;
using lexarion::testing::RecordingHotKeys;
using lexarion::testing::RecordingPresenter;
using lexarion::testing::RecordingSpeech;
using lexarion::testing::SaveGrab;
using lexarion::testing::UserFixture;

namespace {

constexpr int Ctrl = 2;
constexpr int Alt = 4;
constexpr int F1 = 112;
constexpr int F2 = 113;
constexpr int Right = 39;

struct HotKeyShell : UserFixture {
    RecordingHotKeys* keys = nullptr;
    Shell shell{app, Services()};

    HotKeyShell() {
        folder.Write("Dicts/cet-4.wsl", Gb("one#一\r\ntwo#二\r\nthree#三\r\n"));
        // Ctrl+F1 plays and pauses, Ctrl+F2 reads again (held by another program), Right
        // steps to the next word.
        folder.Write("users/Bob/config.ini",
                     "[TipOnDaySetting]\r\nShowOnStart=0\r\n[General]\r\nShowAsGroup=0\r\n"
                     "[RememberSetting]\r\nFullScreen=0\r\nWinWidth=9000\r\nWinHeight=4500\r\n"
                     "HotKey0=624\r\nHotKey1=625\r\nHotKey5=39\r\n");
    }
    ShellServices Services() {
        ShellServices services;
        services.makeSpeech = [] { return std::make_unique<RecordingSpeech>(); };
        services.makeHotKeys = [this](HotKeys::Delivery delivery) {
            auto made = std::make_unique<RecordingHotKeys>(std::move(delivery));
            made->refused.insert({Ctrl, F2});
            keys = made.get();
            return made;
        };
        return services;
    }
    RememberForm* OpenWordWindow() {
        shell.Start();
        shell.Login()->UserTextBox()->SetText(QStringLiteral("Bob"));
        QTest::mouseClick(shell.Login()->LoginButton(), Qt::LeftButton);
        if (!QTest::qWaitFor([this] { return shell.Console() && shell.Console()->isVisible(); },
                             5000))
            return nullptr;
        shell.Run(Command::OpenRememberForm, CommandOrigin::Console);
        RememberForm* form = shell.WordWindow();
        return form && QTest::qWaitForWindowExposed(form) ? form : nullptr;
    }
    RememberSettingForm* OpenSettings() {
        shell.Icon()->Item(QStringLiteral("RememberFormSetingMenu"))->trigger();
        return qobject_cast<RememberSettingForm*>(shell.Window(ShellWindow::RememberSettingForm));
    }
    QAction* Item(const char* name) { return shell.Icon()->Item(QString::fromLatin1(name)); }
};

} // namespace

class WordWindowHotKeysTest : public QObject {
    Q_OBJECT
private slots:
    void registeredWhileTheWindowIsOpenAndOffWhileItsSettingsAre();
    void theSettingsApplyToTheOpenWindow();
    void closingTheWindowTakesItsSettingsAlong();
    void aHandEditOfTheHotKeysRegistersThemAnew();
    void theDesktopsLaterAnswerReachesTheOpenPage();
    void eachSlotRunsItsMenuCommand();
};

void WordWindowHotKeysTest::registeredWhileTheWindowIsOpenAndOffWhileItsSettingsAre() {
    HotKeyShell f;
    QPointer<RememberForm> form = f.OpenWordWindow();
    QVERIFY(form);
    // The refused combination is left out; the others are registered with slot + 1.
    using Registration = std::tuple<QObject*, int, int, int>;
    QCOMPARE(f.keys->registered,
             (std::vector<Registration>{{form, 1, Ctrl, F1}, {form, 6, 0, Right}}));
    QVERIFY(f.shell.Hooks().IsHooked(form));
    // The user is told which combination did not register, once, beside the window.
    auto* notice = form->findChild<QMessageBox*>(QStringLiteral("ProgramNotice"));
    QVERIFY(notice);
    QVERIFY(notice->text().contains(u"再朗读一次（Ctrl + F2）"_qs));
    QCOMPARE(notice->windowModality(), Qt::NonModal);
    notice->close();

    QVERIFY(f.keys->Press(0, Right));
    QCOMPARE(form->Playback().Word().text, QStringLiteral("one"));
    QVERIFY(!form->Playback().Timer1().isActive());
    QVERIFY(f.keys->Press(Ctrl, F1));
    QVERIFY(f.Item("RememberFormPlayMenu")->isChecked());
    QVERIFY(form->Playback().Timer1().isActive());
    QCOMPARE(form->Playback().Word().text, QStringLiteral("two")); // playing steps at once
    QVERIFY(f.keys->Press(Ctrl, F1));
    QVERIFY(!f.Item("RememberFormPlayMenu")->isChecked());
    QVERIFY(!form->Playback().Timer1().isActive());

    // The settings dialog: over the word window, the keys off and the tray menu closed.
    QPointer<RememberSettingForm> settings = f.OpenSettings();
    QVERIFY(settings);
    QCOMPARE(settings->parentWidget(), form.data());
    QVERIFY(settings->isVisible());
    QVERIFY(!f.app.dialogShowing);
    QCOMPARE(f.keys->HeldCount(), size_t(0));
    QVERIFY(!f.shell.Hooks().IsHooked(form));
    QVERIFY(!f.shell.Icon()->MainMenu()->isEnabled());
    QVERIFY(!f.keys->Press(0, Right));
    QCOMPARE(settings->HotKeyBox(0)->findChild<TextBoxXP*>()->Text(), QStringLiteral("Ctrl + F1"));
    // The hot-key page says it too, every time.
    const auto* limitation = settings->findChild<QLabel*>(QStringLiteral("HotKeyLimitationLabel"));
    QVERIFY(limitation);
    QVERIFY(limitation->text().contains(u"再朗读一次（Ctrl + F2）"_qs));
    QTest::mouseClick(settings->Page(2)->Face(), Qt::LeftButton);
    QTRY_VERIFY(limitation->isVisible());
    // The note fits inside the page's frame, below the last row of boxes.
    QVERIFY(limitation->heightForWidth(limitation->width()) <= limitation->height());
    QVERIFY(limitation->geometry().top() > settings->HotKeyBox(7)->geometry().bottom());
    SaveGrab(settings, QStringLiteral("hotkey-page-limitation.png"));
    // The menu item brings the open dialog forward rather than a second one.
    QCOMPARE(f.OpenSettings(), settings.data());

    QTest::mouseClick(settings->CancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!settings);
    QCOMPARE(f.keys->HeldCount(), size_t(2));
    QVERIFY(f.shell.Hooks().IsHooked(form));
    QVERIFY(f.shell.Icon()->MainMenu()->isEnabled());
    QVERIFY(f.keys->Press(0, Right));
    QCOMPARE(form->Playback().Word().text, QStringLiteral("three"));

    // The close request gives every key back.
    f.Item("RememberFormExitMenu")->trigger();
    QCOMPARE(f.keys->HeldCount(), size_t(0));
    QVERIFY(!f.shell.Hooks().IsHooked(form));
    QTRY_VERIFY(!form);
}

void WordWindowHotKeysTest::theSettingsApplyToTheOpenWindow() {
    HotKeyShell f;
    QPointer<RememberForm> form = f.OpenWordWindow();
    QVERIFY(form);
    RememberSettingForm* settings = f.OpenSettings();
    QVERIFY(settings);
    settings->IntervalSlider()->SetValue(45);
    settings->WordColorSwatch()->SetColorNumber(255);
    settings->DirectionOption(2)->SetValue(true);
    settings->HotKeyBox(0)->SetScanShift(Alt);
    settings->HotKeyBox(0)->SetScanKeyCode('A');
    QTest::mouseClick(settings->ApplyButton(), Qt::LeftButton);

    QCOMPARE(form->Playback().Timer1().interval(), 45000);
    QCOMPARE(form->WordColor(), QColor(Qt::red));
    QVERIFY(f.Item("RememberFormDirectionSubMenu2")->isChecked());
    QVERIFY(!f.Item("RememberFormDirectionSubMenu0")->isChecked());
    QCOMPARE(ReadSetting(f.app, "RememberSetting", "HotKey0", QString()), QStringLiteral("1089"));
    // Still off until the dialog closes; then the new combination is the one registered.
    QCOMPARE(f.keys->HeldCount(), size_t(0));
    QTest::mouseClick(settings->OKButton(), Qt::LeftButton);
    QTRY_VERIFY(!f.shell.Window(ShellWindow::RememberSettingForm));
    QVERIFY(f.keys->Press(Alt, 'A'));
    QVERIFY(form->Playback().Timer1().isActive());
    QCOMPARE(form->Playback().Timer1().interval(), 45000);
    QVERIFY(!f.keys->Press(Ctrl, F1));
}

// Combinations put in the settings file by hand while the window is open are registered at
// once in place of the old ones; none is registered while the display settings are open.
void WordWindowHotKeysTest::aHandEditOfTheHotKeysRegistersThemAnew() {
    HotKeyShell f;
    QPointer<RememberForm> form = f.OpenWordWindow();
    QVERIFY(form);
    QVERIFY(f.keys->Press(0, Right));
    QByteArray text = f.folder.Read("users/Bob/config.ini");
    QVERIFY(text.contains("HotKey5=39\r\n"));
    text.replace("HotKey5=39\r\n", "HotKey5=1089\r\n"); // Alt+A steps to the next word now
    f.folder.Write("users/Bob/config.ini", text);
    QTRY_VERIFY(f.keys->Press(Alt, 'A'));
    QVERIFY(!f.keys->Press(0, Right));
    QVERIFY(f.keys->Press(Ctrl, F1));
    QVERIFY(f.shell.Hooks().IsHooked(form));

    RememberSettingForm* settings = f.OpenSettings();
    QVERIFY(settings);
    WriteSetting(f.app, "RememberSetting", "HotKey5", "1090"); // Alt+B
    QCOMPARE(f.keys->HeldCount(), size_t(0));
    QTest::mouseClick(settings->CancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!f.shell.Window(ShellWindow::RememberSettingForm));
    QVERIFY(f.keys->Press(Alt, 'B'));
}

void WordWindowHotKeysTest::closingTheWindowTakesItsSettingsAlong() {
    HotKeyShell f;
    QPointer<RememberForm> form = f.OpenWordWindow();
    QVERIFY(form);
    QPointer<RememberSettingForm> settings = f.OpenSettings();
    QVERIFY(settings);
    form->close();
    QTRY_VERIFY(!form);
    QTRY_VERIFY(!settings);
    // No key is registered for a window that has gone, and the tray menu is open again.
    QCOMPARE(f.keys->HeldCount(), size_t(0));
    QVERIFY(f.shell.Icon()->MainMenu()->isEnabled());
    // Without a word window the menu item opens nothing.
    QVERIFY(!f.OpenSettings());
}

// The book's keys, the grades' keys and the review's key run the commands their menu items give,
// through the one dispatcher.
void WordWindowHotKeysTest::eachSlotRunsItsMenuCommand() {
    HotKeyShell f;
    // Ctrl+F3 adds to the new-word book, Ctrl+F4 deletes from it, Ctrl+F5 is "认识", Ctrl+F6
    // opens the review.
    f.folder.Write("users/Bob/config.ini",
                   "[TipOnDaySetting]\r\nShowOnStart=0\r\n[General]\r\nShowAsGroup=0\r\n"
                   "[RememberSetting]\r\nFullScreen=0\r\nAutoPlay=0\r\nHotKey2=626\r\n"
                   "HotKey3=627\r\nHotKey9=628\r\nHotKey11=629\r\n");
    QPointer<RememberForm> form = f.OpenWordWindow();
    QVERIFY(form);
    if (auto* notice = form->findChild<QMessageBox*>(QStringLiteral("ProgramNotice")))
        notice->close();
    f.shell.Run(Command::NextWord, CommandOrigin::Menu);
    QCOMPARE(form->Playback().Word().text, QStringLiteral("one"));

    const auto press = [&](int key) { return f.keys->Press(Ctrl, key); };
    QVERIFY(press(114));
    QCOMPARE(form->Notice()->text(), AddedToMyDictNotice.toString());
    QVERIFY(press(114));
    QCOMPARE(form->Notice()->text(), AlreadyInMyDictNotice.toString());
    // Deleting works on the new-word book only: on another list it says so.
    RecordingPresenter messages(f.app);
    QVERIFY(press(115));
    QCOMPARE(messages.shown.size(), size_t(1));
    QVERIFY(messages.shown[0].text.contains(u"你不能删除"_qs));

    QVERIFY(press(116));
    const auto graded = [&f] {
        std::vector<std::pair<QString, int>> found;
        for (const StudyLogEntry& entry :
             ReadStudyLog(f.folder.File("users/Bob/studylog.txt")).entries)
            if (entry.kind == StudyEventKind::Graded)
                found.emplace_back(entry.word, entry.rating);
        return found;
    };
    QCOMPARE(graded(), (std::vector<std::pair<QString, int>>{{QStringLiteral("one"), 3}}));
    QVERIFY(!f.shell.Window(ShellWindow::ReviewForm));
    QVERIFY(press(117));
    QVERIFY(qobject_cast<ReviewForm*>(f.shell.Window(ShellWindow::ReviewForm)));
}

// Where the desktop binds the keys itself (the portal), its combinations come after the page
// is built, and again whenever its user changes them: the open page tells them.
void WordWindowHotKeysTest::theDesktopsLaterAnswerReachesTheOpenPage() {
    HotKeyShell f;
    f.keys->refused.clear();
    QPointer<RememberForm> form = f.OpenWordWindow();
    QVERIFY(form);
    // Each key described by its slot for the desktop's own settings.
    using Described = std::pair<QString, QString>;
    QCOMPARE(f.keys->described[1], (Described{"HotKey0", "播放/暂停"}));
    QCOMPARE(f.keys->described[2], (Described{"HotKey1", "再朗读一次"}));
    QCOMPARE(f.keys->described[6], (Described{"HotKey5", "下一个"}));
    QPointer<RememberSettingForm> settings = f.OpenSettings();
    QVERIFY(settings);
    QTest::mouseClick(settings->Page(2)->Face(), Qt::LeftButton);
    QVERIFY(!settings->findChild<QLabel*>(QStringLiteral("HotKeyLimitationLabel")));

    f.keys->assigned = {{1, QStringLiteral("Meta+1")}};
    f.keys->TellAssignments();
    const auto* note = settings->findChild<QLabel*>(QStringLiteral("HotKeyLimitationLabel"));
    QVERIFY(note);
    QCOMPARE(note->text(), QStringLiteral("桌面为热键设定的组合键：播放/暂停：Meta+1。"));
    QTRY_VERIFY(note->isVisible());
    QVERIFY(note->geometry().top() > settings->HotKeyBox(7)->geometry().bottom());
    f.keys->assigned[6] = QStringLiteral("Ctrl+Alt+N");
    f.keys->TellAssignments();
    QCOMPARE(note->text(),
             QStringLiteral("桌面为热键设定的组合键：播放/暂停：Meta+1、下一个：Ctrl+Alt+N。"));
    SaveGrab(settings, QStringLiteral("hotkey-page-desktop-combinations.png"));
    // The desktop unbinds them all: nothing to tell, no note.
    f.keys->assigned.clear();
    f.keys->TellAssignments();
    QVERIFY(!note->isVisible());
    QTest::mouseClick(settings->CancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!settings);
    // The page is gone: the news reaches nobody.
    f.keys->assigned = {{1, QStringLiteral("Meta+9")}};
    f.keys->TellAssignments();
}

QTEST_MAIN(WordWindowHotKeysTest)
#include "wordwindowhotkeys_test.moc"
