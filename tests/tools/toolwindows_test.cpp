// The windows of the reminders and the general settings over fixture program folders: the
// pop-up's paging and purge, the editor's carrying and enabled states, the settings dialog's
// load, OK and Cancel, and a new skin reaching every open skinned window.

#include "core/appstate.h"
#include "memory/studymemory.h"
#include "platform/speechmodule.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/checkboxxp.h"
#include "skin/ui/formcontrols.h"
#include "skin/ui/framexp.h"
#include "skin/ui/listboxxp.h"
#include "skin/ui/picturebox.h"
#include "skin/ui/radioboxxp.h"
#include "skin/ui/sliderxp.h"
#include "skin/ui/tablepagexp.h"
#include "skin/ui/textboxxp.h"
#include "skin/ui/updownxp.h"
#include "skin/ui/windowhooks.h"
#include "support/recordingspeech.h"
#include "support/rewritecounter.h"
#include "support/userfixture.h"
#include "tools/generalsettings.h"
#include "tools/ui/remindform.h"
#include "tools/ui/remindsettingform.h"
#include "tools/ui/settingform.h"
#include "wordlist/wordentry.h"
#include "wordlist/wordlist.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

using namespace lexarion;
using lexarion::testing::Gb;
using lexarion::testing::UserFixture;

namespace {

// Each fixture holds its own WindowHooks, and every form here is built with its address. That is
// how the tests can ask whether a window was hooked, and how a new skin can reach windows that are
// already open.
struct Fixture : UserFixture {
    WindowHooks hooks;

    // The clock is pinned to one instant, captured by value, until the next SetNow. At
    // "2004-01-05T09:30:00", for example, a record of 20040105 0930 is due and one of 0931 is not.
    void SetNow(const char* isoDateTime) {
        const QDateTime now = QDateTime::fromString(QString::fromLatin1(isoDateTime), Qt::ISODate);
        app.SetClock([now] { return now; });
    }
    // Appends only to the in-memory reminder list. Nothing reaches remind.txt here, so any bytes
    // found in that file later were written by the form under test.
    void Records(const QStringList& lines) {
        for (const QString& line : lines)
            app.reminderList.Append(line);
    }
    // Reads a file relative to the program folder as UTF-8 text. The settings tests use it to look
    // for key=value lines.
    QString File(const char* relative) const {
        return QString::fromUtf8(folder.Read(QString::fromLatin1(relative)));
    }
    // The installation's skins in Skins/.
    void CopySkins() {
        // Copies only the *.bmp files and config.ini of the two named skins, which is all the skin
        // list and previews read. A third skin without a preview is written separately where a
        // test needs it.
        const QString source = QStringLiteral(LEXARION_SKIN_SOURCE_DIR);
        for (const char* skin : {"WindowsXP", "Jade"}) {
            QDirIterator files(source + u'/' + QLatin1String(skin),
                               {QStringLiteral("*.bmp"), QStringLiteral("config.ini")});
            while (files.hasNext()) {
                QFile file(files.next());
                // QVERIFY fails the running test and returns from this helper only. The caller
                // goes on, but the test is already marked failed.
                QVERIFY(file.open(QIODevice::ReadOnly));
                folder.Write(QStringLiteral("Skins/") + QLatin1String(skin) + u'/' +
                                 files.fileName(),
                             file.readAll());
            }
        }
    }
};

// Clicks at the centre, so the press lands inside the skinned control whatever its size.
void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// A no-op unless LEXARION_GRAB_FOLDER is set. Normal runs leave no pictures behind, while a run
// with the variable set keeps screenshots of each window under the given name.
void SaveGrab(QWidget* widget, const QString& name) {
    const QString folder = qEnvironmentVariable("LEXARION_GRAB_FOLDER");
    if (!folder.isEmpty())
        widget->grab().save(folder + u'/' + name);
}

// Builds word-list bytes of `count` lines, each "word<i>#" plus the GB-encoded 词 and CRLF.
// Words(2), for instance, gives a word0 line and a word1 line.
QByteArray Words(int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "word" + QByteArray::number(i) + "#" + Gb("词") + "\r\n";
    return bytes;
}

} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows for the slot of the same
// name, which then runs once per row.
class ToolWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void popUpPagesThroughTheDueRecordsAndPurgesThemWhenClosed();
    void editorCarriesStepsPastALimit_data();
    void editorCarriesStepsPastALimit();
    void editorEnablesItsControlsExactlyWhileThereAreRecords();
    void editorWritesTypedTextThroughAndSavesWhenClosed();
    void editorWritesABurstOfTypingOnceAndAtTheClose();
    void keysCloseEachReminderWindow_data();
    void keysCloseEachReminderWindow();
    void settingsLoadShowsTheStoredValues();
    void settingsSayWhenSpeechIsUnavailable();
    void settingsOkAsksBeforeLoadingAnotherList_data();
    void settingsOkAsksBeforeLoadingAnotherList();
    void settingsCancelWritesNothing();
    void settingsStepsAreABlockOfTheirOwnAndReachTheModel();
    void settingsNameTheListsAndOrderThem();
    void settingsOfAFreshUserShowWhatTheProgramDoesAndOkWritesNothing();
    void groupSizeIsSetByKeysByTypingAndByTheUpDown();
    void newSkinReachesEveryOpenSkinnedWindow();
};

