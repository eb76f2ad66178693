// The selection lookup's pop-up over the small dictionary, and its hot key: what a selected text
// shows, where, the buttons, Esc and the pointer leaving; the key's registration.

#include "boldtext.h"
#include "core/appstate.h"
#include "lookupfixture.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/windowhooks.h"
#include "support/recordinghotkeys.h"
#include "support/recordingpresenter.h"
#include "support/recordingstudyevents.h"
#include "support/savegrab.h"
#include "support/userfixture.h"
#include "tools/selectionlookup.h"
#include "tools/ui/findwordform.h"
#include "tools/ui/lookuppopup.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QtTest>

using namespace lexarion;
using namespace lexarion::testing;

namespace {

// Each test's user folder: the small lookup files with word information written into it, and the
// skins copied from the source tree.
struct PopupUser : UserFixture {
    PopupUser() {
        WriteSmallLookupFilesWithInfo(folder);
        folder.CopySkins(QStringLiteral(LEXARION_SKIN_SOURCE_DIR));
    }
};

} // namespace

class LookupPopupTest : public QObject {
    Q_OBJECT

private:
    // Made afresh in init() and dropped in cleanup(), after the pop-up and cache built on its app.
    std::unique_ptr<PopupUser> user_;
    WindowHooks hooks_;
    LookupFilesCache cache_;
    // A QPointer goes null when the pop-up is destroyed. Popup() then builds a new one; otherwise
    // every ShowFor in a test reuses the same window.
    QPointer<LookupPopup> popup_;

    LookupPopup* Popup() {
        if (!popup_)
            popup_ = new LookupPopup(user_->app, &hooks_, &cache_);
        return popup_;
    }
    // Reads popup_ directly, so it is only valid after Popup() has made the pop-up.
    QString Explanation() const { return popup_->ExplanationText()->toPlainText(); }

private slots:
    void init() { user_ = std::make_unique<PopupUser>(); }
    // The pop-up was built on the app, the hooks and the cache, so it is deleted before the cache
    // is released and the user dropped. Deleting a null pointer does nothing when a test never
    // made a pop-up.
    void cleanup() {
        delete popup_;
        cache_.Release();
        user_.reset();
    }

