// The display settings dialog over real settings files: what it shows when it opens, what Apply
// writes and what an open word window then shows, its choosers, and its look in both skins.

#include "core/hotkeyslots.h"
#include "core/settings.h"
#include "memorize/ui/rememberform.h"
#include "memorize/ui/remembersettingform.h"
#include "memorize/ui/remembersettinghost.h"
#include "memorize/ui/scankeybox.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/checkboxxp.h"
#include "skin/ui/formxp.h"
#include "skin/ui/framexp.h"
#include "skin/ui/picturebox.h"
#include "skin/ui/radioboxxp.h"
#include "skin/ui/sliderxp.h"
#include "skin/ui/tablepagexp.h"
#include "skin/ui/textboxxp.h"
#include "skin/ui/windowhooks.h"
#include "support/userfixture.h"

#include <QDirIterator>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <deque>

using namespace lexarion;
using lexarion::testing::AllSettingsOf;
using lexarion::testing::UserFixture;

namespace {

// The word window's hot keys and the tray menu, recorded call by call.
class RecordingHost : public RememberSettingHost {
public:
    // Each call appends one entry naming the hook, so a test can compare the exact order of what
    // the dialog did to the hot keys and the tray menu.
    void RegAllHotKey() override { calls << QStringLiteral("RegAllHotKey"); }
    void UnRegAllHotKey() override { calls << QStringLiteral("UnRegAllHotKey"); }
    // The flag is written as 0 or 1, which is how the tests spell it: "SetTrayMenuEnabled 0" when
    // the dialog opens and "SetTrayMenuEnabled 1" when it closes.
    void SetTrayMenuEnabled(bool enabled) override {
        calls << QStringLiteral("SetTrayMenuEnabled %1").arg(enabled);
    }

    // Tests clear this before Apply or a close button, so the earlier entries from opening the
    // dialog do not count.
    QStringList calls;
};

// A word window opened for the dialog, as the memorization menu opens them together.
struct NoMenu : RememberFormOwner {
    // Every owner request is answered with nothing, so the word window can be built and shown
    // without a real menu behind it.
    void RememberFormCheckMainMenu() override {}
    void SetPlayChecked(bool) override {}
    void ShowMemorizationMenu(QPoint) override {}
    void ResetSpeakingStarted() override {}
    void RunMenuCommand(Command) override {}
};

// Choosers that answer from a queue: a value is the user's choice, nothing a cancel.
class QueuedChoosers : public SettingChoosers {
public:
    // Records the colour the dialog offers before answering, so a test can check that the chooser
    // starts from the swatch's current colour, such as white for a fresh user's words.
    std::optional<QColor> ChooseColor(const QColor& initial, QWidget*) override {
        offeredColors.append(initial);
        // The background timers stay quiet while a chooser is open.
        guardedWhileOpen = guardedWhileOpen && app && app->dialogShowing;
        // The next queued answer: a colour is the user's choice, nullopt or an empty queue is a
        // cancel.
        return Next(colors);
    }
    // Same pattern as colours: the offered font is kept so a test can check its family, and the
    // queue decides the answer.
    std::optional<QFont> ChooseFont(const QFont& initial, QWidget*) override {
        offeredFonts.append(initial);
        return Next(fonts);
    }
    // Only the folder is recorded, since the dialog offers no starting picture name.
    std::optional<QString> ChoosePicture(const QString& folder, QWidget*) override {
        offeredFolders.append(folder);
        // An empty name is a cancel.
        const QString file = pictures.isEmpty() ? QString() : pictures.takeFirst();
        return file.isEmpty() ? std::nullopt : std::optional(file);
    }