// At 09:30 the two 0930 records are due and the 0931 one is not, so the pop-up opens on page 1 of
// 2. The pages follow list order: 交作业 first, then 开会.
void ToolWindowsTest::popUpPagesThroughTheDueRecordsAndPurgesThemWhenClosed() {
    Fixture f;
    f.SetNow("2004-01-05T09:30:00");
    f.Records(
        {u"20040105\t0930\t交作业"_qs, u"20040105\t0931\t还没到"_qs, u"20040105\t0930\t开会"_qs});
    QPointer<RemindForm> form = new RemindForm(f.app, &f.hooks);
    form->BringForward();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QCOMPARE(form->windowTitle(), u"事情提醒"_qs);
    QVERIFY(f.hooks.IsHooked(form));
    QCOMPARE(form->RemindTextLabel()->text(), u"时间: 2004年01月05日 09:30\r\n\r\n事情: 交作业"_qs);
    QCOMPARE(form->PageLabel()->text(), u"第 1 条，共 2 条"_qs);
    SaveGrab(form, "remindform.png");
    // Previous on the first page stays there and does not wrap around.
    Click(form->PreviousButton());
    QCOMPARE(form->Due().CurrentDue(), 1);
    Click(form->NextButton());
    QCOMPARE(form->RemindTextLabel()->text(), u"时间: 2004年01月05日 09:30\r\n\r\n事情: 开会"_qs);
    // The second Next is pressed on the last page and leaves the pop-up on it.
    Click(form->NextButton());
    QCOMPARE(form->Due().CurrentDue(), 2);

    // One more minute: "还没到" falls due and joins the pages; the close removes what was there.
    f.Records({u"20040106\t0000\t明天"_qs, u"20040105\t0932\t再一分钟"_qs});
    f.SetNow("2004-01-05T09:31:00");
    // TakeNewlyDue picks up only 还没到. 明天 is a day away and 再一分钟 is a minute away, so the count
    // goes from 2 to 3 while the page being shown stays at 2.
    form->TakeNewlyDue();
    QCOMPARE(form->Due().Count(), 3);
    QCOMPARE(form->Due().CurrentDue(), 2);
    QCOMPARE(form->PageLabel()->text(), u"第 2 条，共 3 条"_qs);
    Click(form->NextButton());
    QCOMPARE(form->RemindTextLabel()->text(), u"时间: 2004年01月05日 09:31\r\n\r\n事情: 还没到"_qs);
    // "再一分钟" falls due after the last look and before the close: never shown, it stays.
    f.SetNow("2004-01-05T09:32:00");
    Click(form->CloseButton());
    QTRY_VERIFY(!form);
    // The three records that were shown are gone. The not-yet-due 明天 and the unshown 再一分钟 remain,
    // in their list order.
    QCOMPARE(f.app.reminderList.Lines(),
             QStringList({u"20040106\t0000\t明天"_qs, u"20040105\t0932\t再一分钟"_qs}));
    // The fixture never wrote remind.txt, so the close made it new, and the bytes are compared
    // against the GB encoding.
    QCOMPARE(f.folder.Read("users/Alice/remind.txt"),
             Gb("20040106\t0000\t明天\r\n20040105\t0932\t再一分钟\r\n"));
}

// Each row sets one up-down a step past its range and expects the stored record to carry the way a
// calendar does. In "month 2 on the 31st", for example, January 31 becomes February 31; 2004 has a
// 29-day February, so that carries to March 2.
void ToolWindowsTest::editorCarriesStepsPastALimit_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("upDown");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("expected");
    // year, month, day, hour, minute shown afterwards
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("minute 59 to 60")
        << "20040105\t0959\tX"
        << "RemindMinuteUpDown" << 60 << "20040105\t1000\tX" << QList<int>{2004, 1, 5, 10, 0};
    QTest::newRow("minute 0 to -1")
        << "20040105\t0900\tX"
        << "RemindMinuteUpDown" << -1 << "20040105\t0859\tX" << QList<int>{2004, 1, 5, 8, 59};
    QTest::newRow("day 32 of January")
        << "20040131\t0900\tX"
        << "RemindDayUpDown" << 32 << "20040201\t0900\tX" << QList<int>{2004, 2, 1, 9, 0};
    QTest::newRow("month 2 on the 31st")
        << "20040131\t0900\tX"
        << "RemindMonthUpDown" << 2 << "20040302\t0900\tX" << QList<int>{2004, 3, 2, 9, 0};
    QTest::newRow("month 13") << "20041215\t0900\tX"
                              << "RemindMonthUpDown" << 13 << "20050115\t0900\tX"
                              << QList<int>{2005, 1, 15, 9, 0};
    QTest::newRow("day 0 of March")
        << "20040301\t0900\tX"
        << "RemindDayUpDown" << 0 << "20040229\t0900\tX" << QList<int>{2004, 2, 29, 9, 0};
    // Out of the year spinner's range: stored, but the spinners are not refreshed.
    QTest::newRow("day 0 of January 2000")
        << "20000101\t0900\tX"
        << "RemindDayUpDown" << 0 << "19991231\t0900\tX" << QList<int>{2000, 1, 0, 9, 0};
}