    // Each row pairs a selection with the keyword it should give. Quotes and trailing punctuation
    // go, the curly apostrophe becomes a straight one, and only the first line counts. Text of
    // nothing but dots gives an empty keyword. For example, "  give up smoking now please\n" keeps
    // only "give up smoking now".
    void keywordsOfSelections_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("keyword");
        QTest::newRow("a word") << u"apple"_qs << u"apple"_qs;
        QTest::newRow("quotes and comma") << u"“Apples,” she said"_qs << u"Apples"_qs;
        QTest::newRow("phrase") << u"  give up smoking now please\n"_qs
                                << u"give up smoking now"_qs;
        QTest::newRow("apostrophe") << u"don’t."_qs << u"don't"_qs;
        QTest::newRow("hyphen") << u"(well-known)"_qs << u"well-known"_qs;
        QTest::newRow("second line") << u"apple\nzoo"_qs << u"apple"_qs;
        QTest::newRow("Chinese") << u"苹果。"_qs << u"苹果"_qs;
        QTest::newRow("nothing") << u" ... "_qs << u""_qs;
    }
    void keywordsOfSelections() {
        QFETCH(QString, selected);
        QFETCH(QString, keyword);
        QCOMPARE(KeywordOfSelection(selected), keyword);
    }

    // A primary selection of only spaces and line breaks counts as none, so the clipboard is used.
    // With both empty, the result is a null QString.
    void primarySelectionFirstThenClipboard() {
        QCOMPARE(ChooseSelectedText("sel", "clip"), QStringLiteral("sel"));
        QCOMPARE(ChooseSelectedText(" \n", "clip"), QStringLiteral("clip"));
        QCOMPARE(ChooseSelectedText("", ""), QString());
    }

    // The answer at the pointer: the entry of the selected form's word, its base word named.
    void showsTheEntryAtThePointer() {
        // The pop-up is expected to open over this point, so its geometry contains it.
        const QPoint pointer(300, 240);
        QVERIFY(Popup()->ShowFor(u"“Apples,” she said"_qs, pointer));
        QVERIFY(popup_->isVisible());
        QCOMPARE(popup_->windowTitle(), QStringLiteral("查词"));
        QVERIFY(popup_->geometry().contains(pointer));
        QVERIFY(hooks_.IsHooked(popup_));
        QCOMPARE(popup_->WordLabel()->text(), QStringLiteral("apple"));
        QCOMPARE(popup_->PronounceLabel()->text(), u"/ˈæpl/"_qs);
        // startsWith leaves room for more text after the entry; qPrintable shows the actual
        // explanation when the check fails.
        QVERIFY2(Explanation().startsWith(u"n. 苹果\nApples 是 apple 的复数"_qs),
                 qPrintable(Explanation()));
        QVERIFY(popup_->AddToMyDictButton()->Enabled());
        SaveGrab(popup_, "lookup-popup.png");

        // Kept on the screen at a corner.
        QVERIFY(Popup()->ShowFor("zoo", QPoint(0, 0)));
        // At the screen's corner, it is enough that the pop-up covers the point or does not start
        // left of the screen.
        QVERIFY(popup_->geometry().contains(QPoint(0, 0)) || popup_->x() >= 0);
        QCOMPARE(popup_->WordLabel()->text(), QStringLiteral("zoo"));
    }

    // Below the entry: the near words and the sentences that use the word, the word in bold.
    void showsSentencesWithTheWordMarked() {
        // The files with near words and sentences replace the small ones before this test's first
        // lookup loads them.
        WriteSmallLookupFilesWithContext(user_->folder);
        QVERIFY(Popup()->ShowFor("apples", QPoint(300, 240)));
        QVERIFY2(Explanation().endsWith(u"近义词：fruit\n例句：\n· She ate an apple & a pear.\n"
                                        "· apples and pears"_qs),
                 qPrintable(Explanation()));
        // Both the selected form "apples" and the base word "apple" are marked bold.
        QCOMPARE(BoldWords(popup_->ExplanationText()), (QStringList{"apples", "apple", "apples"}));
        SaveGrab(popup_, "lookup-popup-sentences.png");
    }

    // Each of these cases still returns true, so the pop-up shows a message instead of an entry.
    void answersWhatIsNoEntry() {
        // A selected phrase without an entry: its first word.
        QVERIFY(Popup()->ShowFor("able zoo keeper", {100, 100}));
        QCOMPARE(popup_->WordLabel()->text(), QStringLiteral("able"));
        // A misspelling: the suggestions, as links that look the word up here.
        QVERIFY(Popup()->ShowFor("appel", {100, 100}));
        QCOMPARE(popup_->WordLabel()->text(), QStringLiteral("appel"));
        QCOMPARE(Explanation(), u"词典里没有“appel”。\n你要找的是不是：apple"_qs);
        QVERIFY(!popup_->AddToMyDictButton()->Enabled());
        // Emitting anchorClicked stands for clicking the suggestion. LookupLinkHref builds the
        // link text the pop-up reacts to by looking that word up.
        emit popup_->ExplanationText()->anchorClicked(QUrl(LookupLinkHref("apple")));
        QCOMPARE(popup_->WordLabel()->text(), QStringLiteral("apple"));
        QVERIFY(popup_->AddToMyDictButton()->Enabled());
        // Chinese: the words of the index.
        QVERIFY(Popup()->ShowFor(u"放弃"_qs, {100, 100}));
        QCOMPARE(Explanation(), QStringLiteral("abandon, give up, quit"));
        // Nothing selected.
        QVERIFY(Popup()->ShowFor("", {100, 100}));
        // NothingSelectedText is UTF-16 data, so it is converted before comparing.
        QCOMPARE(Explanation(), QString::fromUtf16(NothingSelectedText));
        QVERIFY(!popup_->ReadWordButton()->Enabled());
    }

    void buttonsAddAndOpenTheLookupWindow() {
        RecordingStudyEvents events(user_->app);
        QVERIFY(Popup()->ShowFor("apples", {100, 100}));
        QTest::mouseClick(popup_->AddToMyDictButton(), Qt::LeftButton);
        // The selected "apples" is stored under its base word. Fields are joined by '#', the line
        // ends in CRLF, and the text is compared in the GB encoding.
        QCOMPARE(user_->folder.Read("users/Alice/MyDict.wsl"), Gb("apple#n. 苹果#/ˈæpl/\r\n"));
        // After one add the button turns off, so the word cannot be written twice.
        QVERIFY(!popup_->AddToMyDictButton()->Enabled()); // added once
        QSignalSpy open(popup_, &LookupPopup::OpenLookupRequested);
        QTest::mouseClick(popup_->OpenLookupButton(), Qt::LeftButton);
        QCOMPARE(open.count(), 1);
        QCOMPARE(open.at(0).at(0).toString(), QStringLiteral("apple"));
        // Asking for the lookup window also hides the pop-up.
        QVERIFY(!popup_->isVisible());

        // The lookup window opened on the word shows it.
        FindWordForm form(user_->app, &hooks_);
        form.SetFilesCache(&cache_);
        QVERIFY(form.Load());
        form.LookUpCounted("apple");
        QCOMPARE(form.Lookup().Display().word, QStringLiteral("apple"));
        // The pop-up counted the lookup; the window left on the same entry counts it no more.
        QTest::qWait(LookupSettleMilliseconds + 200);
        // Only one LookedUp event for "apple" after the wait: the pop-up's lookup counted and the
        // window's lookup of the same entry did not.
        QCOMPARE(events.WordsOf(StudyEventKind::LookedUp), QStringList{"apple"});
    }

    void closesOnEscapeAndWhenThePointerLeaves() {
        // Shown at the current pointer so the pointer starts inside it.
        QVERIFY(Popup()->ShowFor("apple", QCursor::pos()));
        QTest::keyClick(popup_, Qt::Key_Escape);
        QVERIFY(!popup_->isVisible());
        // Esc only hides the window; the QPointer is still set.
        QVERIFY(popup_); // kept for the next lookup

        QCursor::setPos(popup_->geometry().center());
        QVERIFY(Popup()->ShowFor("apple", popup_->geometry().center()));
        QEvent leave(QEvent::Leave);
        // A Leave event alone does not close it while the pointer is still over the window.
        QCoreApplication::sendEvent(popup_, &leave); // the pointer still inside: stays
        QVERIFY(popup_->isVisible());
        QCursor::setPos(popup_->geometry().bottomRight() + QPoint(50, 50));
        // Where setting the pointer has no effect, the second half cannot be checked, so the test
        // is skipped rather than failed.
        if (QCursor::pos() == popup_->geometry().center())
            QSKIP("the platform does not move the pointer");
        QCoreApplication::sendEvent(popup_, &leave);
        QVERIFY(!popup_->isVisible());
    }

    void missingFilesAreReported() {
        // Without the dictionary, loading fails. ShowFor returns false, nothing is shown, and one
        // message with LookupLoadError goes to the presenter.
        QFile::remove(user_->folder.File("Dicts/All.wsl"));
        RecordingPresenter presenter(user_->app);
        QVERIFY(!Popup()->ShowFor("apple", {100, 100}));
        QVERIFY(!popup_->isVisible());
        QCOMPARE(presenter.shown.size(), 1u);
        QCOMPARE(presenter.shown[0].text, QString::fromUtf16(LookupLoadError));
    }

    void theHotKeyIsTheStoredSlot() {
        // The fake system delivers a press by sending a HotKeyEvent carrying the registration's id
        // to the registered window.
        RecordingHotKeys system([](QObject* window, int id) {
            HotKeyEvent event(id);
            QCoreApplication::sendEvent(window, &event);
        });
        user_->folder.Write("users/Alice/config.ini",
                            "[RememberSetting]\r\nHotKeyEnabled=1\r\nHotKey8=632\r\n");
        SelectionLookupKey key(user_->app, system);
        QSignalSpy pressed(&key, &SelectionLookupKey::Pressed);
        QVERIFY(key.Register());
        QCOMPARE(system.registered.size(), 1u);
        // The stored 632 is expected to register as 2 and 120 (632 = 2 × 256 + 120), under id 1,
        // for the key object itself.
        QCOMPARE(system.registered[0], std::make_tuple(static_cast<QObject*>(&key), 1, 2, 120));
        QVERIFY(system.Press(2, 120));
        QCOMPARE(pressed.count(), 1);
        // Registering again releases first; switched off, nothing is registered.
        user_->folder.Write("users/Alice/config.ini",
                            "[RememberSetting]\r\nHotKeyEnabled=0\r\nHotKey8=632\r\n");
        // Register returns false when the key is switched off, and no registration is left held.
        QVERIFY(!key.Register());
        QCOMPARE(system.HeldCount(), 0u);
        // A combination another program holds is refused quietly.
        user_->folder.Write("users/Alice/config.ini",
                            "[RememberSetting]\r\nHotKeyEnabled=1\r\nHotKey8=632\r\n");
        // The fake system now refuses this combination, so Register fails and the key ends
        // unregistered.
        system.refused.insert({2, 120});
        QVERIFY(!key.Register());
        QVERIFY(!key.Registered());
    }
};

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(LookupPopupTest)
#include "lookuppopup_test.moc"