    // Consumed front to back, one entry per chooser opening; for example {c1, nullopt} means the
    // first opening picks c1 and the second is cancelled.
    std::deque<std::optional<QColor>> colors;
    std::deque<std::optional<QFont>> fonts;
    QStringList pictures;
    QList<QColor> offeredColors;
    // Set by Open to the fixture's app state, so ChooseColor can see whether the dialog marked
    // itself as showing.
    const AppState* app = nullptr;
    // Starts true and can only be cleared, so one chooser opening without the guard is enough to
    // fail the check.
    bool guardedWhileOpen = true;
    QList<QFont> offeredFonts;
    QStringList offeredFolders;

private:
    // Shared by the colour and font queues; the front entry is moved out and removed, so each
    // answer is used once.
    template <typename T> static std::optional<T> Next(std::deque<std::optional<T>>& queue) {
        // Running out of answers is taken as a cancel rather than an error, so a test queues only
        // the answers it needs.
        if (queue.empty())
            return std::nullopt;
        std::optional<T> value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
};

// The section every stored key below is read from.
const QString Section = QStringLiteral("RememberSetting");

// The settings as "key=value" lines of section "RememberSetting".
void StoreSettings(const UserFixture& f, const QStringList& lines) {
    // A General section naming the WindowsXP skin comes first, so pagesInBothSkins can swap the
    // skin name with a plain text replace. Lines use CR LF endings.
    QByteArray text = "[General]\r\nSkinFolder=WindowsXP\r\n[RememberSetting]\r\n";
    // Each line is appended as it stands under RememberSetting, so a test can also store values
    // the dialog must treat as out of range.
    for (const QString& line : lines)
        text += line.toUtf8() + "\r\n";
    // This is the fixture user's own config file, which both the dialog and the word window read.
    f.folder.Write("users/Alice/config.ini", text);
}

QString Stored(const UserFixture& f, const char* key) {
    // The "<missing>" default tells a key that was never written apart from one written with an
    // empty value.
    return ReadSetting(f.app, Section, QString::fromLatin1(key), QStringLiteral("<missing>"));
}

// The on/off states of the check boxes, in the order of the Part's table.
QString Checks(const RememberSettingForm& form) {
    // One character per box, '1' for ticked. For example the fresh user's "11100101011" means
    // word, explanation and pronunciation shown, delay off, picture off, speaking on, spelling
    // off, hot keys on, autoplay off, full screen on and split display on.
    QString states;
    for (const CheckBoxXP* box :
         {form.ShowWordCheck(), form.ShowExplanationCheck(), form.ShowPronounceCheck(),
          form.DelayExplanationCheck(), form.BackPictureCheck(), form.EnableSpeakCheck(),
          form.SpeakLetterCheck(), form.HotKeyEnabledCheck(), form.AutoPlayCheck(),
          form.FullScreenCheck(), form.SplitDisplayCheck()})
        states += box->Value() ? u'1' : u'0';
    return states;
}

// The selected option of three, or -1.
template <typename Form, typename Getter> int Selected(const Form& form, Getter option) {
    // Option getters take an index, and each group has three options. The first ticked one is
    // returned.
    for (int i = 0; i < 3; ++i) {
        if ((form.*option)(i)->Value())
            return i;
    }
    // No ticked option gives -1, which a test would see as a mismatch with any real index.
    return -1;
}

} // namespace

class RememberSettingFormTest : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a fresh user folder. The skins are copied in so the dialog and the word
    // window can load their skin files.
    void init() {
        user_ = std::make_unique<UserFixture>();
        user_->folder.CopySkins(QStringLiteral(LEXARION_SKIN_SOURCE_DIR));
        // A new host is assigned so that calls recorded by one test never show up in the next.
        host_ = RecordingHost{};
    }
    // The form and the word window were built on the fixture's app state, so they are destroyed
    // before the fixture that owns it.
    void cleanup() {
        // form_ is a QPointer and is null if the dialog already deleted itself on OK or Cancel, so
        // deleting it here is a no-op in that case.
        delete form_;
        window_.reset();
        user_.reset();
    }

    // Each row gives stored lines and what the opened dialog must show: option index, check
    // string, three colour names, word font caption, picture style, interval and every hot key
    // caption.
    void load_data() {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("checks");
        QTest::addColumn<QString>("colors");
        QTest::addColumn<QString>("wordFont");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QStringList>("hotKeys");

        // "无" is the caption of a box whose slot has no key, and this list has one for each stored
        // slot.
        const QStringList none(StoredHotKeyCount, QStringLiteral("无"));
        // A fresh user sees the colours the word window draws: white words on the desktop.
        // Spelling is off, as the word window does it.
        QTest::addRow("fresh user") << QStringList{} << 0 << "11100101011"
                                    << "#ffffff #ffffff #004e98"
                                    << "WenQuanYi Micro Hei 72" << 0 << 3 << none;
        // Stored keys are the key code plus 256 times a shift mask. For example Alt + A is 65 + 4
        // × 256 = 1089, which is the value the keyboard test reads back from this same box.
        QStringList keys = none;
        keys[0] = QStringLiteral("Ctrl + F1");
        keys[2] = QStringLiteral("Shift + A");
        keys[5] = QStringLiteral("Alt + A");
        keys[7] = QStringLiteral("Num ");
        // Colours are stored with red in the low byte: 255 shows as #ff0000, 65280 as #00ff00 and
        // 16711680 as #0000ff. HotKey3=0 and HotKey4=x both show as an empty slot, and the stored
        // size 20.4 shows as 20.
        QTest::addRow("stored values")
            << QStringList{"Direction=2",        "ShowWord=0",
                           "ShowPronounce=0",    "DelayExplanation=1",
                           "WordForeColor=255",  "ExplanationForeColor=65280",
                           "BackColor=16711680", "WordFontName=DejaVu Sans",
                           "WordFontSize=20.4",  "WordFontBold=0",
                           "BackPicture=1",      "BackPictureStyle=2",
                           "EnableSpeak=0",      "HotKeyEnabled=2",
                           "HotKey0=624",        "HotKey2=321",
                           "HotKey5=1089",       "HotKey7=108",
                           "HotKey3=0",          "HotKey4=x",
                           "AutoPlay=1",         "WordInterval=45",
                           "FullScreen=0",       "SplitDisplay=0"}
            // "HotKeyEnabled=2" is off, as the hot keys take it: only 1 is on.
            << 2 << "01011000100"
            << "#ff0000 #00ff00 #0000ff"
            << "DejaVu Sans 20" << 2 << 45 << keys;
        // An order or a style the file does not name reads as the default, as the word window
        // takes it.
        QTest::addRow("values out of range")
            << QStringList{"Direction=3", "BackPictureStyle=-1", "WordInterval=2.5",
                           "BackColor=&H80000005&"}
            << 0 << "11100101011"
            << "#ffffff #ffffff #ffffff"
            << "WenQuanYi Micro Hei 72" << 0 << 2 << none;
    }
    // Opens the dialog straight onto the stored file and reads each control back; no word window
    // is open, so only the dialog's own reading of the file is checked.
    void load() {
        QFETCH(QStringList, settings);
        QFETCH(int, direction);
        QFETCH(QString, checks);
        QFETCH(QString, colors);
        QFETCH(QString, wordFont);
        QFETCH(int, style);
        QFETCH(int, interval);
        QFETCH(QStringList, hotKeys);
        StoreSettings(*user_, settings);
        Open();
        // The title carries the application name followed by the page's name in brackets.
        QCOMPARE(form_->windowTitle(), QStringLiteral("Lexarion - [单词记忆设置]"));
        QCOMPARE(Selected(*form_, &RememberSettingForm::DirectionOption), direction);
        QCOMPARE(Checks(*form_), checks);
        QCOMPARE(QStringList({form_->WordColorSwatch()->Color().name(),
                              form_->ExplanationColorSwatch()->Color().name(),
                              form_->BackColorSwatch()->Color().name()})
                     .join(u' '),
                 colors);
        // The face's whole name and its size, inside the label's room, beside the button and
        // the swatch rather than under them.
        QLabel* face = form_->WordFontLabel();
        QCOMPARE(face->text(), wordFont);
        QCOMPARE(face->toolTip(), wordFont);
        // The caption must fit in the label's width at the label's own font, so a long face name
        // does not get clipped.
        QVERIFY(QFontMetrics(face->font()).horizontalAdvance(face->text()) < face->width());
        QVERIFY(!face->geometry().intersects(form_->WordFontButton()->geometry()));
        QVERIFY(!face->geometry().intersects(form_->WordColorSwatch()->geometry()));
        // The button has to lie wholly inside the label's parent, not spill past the group it
        // belongs to.
        QVERIFY(face->parentWidget()->rect().contains(form_->WordFontButton()->geometry()));
        QCOMPARE(form_->WordFontButton()->toolTip(), QStringLiteral("选择单词字体."));
        QCOMPARE(Selected(*form_, &RememberSettingForm::PictureStyleOption), style);
        QCOMPARE(form_->IntervalSlider()->Value(), interval);
        // The label next to the slider repeats its value, such as "45" for WordInterval=45.
        QCOMPARE(form_->IntervalLabel()->text(), QString::number(interval));
        QStringList shown;
        for (int j = 0; j < StoredHotKeyCount; ++j)
            shown << form_->HotKeyBox(j)->Box()->Text();
        QCOMPARE(shown, hotKeys);
        // Opening closes the tray menu and takes the hot keys off; nothing else happens.
        QCOMPARE(host_.calls, QStringList({"SetTrayMenuEnabled 0", "UnRegAllHotKey"}));
    }