// A far-off "first" record sits at the head of the list, so the checks can prove that only the
// selected record changed.
void ToolWindowsTest::editorCarriesStepsPastALimit() {
    QFETCH(QString, record);
    QFETCH(QString, upDown);
    QFETCH(int, value);
    QFETCH(QString, expected);
    QFETCH(QList<int>, shown);
    Fixture f;
    f.Records({u"20991231\t2359\tfirst"_qs, record});
    RemindSettingForm form(f.app, &f.hooks);
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    // List box indexes start at 0 while reminderList.Item starts at 1. Selecting index 1 therefore
    // edits Item(2).
    form.ListBoxXP1()->SetListIndex(1);
    form.findChild<UpDownXP*>(upDown)->SetValue(value);
    QCOMPARE(f.app.reminderList.Item(2), expected);
    QCOMPARE(f.app.reminderList.Item(1), u"20991231\t2359\tfirst"_qs);
    const QList<int> values{form.RemindYearUpDown()->Value(), form.RemindMonthUpDown()->Value(),
                            form.RemindDayUpDown()->Value(), form.RemindHourUpDown()->Value(),
                            form.RemindMinuteUpDown()->Value()};
    QCOMPARE(values, shown);
    // The labels and the list caption are checked only when the spinners were refreshed, that is,
    // when the year shown equals the stored year. The January 2000 row skips them.
    if (shown[0] == expected.left(4).toInt()) {
        QCOMPARE(form.RemindDay()->text(), QString::number(shown[2]) + u"日"_qs);
        QCOMPARE(form.RemindMinute()->text(), QString::number(shown[4]) + u"分"_qs);
        // The caption is the display form of the date (chars 0–7) and the time (chars 9–12 of
        // "YYYYMMDD\tHHMM") followed by the tab and the text.
        QCOMPARE(form.ListBoxXP1()->GetListItemCaption(1),
                 ReminderDisplayText(expected.left(8), expected.mid(9, 4)) + u"\tX"_qs);
    }
}

void ToolWindowsTest::editorEnablesItsControlsExactlyWhileThereAreRecords() {
    Fixture f;
    f.SetNow("2004-01-05T09:30:00");
    RemindSettingForm form(f.app, &f.hooks);
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    // Opening the editor sets dialogShowing. That flag is what keeps the due check from raising a
    // pop-up while another program window is up.
    QCOMPARE(form.windowTitle(), u"Lexarion - [提醒设置]"_qs);
    QVERIFY(f.app.dialogShowing);
    QCOMPARE(form.NowTimeLabel()->text(), u"2004年01月05日 09:30"_qs);
    // Collects eight flags: the five up-downs, Delete, the text box's enabled state and whether it
    // is unlocked. An empty list must turn all eight off and a non-empty one all eight on.
    const auto states = [&] {
        QList<bool> s;
        for (UpDownXP* u :
             {form.RemindYearUpDown(), form.RemindMonthUpDown(), form.RemindDayUpDown(),
              form.RemindHourUpDown(), form.RemindMinuteUpDown()})
            s << u->Enabled();
        s << form.DeleteButton()->Enabled() << form.RemindTextBox()->Enabled()
          << !form.RemindTextBox()->Locked();
        return s;
    };
    const QList<bool> allOff(8, false);
    const QList<bool> allOn(8, true);
    QCOMPARE(states(), allOff);
    QCOMPARE(form.RemindTextBox()->Text(), EmptyReminderListPrompt.toString());

    // New makes a record at the clock's date and time, 20040105 0930, with NewReminderText, and
    // selects it. The hour and minute spinners follow it.
    Click(form.NewButton());
    QCOMPARE(states(), allOn);
    QCOMPARE(f.app.reminderList.Lines(),
             QStringList{u"20040105\t0930\t"_qs + NewReminderText.toString()});
    QCOMPARE(form.ListBoxXP1()->ListIndex(), 0);
    QCOMPARE(form.RemindTextBox()->Text(), NewReminderText.toString());
    QCOMPARE(form.RemindHourUpDown()->Value(), 9);
    QCOMPARE(form.RemindMinuteUpDown()->Value(), 30);

    // A second New selects the newer record at index 1. Deleting it leaves one record and the
    // controls on; deleting the last one turns them all off again and puts the prompt back.
    Click(form.NewButton());
    QCOMPARE(form.ListBoxXP1()->ListIndex(), 1);
    Click(form.DeleteButton());
    QCOMPARE(f.app.reminderList.Count(), 1);
    QCOMPARE(states(), allOn);
    Click(form.DeleteButton());
    QCOMPARE(f.app.reminderList.Count(), 0);
    QCOMPARE(form.ListBoxXP1()->ListCount(), 0);
    QCOMPARE(states(), allOff);
    QCOMPARE(form.RemindTextBox()->Text(), EmptyReminderListPrompt.toString());
    QVERIFY(f.app.reminderList.IsEmpty()); // the prompt was not written as a record
}

void ToolWindowsTest::editorWritesTypedTextThroughAndSavesWhenClosed() {
    Fixture f;
    f.Records({u"20040105\t0930\t"_qs});
    QPointer<RemindSettingForm> form = new RemindSettingForm(f.app, &f.hooks);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY(f.hooks.IsHooked(form));
    // Typing goes into the QLineEdit inside the skinned text box, so the editor sees real key
    // events rather than a SetText.
    QLineEdit* edit = form->RemindTextBox()->ControlXP();
    edit->setFocus();
    QTest::keyClicks(edit, "abc");
    // Each key is written through to the selected record at once, and to its list caption.
    QCOMPARE(f.app.reminderList.Item(1), u"20040105\t0930\tabc"_qs);
    QCOMPARE(form->ListBoxXP1()->GetListItemCaption(0), u"2004年01月05日 09:30\tabc"_qs);
    // The write-through must not move the cursor: after "abc" it is still at 3.
    QCOMPARE(edit->cursorPosition(), 3);
    // Each change is in the file as it is made (typing after a short pause), not only at the
    // close.
    QTRY_COMPARE(f.folder.Read("users/Alice/remind.txt"), QByteArray("20040105\t0930\tabc\r\n"));
    Click(form->NewButton());
    QCOMPARE(f.app.reminderList.Count(), 2);
    // New and Delete rewrite the file straight away. Two lines appear after New, and one after
    // Delete.
    QCOMPARE(f.folder.Read("users/Alice/remind.txt").count('\n'), 2);
    Click(form->DeleteButton());
    QCOMPARE(f.folder.Read("users/Alice/remind.txt"), QByteArray("20040105\t0930\tabc\r\n"));
    SaveGrab(form, "remindsettingform.png");
    QVERIFY(f.app.dialogShowing);
    Click(form->CloseButton());
    QTRY_VERIFY(!form);
    // Closing clears dialogShowing, so the due check can raise pop-ups again.
    QVERIFY(!f.app.dialogShowing);
    QCOMPARE(f.folder.Read("users/Alice/remind.txt"), QByteArray("20040105\t0930\tabc\r\n"));
}

// Typing rewrites the file once after the keys pause, not at every keystroke; closing the editor
// within the pause writes what was typed.
void ToolWindowsTest::editorWritesABurstOfTypingOnceAndAtTheClose() {
    Fixture f;
    // remind.txt exists before the editor opens, so the counter measures rewrites of an existing
    // file.
    f.folder.Write("users/Alice/remind.txt", "20040105\t0930\t\r\n");
    f.Records({u"20040105\t0930\t"_qs});
    QPointer<RemindSettingForm> form = new RemindSettingForm(f.app, &f.hooks);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // The counter starts after the window is shown, so anything written while opening is not
    // counted.
    lexarion::testing::RewriteCounter rewrites(f.folder.Path() + u"/users/Alice/remind.txt"_qs);
    QLineEdit* edit = form->RemindTextBox()->ControlXP();
    edit->setFocus();
    QTest::keyClicks(edit, "twelve chars");
    QCOMPARE(f.app.reminderList.Item(1), u"20040105\t0930\ttwelve chars"_qs);
    // Twelve keystrokes in a burst cause no rewrite yet. The QTRY below waits out the pause, after
    // which exactly one rewrite has happened.
    QCOMPARE(rewrites.Take(), 0);
    QTRY_COMPARE(f.folder.Read("users/Alice/remind.txt"),
                 QByteArray("20040105\t0930\ttwelve chars\r\n"));
    QCOMPARE(rewrites.Take(), 1);

    // The "!" is typed and the window closed within the pause. The close writes it, and that is
    // the one and only further rewrite.
    QTest::keyClicks(edit, "!");
    Click(form->CloseButton());
    QTRY_VERIFY(!form);
    QCOMPARE(f.folder.Read("users/Alice/remind.txt"),
             QByteArray("20040105\t0930\ttwelve chars!\r\n"));
    QCOMPARE(rewrites.Take(), 1);
}

// Four rows: each window, the pop-up or the editor, crossed with each key, Alt+F4 or Esc.
void ToolWindowsTest::keysCloseEachReminderWindow_data() {
    QTest::addColumn<bool>("editor");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("pop-up, Alt+F4") << false << int(Qt::Key_F4) << int(Qt::AltModifier);
    QTest::newRow("pop-up, Esc") << false << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("editor, Alt+F4") << true << int(Qt::Key_F4) << int(Qt::AltModifier);
    QTest::newRow("editor, Esc") << true << int(Qt::Key_Escape) << int(Qt::NoModifier);
}

// Without a window manager to close them, the keys still do: Alt+F4 and Esc close the pop-up
// (which then purges what it showed, and only that) and the editor (which then saves), from
// whichever control has the keyboard.
void ToolWindowsTest::keysCloseEachReminderWindow() {
    QFETCH(bool, editor);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Fixture f;
    f.SetNow("2004-01-05T09:30:00");
    f.Records({u"20040105\t0930\tA"_qs});
    QPointer<QWidget> form;
    if (editor) {
        auto* made = new RemindSettingForm(f.app, &f.hooks);
        made->show();
        form = made;
    } else {
        auto* made = new RemindForm(f.app, &f.hooks);
        made->BringForward();
        // B falls due and joins the pages, but is never turned to.
        f.Records({u"20040105\t0931\tB"_qs});
        f.SetNow("2004-01-05T09:31:00");
        made->TakeNewlyDue();
        QCOMPARE(made->PageLabel()->text(), u"第 1 条，共 2 条"_qs);
        form = made;
    }
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    // The key goes to whichever control has the keyboard, or to the window itself when nothing
    // does. Either way, the key has to close the window from there.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : form.data();
    QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(!form);
    QVERIFY(!f.app.dialogShowing);
    // The editor saves A unchanged. The pop-up removes A, which it showed, and keeps B, which it
    // only held.
    QCOMPARE(f.folder.Read("users/Alice/remind.txt"),
             editor ? QByteArray("20040105\t0930\tA\r\n") : QByteArray("20040105\t0931\tB\r\n"));
}