    // Explanation font settings alone: the label caption keeps the fractional size and the label's
    // own font carries the stored bold and italic.
    void fontButtonCaptionShowsBoldAndItalic() {
        StoreSettings(*user_, {"ExplanationFontName=DejaVu Serif", "ExplanationFontSize=10.5",
                               "ExplanationFontBold=1", "ExplanationFontItalic=0"});
        Open();
        QCOMPARE(form_->ExplanationFontLabel()->text(), QStringLiteral("DejaVu Serif 10.5"));
        QVERIFY(form_->ExplanationFontLabel()->font().bold());
        QVERIFY(!form_->ExplanationFontLabel()->font().italic());
        // The word font label stays upright, so the explanation's style does not leak into it.
        QVERIFY(!form_->WordFontLabel()->font().italic());
    }

    // A fresh user pressing Apply keeps white words and the desktop colour, and nothing is
    // written: in particular spelling letter by letter is not switched on behind the user's back.
    void applyUntouchedWritesNothingAndKeepsTheWordWindowsLook() {
        // An empty section means every control starts from the dialog's defaults.
        StoreSettings(*user_, {});
        RememberForm& window = OpenWordWindow();
        // The snapshot is taken after the word window opens, so only what the dialog writes can
        // change it.
        const QByteArray before = AllSettingsOf(user_->folder, u"Alice"_qs);
        Open();
        // Opening the dialog already recorded its two calls, and clearing them leaves only what
        // Apply does.
        host_.calls.clear();
        form_->Apply();
        QCOMPARE(AllSettingsOf(user_->folder, u"Alice"_qs), before);
        QVERIFY(host_.calls.isEmpty());
        QCOMPARE(window.WordColor(), QColor(Qt::white));
        QCOMPARE(window.ExplanationColor(), QColor(Qt::white));
        // The desktop blue the word window draws behind a fresh user's words.
        QCOMPARE(window.BackColor(), QColor(0x004e98));
        QCOMPARE(window.WordFont().pointSize(), 72);
        QVERIFY(window.IsFullScreenMode());
        QVERIFY(form_->OKButton()->Enabled());
        QVERIFY(form_->CancelButton()->Enabled());
    }