namespace {

// Alice with both skins, 120 words loaded from cet-4.wsl and another list, toefl.wsl.
struct SettingsFixture : Fixture {
    // Speech is recorded rather than spoken and is set as app.speech, so the speak-mode slider has
    // voices to offer.
    lexarion::testing::RecordingSpeech speech;
    SettingsFixture() {
        CopySkins();
        folder.Write("Dicts/cet-4.wsl", ";" + Gb("四级") + "\r\n" + Words(120));
        folder.Write("Dicts/toefl.wsl", Words(30));
        // SpeakSpeed=600 lies beyond the speed slider's range. Group=2 and LastPlanGroup=2 give
        // the group controls a position other than their start.
        folder.Write("users/Alice/config.ini",
                     "[General]\r\nSkinFolder=WindowsXP\r\nDictionaryFile=cet-4.wsl\r\n"
                     "GroupSize=50\r\nGroup=2\r\nLastPlanGroup=2\r\nSpeakMode=2\r\n"
                     "SpeakSpeed=600\r\nShowAsGroup=1\r\n");
        // The word list is filled directly with 120 entries, without loading cet-4.wsl. The group
        // frame and group slider count these words.
        for (int i = 0; i < 120; ++i)
            app.wordList.Append(QStringLiteral("word%1#x").arg(i));
        app.speech = &speech;
    }
    // Alice's settings of this computer, where the general settings but the memory model's go.
    static QString Own() { return lexarion::testing::SettingsFileOf(u"Alice"_qs, setting::Group); }
    // The per-computer settings of Alice as UTF-8 text. Tests look for lines such as
    // "GroupSize=49\r\n" in it.
    QString OwnSettings() const { return QString::fromUtf8(folder.Read(Own())); }
};

} // namespace

void ToolWindowsTest::settingsLoadShowsTheStoredValues() {
    SettingsFixture f;
    // A third skin without a preview or a description.
    f.folder.Write("Skins/Plain/config.ini", "[Window]\r\nBackColor=255\r\n");
    SettingForm form(f.app, &f.hooks);
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), u"Lexarion - [通用设置]"_qs);
    QCOMPARE(form.SkinListBoxXP()->ListCount(), 3);
    QCOMPARE(form.SkinListBoxXP()->GetListItemCaption(form.SkinListBoxXP()->ListIndex()),
             u"WindowsXP"_qs);
    QVERIFY(form.PreViewImage()->isVisible());
    QCOMPARE(form.DictListBoxXP()->GetListItemCaption(2), u"MyDict.wsl"_qs);
    QCOMPARE(form.DictionaryLabel()->text(), u"四级"_qs);
    // The stored 600 is shown as 510 on the slider. What is stored is not changed by this, as the
    // OK test below shows.
    QCOMPARE(form.SpeedSlider()->Value(), 510);
    QCOMPARE(form.SpeedLabel()->text(), u"510"_qs);
    QCOMPARE(form.SpeakModeSlider()->Max(), 2);
    QCOMPARE(form.SpeakModeLabel()->text(), u"second"_qs);
    QCOMPARE(form.GroupFrame()->Caption(), u"当前词库共有 120 个单词"_qs);
    QVERIFY(form.GroupCheck()->Value());
    QCOMPARE(form.GroupSizeSlider()->Value(), 50);
    // 120 words in groups of 50 make 3 groups (120 / 50 rounded up), hence the "2/3" label.
    QCOMPARE(form.GroupSlider()->Max(), 3);
    QCOMPARE(form.GroupSlider()->Value(), 2);
    QCOMPARE(form.LastPlanGroupLabel()->text(), u"2/3"_qs);
    SaveGrab(&form, "settingform.png");

    form.SkinListBoxXP()->SetListIndex(1); // Plain
    QCOMPARE(form.DescriptionLabel()->text(), NoSkinDescription.toString());
    QVERIFY(!form.PreViewImage()->isVisible());

    form.GroupSizeSlider()->SetValue(20);
    // A group size of 20 gives 120 / 20 = 6 groups. The text box and the up-down follow the
    // slider.
    QCOMPARE(form.GroupSlider()->Max(), 6);
    QCOMPARE(form.GroupSizeText()->Text(), u"20"_qs);
    QCOMPARE(form.GroupSizeUpDown()->Value(), 20);

    // 复位 asks first; No keeps the progress.
    QStringList asked;
    bool answer = false;
    bool noDefaults = true;
    // Stands in for the message box. It records each question, tracks whether every ask had
    // noDefault set, and answers with `answer`.
    form.SetQuestion([&](const QString& text, const QString&, bool noDefault) {
        asked << text;
        noDefaults = noDefaults && noDefault;
        return answer;
    });
    // With the answer No, the reset keeps the plan at group 2. With Yes it drops to 0, and the
    // label uses the new count of 6.
    Click(form.ResetButton());
    QCOMPARE(form.LastPlanGroup(), 2);
    answer = true;
    Click(form.ResetButton());
    QCOMPARE(form.LastPlanGroup(), 0);
    QCOMPARE(form.LastPlanGroupLabel()->text(), u"0/6"_qs);
    QCOMPARE(asked, QStringList(2, ResetPlanQuestion.toString()));
    QVERIFY(noDefaults);
}

// One run answers No to loading the other list and one answers Yes.
void ToolWindowsTest::settingsOkAsksBeforeLoadingAnotherList_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("No keeps the list") << false;
    QTest::newRow("Yes loads it and starts at group 1") << true;
}

// Without the speech module the voice slider has nothing to choose: the label says speech is
// unavailable and its tip says why.
void ToolWindowsTest::settingsSayWhenSpeechIsUnavailable() {
    SettingsFixture f;
    // A speech module whose library cannot load, so that speech output is silent.
    ModuleSpeech missing(SpeechOutput::Silent, "liblexarion-missing.so");
    f.app.speech = &missing;
    SettingForm form(f.app, &f.hooks);
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // With no voices, the speak-mode slider has a single position and its label says speech is
    // unavailable.
    QCOMPARE(form.SpeakModeSlider()->Max(), 0);
    QCOMPARE(form.SpeakModeLabel()->text(), u"朗读不可用"_qs);
    QVERIFY2(form.SpeakModeLabel()->toolTip().startsWith(
                 u"朗读组件 liblexarion-missing.so 无法载入（"_qs),
             qPrintable(form.SpeakModeLabel()->toolTip()));
    // The label must be wide enough for its own text, so the message is not cut off.
    QVERIFY(form.SpeakModeLabel()->sizeHint().width() <= form.SpeakModeLabel()->width());
    // Saves a shot of the label's parent only when LEXARION_SHOT names a file.
    if (const QString shot = qEnvironmentVariable("LEXARION_SHOT"); !shot.isEmpty())
        form.SpeakModeLabel()->parentWidget()->grab().save(shot);
}

void ToolWindowsTest::settingsOkAsksBeforeLoadingAnotherList() {
    QFETCH(bool, yes);
    SettingsFixture f;
    QPointer<SettingForm> form = new SettingForm(f.app, &f.hooks);
    QStringList titles;
    form->SetQuestion([&](const QString&, const QString& title, bool) {
        titles << title;
        return yes;
    });
    // Choosing toefl.wsl together with a new group size and group makes OK ask exactly one
    // question, with LoadNewListTitle as its title.
    form->DictListBoxXP()->SetListIndex(1); // toefl.wsl
    form->GroupSizeSlider()->SetValue(40);
    form->GroupSlider()->SetValue(3);
    form->OKButton()->Click();
    QTRY_VERIFY(!form);
    QCOMPARE(titles, QStringList{LoadNewListTitle.toString()});
    const QString settings = f.OwnSettings();
    // The list changes only on Yes.
    QCOMPARE(Read(f.app, setting::DictionaryFile), yes ? u"toefl.wsl"_qs : u"cet-4.wsl"_qs);
    // The group size chosen stays with another list: never groups of one word.
    QVERIFY(settings.contains("GroupSize=40\r\n"));
    // Yes starts the new list at group 1, while No keeps the chosen group 3. GroupSize=40 is
    // written either way.
    QVERIFY(settings.contains(yes ? "Group=1\r\n" : "Group=3\r\n"));
    // Yes loads the 30 words of toefl.wsl in place of the 120.
    QCOMPARE(f.app.wordList.Count(), yes ? 30 : 120);
    // The stored speed beyond the slider's range was not changed by the user: it stays.
    QVERIFY(!settings.contains("SpeakSpeed"));
    QCOMPARE(Read(f.app, setting::SpeakSpeed), 600);
}

// "学习步长" on the 复习 page: the steps in force shown, typed steps written on OK and taken by
// the settings the memory model reads, steps the box cannot mean not written; the block overlaps
// nothing.
void ToolWindowsTest::settingsStepsAreABlockOfTheirOwnAndReachTheModel() {
    SettingsFixture f;
    // A StudyMemory over a study log in Alice's folder, made with the settings as read now. It is
    // hooked into app for the form to use.
    StudyMemory memory(f.folder.File("users/Alice/studylog.txt"), QString(),
                       ReadMemorySettings(f.app), f.app.Now());
    f.app.studyEvents = &memory;
    f.app.studyMemory = &memory;
    QPointer<SettingForm> form = new SettingForm(f.app, &f.hooks);
    // The steps in force are shown as minutes separated by spaces.
    QCOMPARE(form->LearningStepsText()->Text(), QStringLiteral("1 10"));
    QCOMPARE(form->RelearningStepsText()->Text(), QStringLiteral("10"));
    QWidget* page = form->Page(5);
    // Only direct child frames of the 复习 page count as blocks. Each block must lie inside the page
    // and overlap no other.
    const QList<FrameXP*> blocks =
        page->findChildren<FrameXP*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(blocks.size() >= 2);
    for (FrameXP* block : blocks) {
        QVERIFY2(page->rect().contains(block->geometry()), qPrintable(block->objectName()));
        for (FrameXP* other : blocks)
            QVERIFY2(other == block || !other->geometry().intersects(block->geometry()),
                     qPrintable(block->objectName() + u' ' + other->objectName()));
    }
    // A full-width comma separates steps too, and the steps are written as "2 20". "ten" means no
    // step, so RelearningSteps is not written and the default of 10 stays.
    form->LearningStepsText()->SetText(QStringLiteral("2，20"));
    form->RelearningStepsText()->SetText(QStringLiteral("ten"));
    form->OKButton()->Click();
    QTRY_VERIFY(!form);
    // Step settings land in users/Alice/config.ini and not in the per-computer file.
    const QString settings = f.File("users/Alice/config.ini");
    QVERIFY(settings.contains("LearningSteps=2 20\r\n"));
    QVERIFY(!settings.contains("RelearningSteps"));
    // What the memory model takes at its next replay.
    QCOMPARE(ReadMemorySettings(f.app).learningStepMinutes, (std::vector<int>{2, 20}));
    QCOMPARE(ReadMemorySettings(f.app).relearningStepMinutes, std::vector<int>{10});
    // The pointers are cleared before `memory`, declared after the fixture, is destroyed.
    // Otherwise app would be left pointing at a StudyMemory that no longer exists.
    f.app.studyEvents = nullptr;
    f.app.studyMemory = nullptr;
}