    // "显示例句" is off for a fresh user; ticked and applied, the open word window shows a
    // sentence of its word as a line below the explanation.
    void theSentenceLineIsSwitchedOnInTheDialog() {
        // The word list gets one entry in "word#meaning" form, so the word window has a word to
        // find a sentence for.
        StoreSettings(*user_, {});
        user_->app.wordList.Append(QStringLiteral("apple#苹果"));
        RememberForm& window = OpenWordWindow();
        // The finder builds a sentence around whatever word it gets, so the expected line "an
        // apple a day" proves the word that was passed in.
        window.SetExampleFinder([](const QString& word) {
            return std::vector<ExampleSentence>{{QStringLiteral("an %1 a day").arg(word), 3, 5}};
        });
        // Moves the window onto the stored word; without it there would be no current word to show
        // a sentence for.
        window.Playback().NextWord();
        Open();
        QCOMPARE(form_->ShowSentenceCheck()->Caption(), QStringLiteral("显示例句"));
        QVERIFY(!form_->ShowSentenceCheck()->Value());
        QVERIFY(!window.ShownSentence());
        form_->ShowSentenceCheck()->SetValue(true);
        form_->Apply();
        QCOMPARE(Stored(*user_, "ShowSentence"), QStringLiteral("1"));
        QCOMPARE(window.ShownSentence()->text, QStringLiteral("an apple a day"));
        // Reopening a new dialog shows that the tick was read back from the file, not kept in the
        // old dialog.
        delete form_;
        Open();
        QVERIFY(form_->ShowSentenceCheck()->Value());
    }

    void applyWritesChangedControls() {
        // FullScreen and HotKey1 start set, so switching them off gives a visible change to write.
        StoreSettings(*user_, {"FullScreen=1", "HotKey1=624"});
        RememberForm& window = OpenWordWindow();
        Open();
        form_->DirectionOption(1)->SetValue(true);
        form_->ShowPronounceCheck()->SetValue(false);
        form_->IntervalSlider()->SetValue(45);
        form_->FullScreenCheck()->SetValue(false);
        form_->SplitDisplayCheck()->SetValue(false);
        form_->HotKeyEnabledCheck()->SetValue(false);
        // Shift mask 4 with key code 65 is stored as 65 + 4 × 256 = 1089.
        form_->HotKeyBox(0)->SetScanShift(4);
        form_->HotKeyBox(0)->SetScanKeyCode(65);
        // Key code 0 empties slot 1, which is stored as "0".
        form_->HotKeyBox(1)->SetScanKeyCode(0);
        QCOMPARE(form_->IntervalLabel()->text(), QStringLiteral("45"));
        // Only Apply's own host calls remain after this.
        host_.calls.clear();
        form_->Apply();
        QCOMPARE(Stored(*user_, "Direction"), QStringLiteral("1"));
        QCOMPARE(Stored(*user_, "ShowPronounce"), QStringLiteral("0"));
        QCOMPARE(Stored(*user_, "WordInterval"), QStringLiteral("45"));
        QCOMPARE(Stored(*user_, "SplitDisplay"), QStringLiteral("0"));
        QCOMPARE(Stored(*user_, "HotKeyEnabled"), QStringLiteral("0"));
        QCOMPARE(Stored(*user_, "HotKey0"), QStringLiteral("1089"));
        QCOMPARE(Stored(*user_, "HotKey1"), QStringLiteral("0"));
        QCOMPARE(Stored(*user_, "FullScreen"), QStringLiteral("0"));
        // The open word window has taken them from the file.
        QCOMPARE(window.Playback().Timer1().interval(), 45000);
        QVERIFY(!window.IsFullScreenMode());
        // Leaving full screen shows the window's border pieces again.
        QVERIFY(window.Border(BorderPiece::Left)->isVisible());
        // Hot keys come back only when the dialog closes.
        QVERIFY(!host_.calls.contains("RegAllHotKey"));
    }

    // The selection lookup's slot, stored as HotKey8 among the word window's.
    void selectionLookupSlotIsShownAndStored() {
        // 632 is stored in HotKey8, the slot the word window's selection lookup uses.
        StoreSettings(*user_, {"HotKey8=632"});
        Open();
        ScanKeyBox* box = form_->HotKeyBox(SelectionLookupSlot);
        QCOMPARE(box->Box()->Text(), QStringLiteral("Ctrl + F9"));
        QCOMPARE(SlotLabel(SelectionLookupSlot), QStringLiteral("查选中的词"));
        // Every box has a place of its own, above the note on what keeps hot keys from
        // working, when there is one.
        const QLabel* note = form_->findChild<QLabel*>(QStringLiteral("HotKeyLimitationLabel"));
        for (int j = 0; j < StoredHotKeyCount; ++j) {
            const QRect place = form_->HotKeyBox(j)->geometry();
            // Each pair of boxes is compared once, and the failure message names both slot
            // indexes.
            for (int k = j + 1; k < StoredHotKeyCount; ++k)
                QVERIFY2(!place.intersects(form_->HotKeyBox(k)->geometry()),
                         qPrintable(QStringLiteral("%1 %2").arg(j).arg(k)));
            if (note)
                QVERIFY(place.bottom() < note->geometry().top());
        }
        box->SetScanShift(4);
        box->SetScanKeyCode(76);
        form_->Apply();
        // Shift mask 4 with key code 76 is stored as 76 + 4 × 256 = 1100.
        QCOMPARE(Stored(*user_, "HotKey8"), QStringLiteral("1100"));
    }