// The shipped lists are listed by their Chinese names; 排列 puts the loaded shipped list in
// alphabetical order at OK, the word being read kept.
void ToolWindowsTest::settingsNameTheListsAndOrderThem() {
    SettingsFixture f;
    f.folder.Write("Dicts/mine.wsl", Words(3));
    // Loads cet-4.wsl from disk, so the list holds word0 to word119 in file order and carries its
    // header name.
    QVERIFY(LoadWordList(f.app, f.folder.File("Dicts/cet-4.wsl")));
    // Item indexes start at 1, so index 3 is word2.
    f.app.currentWordIndex = 3; // word2, which goes after word100 to word119 alphabetically
    QPointer<SettingForm> form = new SettingForm(f.app, &f.hooks);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.data()));
    QStringList captions;
    for (int i = 0; i < form->DictListBoxXP()->ListCount(); ++i)
        captions << form->DictListBoxXP()->GetListItemCaption(i);
    // The shipped lists show their Chinese names, while mine.wsl shows its file name.
    QCOMPARE(captions,
             (QStringList{u"四级词汇"_qs, u"mine.wsl"_qs, u"托福词汇"_qs, u"MyDict.wsl"_qs}));
    QCOMPARE(form->DictListBoxXP()->ListIndex(), 0);
    QCOMPARE(form->DictionaryLabel()->text(), u"四级"_qs);
    QVERIFY(form->FrequencyOption()->Value());
    QVERIFY(!form->AlphabeticalOption()->Value());
    form->Page(1)->SetValue(true);
    SaveGrab(form, "settingform-lists.png");
    // The two order options are exclusive: choosing alphabetical turns frequency off.
    Click(form->AlphabeticalOption());
    QVERIFY(!form->FrequencyOption()->Value());
    form->OKButton()->Click();
    QTRY_VERIFY(!form);
    QVERIFY(f.OwnSettings().contains("ListOrder=1\r\n"));
    QCOMPARE(Read(f.app, setting::DictionaryFile), u"cet-4.wsl"_qs);
    // The order is string order, so word10 comes right after word1.
    QCOMPARE(EntryWord(f.app.wordList.Item(1), {}), u"word0"_qs);
    QCOMPARE(EntryWord(f.app.wordList.Item(2), {}), u"word1"_qs);
    QCOMPARE(EntryWord(f.app.wordList.Item(3), {}), u"word10"_qs);
    QCOMPARE(EntryWord(f.app.wordList.Item(f.app.currentWordIndex), {}), u"word2"_qs);
    // Before word2 come word0 and word1 (2), word10 to word19 (10) and word100 to word119 (20).
    // That is 32 entries, so word2 moves to position 33.
    QCOMPARE(f.app.currentWordIndex,
             33); // after word0, word1 and word10 to word19 with word100 to word119
}

void ToolWindowsTest::settingsCancelWritesNothing() {
    SettingsFixture f;
    const QByteArray before = f.folder.Read("users/Alice/config.ini");
    QPointer<SettingForm> form = new SettingForm(f.app, &f.hooks);
    // The skin and speed are changed and then discarded. config.ini must stay byte for byte as it
    // was, and the per-computer file must never be created.
    form->SkinListBoxXP()->SetListIndex(0);
    form->SpeedSlider()->SetValue(100);
    Click(form->CancelButton());
    QTRY_VERIFY(!form);
    QCOMPARE(f.folder.Read("users/Alice/config.ini"), before);
    QVERIFY(!f.folder.Exists(SettingsFixture::Own()));
}

void ToolWindowsTest::settingsOfAFreshUserShowWhatTheProgramDoesAndOkWritesNothing() {
    SettingsFixture f;
    // With config.ini gone, the form shows the defaults: grouping off, groups of 50, speed 170 and
    // the plan off.
    QFile::remove(f.folder.File("users/Alice/config.ini"));
    QPointer<SettingForm> form = new SettingForm(f.app, &f.hooks);
    form->SetQuestion([](const QString&, const QString&, bool) { return true; });
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // Grouping off, as the word window studies the whole list; groups of 50 when turned on.
    QVERIFY(!form->GroupCheck()->Value());
    QCOMPARE(form->GroupSizeSlider()->Value(), 50);
    QCOMPARE(form->GroupSizeText()->Text(), u"50"_qs);
    QCOMPARE(form->SpeedSlider()->Value(), 170);
    QVERIFY(!form->RunPlanCheck()->Value());
    // OK with nothing changed writes neither settings file, even though every question is answered
    // Yes.
    form->OKButton()->Click();
    QTRY_VERIFY(!form);
    QVERIFY(!f.folder.Exists("users/Alice/config.ini"));
    QVERIFY(!f.folder.Exists(SettingsFixture::Own()));
}

void ToolWindowsTest::groupSizeIsSetByKeysByTypingAndByTheUpDown() {
    SettingsFixture f;
    f.app.wordList = {};
    // 3848 words give the group-size slider a wide range, so Page steps and drags move by many
    // units.
    for (int i = 0; i < 3848; ++i)
        f.app.wordList.Append(QStringLiteral("word%1#x").arg(i));
    QPointer<SettingForm> form = new SettingForm(f.app, &f.hooks);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->Page(3)->SetValue(true);
    SliderXP* slider = form->GroupSizeSlider();
    QCOMPARE(slider->Value(), 50);
    // A click on the thumb gives the slider the keys; arrows step by one, Page by a tenth.
    QTest::mouseClick(slider->Thumb(), Qt::LeftButton, {}, QPoint(3, 12));
    QTRY_VERIFY(slider->hasFocus());
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(slider->Value(), 51);
    QTest::keyClick(slider, Qt::Key_Up);
    QCOMPARE(slider->Value(), 52);
    QTest::keyClick(slider, Qt::Key_Left);
    QCOMPARE(slider->Value(), 51);
    QTest::keyClick(slider, Qt::Key_PageDown);
    // The test takes a Page step as 3847 / 10 = 384, so 51 becomes 435. The text box follows the
    // slider.
    QCOMPARE(slider->Value(), 51 + 3847 / 10);
    QCOMPARE(form->GroupSizeText()->Text(), QString::number(51 + 3847 / 10));
    // A drag of three pixels moves the value by about three pixels' worth, not to an end.
    const int before = slider->Value();
    const QPoint grip = slider->Thumb()->rect().center();
    QTest::mousePress(slider->Thumb(), Qt::LeftButton, {}, grip);
    // The move is sent straight to the thumb with the left button held. That makes a drag of three
    // pixels without depending on the platform's mouse handling.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(3, 0)),
                     slider->Thumb()->mapToGlobal(QPointF(grip + QPoint(3, 0))), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(slider->Thumb(), &move);
    QTest::mouseRelease(slider->Thumb(), Qt::LeftButton, {}, grip + QPoint(3, 0));
    // Units per pixel are rounded up, and up to four pixels' worth is allowed. A jump to either
    // end of the range fails the check.
    const int perPixel = 3847 / slider->width() + 1;
    QVERIFY2(slider->Value() > before && slider->Value() <= before + 4 * perPixel,
             qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(slider->Value())));
    // The value typed into the box.
    QLineEdit* box = form->GroupSizeText()->ControlXP();
    QTest::mouseClick(box, Qt::LeftButton);
    QTRY_VERIFY(box->hasFocus());
    // Selecting first makes the typed "48" replace the old value rather than append to it.
    box->selectAll();
    QTest::keyClicks(box, u"48"_qs);
    QCOMPARE(slider->Value(), 48);
    QCOMPARE(form->GroupSizeUpDown()->Value(), 48);
    // The up-down beside it.
    form->GroupSizeUpDown()->SetValue(49);
    QCOMPARE(slider->Value(), 49);
    QCOMPARE(form->GroupSizeText()->Text(), u"49"_qs);
    // 3848 words in groups of 49 give (3848 + 48) / 49 = 79 groups, the ceiling of 3848 / 49.
    QCOMPARE(form->GroupSlider()->Max(), (3848 + 48) / 49);
    form->OKButton()->Click();
    QTRY_VERIFY(!form);
    // The group size goes to the per-computer file.
    QVERIFY(f.OwnSettings().contains("GroupSize=49\r\n"));
}

void ToolWindowsTest::newSkinReachesEveryOpenSkinnedWindow() {
    SettingsFixture f;
    f.SetNow("2004-01-05T09:30:00");
    f.Records({u"20040105\t0930\tA"_qs});
    // The pop-up is opened before the settings form so the test can show the new skin reaching a
    // window that is already open.
    auto* popUp = new RemindForm(f.app, &f.hooks);
    popUp->BringForward();
    QVERIFY(QTest::qWaitForWindowExposed(popUp));
    // The back colour under WindowsXP, kept to check that it changes.
    const qint32 xpBack = FormBackColor(popUp);
    QPointer<SettingForm> form = new SettingForm(f.app, &f.hooks);
    form->SetQuestion([](const QString&, const QString&, bool) { return false; });
    form->show();
    // Index 0 of the skin list is Jade.
    form->SkinListBoxXP()->SetListIndex(0); // Jade
    form->OKButton()->Click();
    QTRY_VERIFY(!form);
    QVERIFY(f.OwnSettings().contains("SkinFolder=Jade"));
    // After OK the open pop-up has Jade's back colour without being reopened.
    QCOMPARE(FormBackColor(popUp), 15397872); // Jade's [Window] BackColor
    QVERIFY(FormBackColor(popUp) != xpBack);
    SaveGrab(popUp, "remindform-jade.png");
    // The pop-up was made with new and never closed, so the test deletes it itself.
    delete popUp;
}

// QTEST_MAIN makes the QApplication the widgets need and runs each private slot in turn.
QTEST_MAIN(ToolWindowsTest)
#include "toolwindows_test.moc"