    // One combination runs one command: pressed in the box of a second slot, it is refused
    // there, the box says which slot holds it, and the slot keeps what it had.
    void aCombinationAnotherSlotHoldsIsRefusedWithItsHolder() {
        // Slots 0, 5 and 8 each hold a key, so slot 5's box can be tried against two other holders
        // and against its own key.
        StoreSettings(*user_, {"HotKey0=624", "HotKey5=1089", "HotKey8=632"});
        Open();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_));
        // Page 2 holds the hot key boxes, and it is chosen so the box can take keyboard input.
        form_->Page(2)->SetValue(true);
        ScanKeyBox* box = form_->HotKeyBox(5);
        QCOMPARE(box->Box()->Text(), QStringLiteral("Alt + A"));
        QCOMPARE(box->ScanKeyCode(), 65);
        QLineEdit* edit = box->Box()->ControlXP();
        const auto press = [edit](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            QTest::keyPress(edit, key, modifiers);
            QTest::keyRelease(edit, key, modifiers);
        };
        // Each press lists what the box shows, the explanation it gives through tooltip and
        // accessibility, and the value it would store afterwards.
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* shown;
            const char* explanation;
            int stored;
        } presses[] = {
            {Qt::Key_F1, Qt::ControlModifier, "已用于播放/暂停",
             "Ctrl + F1 已是“播放/暂停”的热键，请按另一个组合键。", 1089},
            {Qt::Key_F9, Qt::ControlModifier, "已用于查选中的词",
             "Ctrl + F9 已是“查选中的词”的热键，请按另一个组合键。", 1089},
            {Qt::Key_A, Qt::AltModifier, "Alt + A", "", 1089}, // its own combination again
            {Qt::Key_F2, Qt::ControlModifier, "Ctrl + F2", "", 625},
        };
        // The stored value stays 1089 for both refused presses and for the box's own combination.
        // It changes to 625 only for the free Ctrl + F2, which is one more than Ctrl + F1's 624.
        for (const auto& p : presses) {
            press(p.key, p.modifiers);
            QCOMPARE(box->Box()->Text(), QString::fromUtf8(p.shown));
            // Whole inside the box, also for the longest slot name.
            QVERIFY(QFontMetrics(edit->font()).horizontalAdvance(box->Box()->Text()) <
                    edit->contentsRect().width());
            QCOMPARE(edit->accessibleDescription(), QString::fromUtf8(p.explanation));
            QCOMPARE(box->Box()->toolTip(), QString::fromUtf8(p.explanation));
            QCOMPARE(StoredHotKeyValue({box->ScanKeyCode(), box->ScanShift()}), p.stored);
        }
        // The refusal shows until the box loses the keyboard, then what the box holds.
        press(Qt::Key_F1, Qt::ControlModifier);
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(edit, &out);
        QCOMPARE(box->Box()->Text(), QStringLiteral("Ctrl + F2"));
        form_->Apply();
        // Slot 0 still holds Ctrl + F1, because a refused press never takes a key away from its
        // holder.
        QCOMPARE(Stored(*user_, "HotKey0"), QStringLiteral("624"));
        QCOMPARE(Stored(*user_, "HotKey5"), QStringLiteral("625"));
    }

    void fullScreenUnchangedIsLeftAlone() {
        // With full screen already on and untouched, Apply must not rewrite anything.
        StoreSettings(*user_, {"FullScreen=1"});
        RememberForm& window = OpenWordWindow();
        const QByteArray before = AllSettingsOf(user_->folder, u"Alice"_qs);
        Open();
        form_->Apply();
        QCOMPARE(AllSettingsOf(user_->folder, u"Alice"_qs), before);
        QVERIFY(window.IsFullScreenMode());
    }

    // Each row says whether the picture is used, whether its file exists, which style to click (-1
    // for none), the colours at the corner and middle of the composed image, and the
    // BackPictureStyle written.
    void backgroundPicture_data() {
        QTest::addColumn<bool>("use");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("cornerAndMiddle"); // of the composed background; "" none
        QTest::addColumn<QString>("storedStyle");
        // The colour always shows; the picture goes over it when it can be shown.
        // A stored 7 names no style: it reads as tiling, the default, and stays as it is while
        // tiling is chosen.
        QTest::addRow("picture, tile") << true << true << 0 << "#00ff00 #00ff00"
                                       << "7";
        // Stretch covers the whole window with the green picture, so the corner and the middle are
        // both green.
        QTest::addRow("picture, stretch") << true << true << 2 << "#00ff00 #00ff00"
                                          << "2";
        QTest::addRow("picture, style as stored") << true << true << -1 << "#00ff00 #00ff00"
                                                  << "7";
        // A centred 8 by 8 picture leaves the red background colour at the corner and shows green
        // only in the middle.
        QTest::addRow("picture, centre") << true << true << 1 << "#ff0000 #00ff00"
                                         << "1";
        // When the file is missing or the picture is off, no composed image exists and the chosen
        // style is not written, so 7 stays.
        QTest::addRow("missing picture") << true << false << 1 << ""
                                         << "7";
        QTest::addRow("no picture") << false << true << 1 << ""
                                    << "7";
    }
    void backgroundPicture() {
        QFETCH(bool, use);
        QFETCH(bool, exists);
        QFETCH(int, style);
        QFETCH(QString, cornerAndMiddle);
        QFETCH(QString, storedStyle);
        // The picture lives in the fixture folder; rows where it should not exist simply never
        // write the file.
        const QString path = user_->folder.File("back.bmp");
        if (exists) {
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::green);
            QVERIFY(picture.save(path, "BMP"));
        }
        // BackColor=255 is red. BackPicture is stored as the opposite of the row's choice, so
        // ticking or unticking in the dialog is always a real change.
        StoreSettings(*user_, {"BackColor=255", "BackPictureStyle=7", "BackPicturePath=" + path,
                               QStringLiteral("BackPicture=%1").arg(!use)});
        RememberForm& window = OpenWordWindow();
        Open();
        form_->BackPictureCheck()->SetValue(use);
        // A negative style leaves the style options as read from the file.
        if (style >= 0)
            form_->PictureStyleOption(style)->SetValue(true);
        form_->Apply();
        // The colour reaches the window in every row, with or without a picture.
        QCOMPARE(window.BackColor(), QColor(Qt::red));
        const QImage background = window.ComposedBackground();
        // A null image gives an empty string, which matches the rows that expect no picture at
        // all.
        const QString shown =
            background.isNull()
                ? QString()
                : background.pixelColor(0, 0).name() + u' ' +
                      background.pixelColor(background.width() / 2, background.height() / 2).name();
        QCOMPARE(shown, cornerAndMiddle);
        QCOMPARE(Stored(*user_, "BackPicture"), use ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(Stored(*user_, "BackPictureStyle"), storedStyle);
        QCOMPARE(Stored(*user_, "BackPicturePath"), path);
    }

    void colourChoosers() {
        // A stored picture path lets the test show that a chosen background colour clears it.
        StoreSettings(*user_, {"BackPicturePath=pictures/sky.jpg", "BackPicture=1"});
        RememberForm& window = OpenWordWindow();
        auto* choosers = Open();
        // One answer per click in order: word colour chosen, explanation cancelled, background
        // cancelled, background chosen.
        choosers->colors = {QColor(1, 2, 3), std::nullopt, std::nullopt, QColor(9, 8, 7)};
        QTest::mouseClick(form_->WordColorSwatch(), Qt::LeftButton);
        QCOMPARE(choosers->offeredColors.value(0), QColor(Qt::white));
        QCOMPARE(form_->WordColorSwatch()->Color(), QColor(1, 2, 3));
        // Cancelled: nothing changes.
        QTest::mouseClick(form_->ExplanationColorSwatch(), Qt::LeftButton);
        QCOMPARE(form_->ExplanationColorSwatch()->Color(), QColor(Qt::white));
        // A cancelled background colour keeps the picture...
        QTest::mouseClick(form_->BackColorSwatch(), Qt::LeftButton);
        // A cancelled background choice leaves both the picture and the colour as they were.
        QCOMPARE(form_->BackColorSwatch()->PicturePath(), QStringLiteral("pictures/sky.jpg"));
        QCOMPARE(form_->BackColorSwatch()->Color(), QColor(0x004e98));
        // ...a chosen one replaces it.
        QTest::mouseClick(form_->BackColorSwatch(), Qt::LeftButton);
        // A chosen colour sets the path to "0" and unticks the picture.
        QCOMPARE(form_->BackColorSwatch()->PicturePath(), QStringLiteral("0"));
        QVERIFY(!form_->BackPictureCheck()->Value());
        form_->Apply();
        // The open window takes the colours at once, not at its next opening.
        QCOMPARE(window.BackColor(), QColor(9, 8, 7));
        QCOMPARE(window.WordColor(), QColor(1, 2, 3));
        QVERIFY(window.ComposedBackground().isNull());
        QCOMPARE(Stored(*user_, "BackPicture"), QStringLiteral("0"));
        // Red in the low byte: 1 + 2 × 256 + 3 × 65536 = 197121.
        QCOMPARE(Stored(*user_, "WordForeColor"), QString::number(1 + 2 * 256 + 3 * 65536));
        // 9 + 8 × 256 + 7 × 65536 = 460809.
        QCOMPARE(Stored(*user_, "BackColor"), QString::number(9 + 8 * 256 + 7 * 65536));
        QCOMPARE(Stored(*user_, "BackPicturePath"), QStringLiteral("0"));
        // Every chooser opening saw dialogShowing set, and the flag is cleared again once the
        // choosers are done.
        QVERIFY(choosers->guardedWhileOpen);
        QVERIFY(!user_->app.dialogShowing);
    }

    void swatchesAreReachedAndChosenByKeyboard() {
        // Two answers are queued: one for Space on the word swatch and one for Return on the
        // background swatch.
        auto* choosers = Open();
        choosers->colors = {QColor(4, 5, 6), QColor(7, 8, 9)};
        ColorSwatchLabel* word = form_->WordColorSwatch();
        ColorSwatchLabel* back = form_->BackColorSwatch();
        // Tab stops at the swatches as at every other control.
        QVERIFY(word->focusPolicy() & Qt::TabFocus);
        QVERIFY(back->focusPolicy() & Qt::TabFocus);
        QTest::keyClick(word, Qt::Key_Space);
        QCOMPARE(word->Color(), QColor(4, 5, 6));
        QTest::keyClick(back, Qt::Key_Return);
        QCOMPARE(back->Color(), QColor(7, 8, 9));
        // Other keys choose nothing.
        QTest::keyClick(word, Qt::Key_A);
        // Only two colours were offered, so the A key opened no chooser.
        QCOMPARE(choosers->offeredColors.size(), 2);
    }

    void fontAndPictureChoosers() {
        StoreSettings(*user_, {"BackPicturePath=old.bmp"});
        RememberForm& window = OpenWordWindow();
        auto* choosers = Open();
        // Underline is set on purpose, so the test can show that the dialog keeps only face, size,
        // bold and italic.
        QFont chosen(QStringLiteral("DejaVu Sans"));
        chosen.setPointSizeF(20);
        chosen.setBold(false);
        chosen.setItalic(true);
        chosen.setUnderline(true);
        // The explanation font button gets nullopt, a cancel, so its label keeps the default face
        // at size 36.
        choosers->fonts = {chosen, std::nullopt};
        // The first picture answer is empty and so cancels; the second is the picture that is then
        // used.
        choosers->pictures = {QString(), QStringLiteral("/tmp/new.jpg")};
        QTest::mouseClick(form_->WordFontButton(), Qt::LeftButton);
        QCOMPARE(choosers->offeredFonts.value(0).family(), QStringLiteral("WenQuanYi Micro Hei"));
        QCOMPARE(form_->WordFontLabel()->text(), QStringLiteral("DejaVu Sans 20"));
        QVERIFY(!form_->WordFontLabel()->font().bold());
        QVERIFY(form_->WordFontLabel()->font().italic());
        // Face, size, bold and italic only.
        QVERIFY(!form_->WordColorSwatch()->SwatchFont().underline());
        QTest::mouseClick(form_->ExplanationFontButton(), Qt::LeftButton);
        QCOMPARE(form_->ExplanationFontLabel()->text(), QStringLiteral("WenQuanYi Micro Hei 36"));

        QTest::mouseClick(form_->PictureButton(), Qt::LeftButton);
        // The chooser starts in the user's folder, given with a trailing slash.
        QCOMPARE(choosers->offeredFolders.value(0), user_->folder.Path() + u'/');
        QCOMPARE(form_->BackColorSwatch()->PicturePath(), QStringLiteral("old.bmp"));
        QTest::mouseClick(form_->PictureButton(), Qt::LeftButton);
        QCOMPARE(form_->BackColorSwatch()->PicturePath(), QStringLiteral("/tmp/new.jpg"));

        form_->Apply();
        QCOMPARE(Stored(*user_, "WordFontName"), QStringLiteral("DejaVu Sans"));
        // The whole-number size is stored without a fraction.
        QCOMPARE(Stored(*user_, "WordFontSize"), QStringLiteral("20"));
        QCOMPARE(Stored(*user_, "WordFontBold"), QStringLiteral("0"));
        QCOMPARE(Stored(*user_, "BackPicturePath"), QStringLiteral("/tmp/new.jpg"));
        QCOMPARE(window.WordFont().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(window.WordFont().pointSize(), 20);
        QVERIFY(!window.WordFont().bold());
    }

    void okAppliesAndClosesCancelOnlyCloses_data() {
        QTest::addColumn<bool>("ok");
        QTest::addRow("OK") << true;
        QTest::addRow("Cancel") << false;
    }
    void okAppliesAndClosesCancelOnlyCloses() {
        QFETCH(bool, ok);
        // Starting values differ from what the test will set, so OK and Cancel leave
        // distinguishable files.
        StoreSettings(*user_, {"WordInterval=7", "WordForeColor=255"});
        RememberForm& window = OpenWordWindow();
        WindowHooks hooks;
        // Passing hooks lets the test check that the dialog registers with them while open and is
        // gone from them after closing.
        auto* choosers = Open(&hooks);
        choosers->colors = {QColor(0, 0, 200)};
        QTest::mouseClick(form_->WordColorSwatch(), Qt::LeftButton);
        QVERIFY(hooks.IsHooked(form_));
        form_->IntervalSlider()->SetValue(9);
        host_.calls.clear();
        QTest::mouseClick(ok ? form_->OKButton() : form_->CancelButton(), Qt::LeftButton);
        // Both buttons end with the dialog deleting itself, which nulls the QPointer; QTRY waits
        // for deferred deletion.
        QTRY_VERIFY(form_.isNull());
        QCOMPARE(Stored(*user_, "WordInterval"), ok ? QStringLiteral("9") : QStringLiteral("7"));
        // The open word window shows what OK wrote: it has heard of the change from the file,
        // since the dialog hands it nothing.
        QCOMPARE(window.Playback().Timer1().interval(), ok ? 9000 : 7000);
        // WordForeColor=255 is red, which is what stays after Cancel.
        QCOMPARE(window.WordColor(), ok ? QColor(0, 0, 200) : QColor(Qt::red));
        // Closing by either button ends with hot keys registered once and then the tray menu
        // turned back on.
        QCOMPARE(host_.calls.mid(host_.calls.size() - 2),
                 QStringList({"RegAllHotKey", "SetTrayMenuEnabled 1"}));
        QCOMPARE(host_.calls.count("RegAllHotKey"), 1);
        QVERIFY(hooks.HookedWindows().isEmpty());
    }

    // Every page in both skins, each control inside its page, none overlapping another.
    // A click puts the keys into a capture box on its page, not into the control that had them.
    void aClickFocusesTheCaptureBoxes() {
        StoreSettings(*user_, {});
        Open();
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_));
        form_->Page(2)->SetValue(true);
        // Each pair is a slot, the key pressed with Ctrl, and the caption expected in that slot's
        // box afterwards.
        for (const auto& [slot, key, shown] :
             {std::tuple{0, Qt::Key_F2, "Ctrl + F2"}, std::tuple{5, Qt::Key_F3, "Ctrl + F3"}}) {
            // Focus is first moved to the check box, so only the click can bring it to the capture
            // box.
            form_->HotKeyEnabledCheck()->setFocus();
            QLineEdit* edit = form_->HotKeyBox(slot)->Box()->ControlXP();
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
            QTRY_VERIFY(edit->hasFocus());
            // The key goes to whatever has focus, so a click that did not move focus would put the
            // key somewhere else.
            QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
            QCOMPARE(form_->HotKeyBox(slot)->Box()->Text(), QString::fromLatin1(shown));
        }
    }

    void pagesInBothSkins_data() {
        QTest::addColumn<QString>("skin");
        QTest::addRow("WindowsXP") << "WindowsXP";
        QTest::addRow("Jade") << "Jade";
    }
    void pagesInBothSkins() {
        QFETCH(QString, skin);
        // Two keys are stored so the hot key page has filled boxes to lay out.
        StoreSettings(*user_, {"HotKey0=624", "HotKey5=1089"});
        QByteArray text = user_->folder.Read("users/Alice/config.ini");
        // Only the skin name in the General section changes; the dialog section stays as
        // StoreSettings wrote it.
        text.replace("SkinFolder=WindowsXP", "SkinFolder=" + skin.toUtf8());
        user_->folder.Write("users/Alice/config.ini", text);
        Open();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_));
        // Four pages, each chosen by clicking its tab face the way a user would.
        for (int page = 0; page < 4; ++page) {
            QTest::mouseClick(static_cast<QWidget*>(form_->Page(page)->Face()), Qt::LeftButton);
            QTRY_VERIFY(form_->Page(page)->Value());
            // The chosen page lies on top of the others sharing its place.
            const QList<TablePageXP*> stacked =
                form_->Page(page)->parentWidget()->findChildren<TablePageXP*>(
                    QString(), Qt::FindDirectChildrenOnly);
            // Among the pages that share a parent, the chosen one is the last child, the one drawn
            // on top.
            QCOMPARE(stacked.last(), form_->Page(page));
            // Saving screenshots happens only when this environment variable names a folder.
            const QString folder = qEnvironmentVariable("LEXARION_GRAB_FOLDER");
            if (!folder.isEmpty())
                form_->grab().save(
                    QStringLiteral("%1/settings-%2-%3.png").arg(folder, skin).arg(page));
            CheckLayout(form_->Page(page));
        }
    }

private:
    // Replaces any earlier word window; it is shown so it acts as the open window that Apply has
    // to update.
    RememberForm& OpenWordWindow() {
        window_ = std::make_unique<RememberForm>(user_->app, menu_);
        window_->show();
        return *window_;
    }

    // The choosers are moved into the form, and the raw pointer stays valid only while the form is
    // alive. Tests therefore use it before OK, Cancel or delete.
    QueuedChoosers* Open(WindowHooks* hooks = nullptr) {
        auto choosers = std::make_unique<QueuedChoosers>();
        QueuedChoosers* raw = choosers.get();
        raw->app = &user_->app;
        // No parent widget; form_ is freed in cleanup, by a test, or by the dialog itself when it
        // closes.
        form_ = new RememberSettingForm(user_->app, host_, hooks, nullptr, std::move(choosers));
        return raw;
    }

    // The controls of a page lie inside their containers and apart from their siblings.
    static void CheckLayout(QWidget* container) {
        const QList<QWidget*> children =
            container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QList<QWidget*> placed;
        for (QWidget* child : children) {
            // Hidden and unnamed widgets are skipped, and so are tab pages, which share one place
            // by design.
            if (!child->isVisibleTo(container) || child->objectName().isEmpty() ||
                qobject_cast<TablePageXP*>(child))
                continue;
            QVERIFY2(container->rect().contains(child->geometry()),
                     qPrintable(child->objectName() + " leaves " + container->objectName()));
            // Each child is compared with the siblings already checked, so each pair is compared
            // once.
            for (QWidget* other : placed) {
                QVERIFY2(!other->geometry().intersects(child->geometry()),
                         qPrintable(child->objectName() + " overlaps " + other->objectName()));
            }
            placed << child;
            if (qobject_cast<FrameXP*>(child) || child->objectName() == u"PictureStyles")
                CheckLayout(child);
        }
    }

    static QColor ColorFromStored(const QString& text);

    std::unique_ptr<UserFixture> user_;
    RecordingHost host_;
    NoMenu menu_;
    std::unique_ptr<RememberForm> window_;
    // A QPointer, so it turns null when the dialog deletes itself on OK or Cancel.
    QPointer<RememberSettingForm> form_;
};

// Turns a stored colour number into a colour through the swatch's own SetColorNumber; text that is
// not a number gives 0 through toLongLong.
QColor RememberSettingFormTest::ColorFromStored(const QString& text) {
    ColorSwatchLabel swatch;
    swatch.SetColorNumber(qint64(text.toLongLong()));
    return swatch.Color();
}

// Creates the application object needed by the widgets and runs every private slot as a test, with
// init and cleanup around each one.
QTEST_MAIN(RememberSettingFormTest)
#include "remembersettingform_test.moc"
