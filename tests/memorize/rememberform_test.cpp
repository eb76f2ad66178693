// The word window on the offscreen platform over a real program folder: how it opens, the
// full-screen switch and the stored rectangle, the smallest size, the two layouts with texts
// kept inside the window, the background styles, the frame pieces, dragging, the menu, the keys
// and what closing stores.

#include "core/appstate.h"
#include "core/settings.h"
#include "memorize/ui/rememberform.h"
#include "memorize/ui/wordstyle.h"
#include "support/recordingspeech.h"
#include "support/userfixture.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTextLayout>
#include <QWindow>
#include <QtTest>

using namespace lexarion;
using lexarion::testing::RecordingSpeech;
using lexarion::testing::UserFixture;

namespace {

// Stands in for the window's owner and only records what the window asks of it, so tests can check
// the calls afterwards. Nothing here drives the window back. speakingStarted starts true so that a
// call to ResetSpeakingStarted shows up as false, as the Alt+F4 test expects. The menu count lets
// the drag test show that a left-button drag opened no menu.
struct FakeOwner : RememberFormOwner {
    bool checked = false;
    int menusShown = 0;
    bool speakingStarted = true;
    void RememberFormCheckMainMenu() override {}
    void SetPlayChecked(bool on) override { checked = on; }
    void ShowMemorizationMenu(QPoint) override { ++menusShown; }
    void ResetSpeakingStarted() override { speakingStarted = false; }
    // Each RunMenuCommand appends here in call order. The key test clears the list before each
    // key, so every case sees only what its own key produced.
    QList<Command> commands;
    void RunMenuCommand(Command command) override { commands.append(command); }
};

// Each test builds its own Fixture before its RememberForm. Locals are destroyed in reverse order,
// so the form goes before the speech and owner it points at. The constructor wires the recording
// speech into the app and loads two words, so a test's first NextWord shows apple and its second
// shows banana.
struct Fixture : UserFixture {
    RecordingSpeech speech;
    FakeOwner owner;

    Fixture() {
        app.speech = &speech;
        // Three fields: the word, its explanation and its pronunciation. The autoplay test expects
        // the form to show "ˈæpl" as the pronunciation. Banana has no third field, so its
        // pronunciation label stays empty.
        app.wordList.Append(QStringLiteral("apple#苹果#ˈæpl"));
        app.wordList.Append(QStringLiteral("banana#香蕉"));
        app.loadedWordListPath = folder.File("Dicts/cet-4.wsl");
        WriteSetting(app, "General", "ShowAsGroup", "0");
    }
    void Set(const char* key, const QString& value) {
        WriteSetting(app, "RememberSetting", key, value);
    }
    // "(missing)" as the fallback lets a comparison tell an absent key apart from one stored
    // empty.
    QString Get(const char* key) { return ReadSetting(app, "RememberSetting", key, "(missing)"); }
    // Windowed at (100, 200), 400 x 300 pixels.
    void Windowed() {
        // Every value is in twips at 15 per pixel: 1500 / 15 = 100, 3000 / 15 = 200, 6000 / 15 =
        // 400 and 4500 / 15 = 300. That gives the QRect(100, 200, 400, 300) the windowed tests
        // expect.
        Set("FullScreen", "0");
        Set("WinLeft", "1500");
        Set("WinTop", "3000");
        Set("WinWidth", "6000");
        Set("WinHeight", "4500");
    }
};

// The area left for the labels: the window's own rectangle minus the thickness of the left, top,
// right and bottom frame pieces. Both ExpectLabelsInside and the sentence check measure against
// it.
QRect Inner(const RememberForm& form) {
    const int l = form.Border(BorderPiece::Left)->width();
    const int t = form.Border(BorderPiece::Top)->height();
    const int r = form.Border(BorderPiece::Right)->width();
    const int b = form.Border(BorderPiece::Bottom)->height();
    return form.rect().adjusted(l, t, -r, -b);
}

void ExpectLabelsInside(const RememberForm& form) {
    // One pixel of slack on every side, so a label that ends exactly on the frame's inner edge
    // still passes.
    const QRect inner = Inner(form).adjusted(-1, -1, 1, 1);
    for (WordLabelKind kind :
         {WordLabelKind::Word, WordLabelKind::Pronounce, WordLabelKind::Explanation}) {
        const QWidget* label = form.Label(kind);
        // Hidden labels and labels of zero size are skipped. An empty pronunciation, as for
        // banana, may be placed anywhere without failing the check.
        if (label->isVisible() && !label->size().isEmpty())
            QVERIFY2(inner.contains(label->geometry()),
                     qPrintable(label->objectName() + QStringLiteral(" outside")));
    }
}

} // namespace

// QtTest runs each private slot below as one test. A slot whose name ends in _data supplies the
// rows for the slot of the same name without the suffix.
class RememberFormTest : public QObject {
    Q_OBJECT
private slots:
    void aFreshUserGetsAFullScreenWindowInTheDefaultLook();
    void theWindowedModeUsesTheStoredRectangleAndIsTopmost();
    void switchingModesStoresTheChoice();
    void theWindowSnapsToItsSmallestSize();
    void splitAndOneLineLayouts();
    void longTextsStayInsideTheSmallestWindow();
    void aWrappedExplanationKeepsItsChineseWordsWhole();
    void theBackgroundIsComposedByStyle_data();
    void theBackgroundIsComposedByStyle();
    void thePictureFileIsComposedOnResizeAndNoFileRemains();
    void theFramePiecesLineTheEdgesAndSizeTheWindow();
    void theBackgroundDragsTheFloatingWindowOnly();
    void theMenuOpensFromTheMouseAndTheKey();
    void autoPlayStartsPlayingAndTheTimerShowsTheFirstWord();
    void altF4ClosesAndStoresPositionAndRectangle();
    void aHandEditOfTheSettingsReachesTheOpenWindow();
    void anExampleSentenceIsALineBelowTheExplanation();
    void withoutAStoredRectangleTheWindowOpensCentredAtHalfTheScreen();
    void aRectangleTheWindowSystemImposesIsNotStored();
    void theWindowsOwnKeysGiveTheMenuCommands();
    void addingAWordTwiceSaysSoBriefly();
    void aNewBackColourShowsAtOnceInPlaceOfThePicture();
};

// The picture is shown first, and then the colour written as the display settings write it. Both
// checks read the pixel at once with no wait, so each batch write must repaint the open window
// before Write returns.
void RememberFormTest::aNewBackColourShowsAtOnceInPlaceOfThePicture() {
    Fixture f;
    f.Windowed();
    RememberForm form(f.app, f.owner);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString path = f.folder.File("back.png");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(path, "PNG"));
    // The three settings go out in one Write, so the form sees the path, the switch and the style
    // together.
    SettingsBatch(f.app)
        .Set(setting::BackPicturePath, path)
        .Set(setting::BackPicture, true)
        .Set(setting::BackPictureStyle, PictureStyle::Tile)
        .Write();
    QCOMPARE(form.grab().toImage().pixelColor(20, 20), QColor(Qt::green));
    // As the display settings' Apply writes them: a colour chosen, the picture off.
    SettingsBatch(f.app).Set(setting::BackColor, 255).Set(setting::BackPicture, false).Write();
    QCOMPARE(form.grab().toImage().pixelColor(20, 20), QColor(Qt::red));
}

// Each case writes a config.ini holding only some of the four rectangle keys. A position is used
// only when both WinLeft and WinTop are stored, and a size only when both WinWidth and WinHeight
// are. The last case has a left, a width and a height but no top, so it opens centred at 400 x
// 300.
void RememberFormTest::withoutAStoredRectangleTheWindowOpensCentredAtHalfTheScreen() {
    // Never the 67 x 33 pixels that empty values would give: what is missing of the rectangle
    // is half the screen, centred.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize half = area.size() / 2;
    // For example, an area of 1920 x 1040 at (0, 0) gives a half size of 960 x 520, placed at
    // (480, 260).
    const auto centred = [&](QSize size) {
        return QRect(QPoint(area.x() + (area.width() - size.width()) / 2,
                            area.y() + (area.height() - size.height()) / 2),
                     size);
    };
    const struct {
        const char* stored;
        QRect expected;
    } cases[] = {
        {"", centred(half)},
        {"WinLeft=1500\r\nWinTop=3000\r\n", QRect(QPoint(100, 200), half)},
        {"WinWidth=6000\r\nWinHeight=4500\r\n", centred(QSize(400, 300))},
        {"WinLeft=1500\r\nWinWidth=6000\r\nWinHeight=4500\r\n", centred(QSize(400, 300))},
    };
    QCOMPARE(RememberForm::DefaultWindowRect(area), centred(half));
    for (const auto& c : cases) {
        Fixture f;
        // The whole file is written here, so ShowAsGroup=0 from the Fixture constructor is
        // repeated ahead of the rectangle keys.
        f.folder.Write("users/Alice/config.ini",
                       QByteArray("[General]\r\nShowAsGroup=0\r\n[RememberSetting]\r\n") +
                           c.stored);
        RememberForm form(f.app, f.owner);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A fresh user starts full screen, so the stored or default rectangle only shows after
        // switching to windowed. QTRY_COMPARE waits while the window system settles the geometry.
        form.SetFullScreen(false);
        QTRY_COMPARE(form.geometry(), c.expected);
    }
}

// The geometry is set through the window handle, as a window manager would impose it. The stored
// twips must stay 1500, 3000, 6000 and 4500, and closing must not store the 700 pixel width
// either, which would be 10500 twips.
void RememberFormTest::aRectangleTheWindowSystemImposesIsNotStored() {
    Fixture f;
    f.Windowed();
    RememberForm form(f.app, f.owner);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The window system places and sizes the window itself (a tiling window manager): the
    // stored rectangle stays the user's.
    form.windowHandle()->setGeometry(QRect(0, 0, 700, 500));
    QTRY_COMPARE(form.geometry(), QRect(0, 0, 700, 500));
    QCOMPARE(f.Get("WinLeft"), QStringLiteral("1500"));
    QCOMPARE(f.Get("WinTop"), QStringLiteral("3000"));
    QCOMPARE(f.Get("WinWidth"), QStringLiteral("6000"));
    QCOMPARE(f.Get("WinHeight"), QStringLiteral("4500"));
    form.close();
    QCOMPARE(f.Get("WinWidth"), QStringLiteral("6000"));
}

// This runs in the default full-screen mode. Space, the four arrows and Escape each give exactly
// one command. The same keys with Ctrl or Alt held, or an unrelated key, give none.
void RememberFormTest::theWindowsOwnKeysGiveTheMenuCommands() {
    Fixture f;
    RememberForm form(f.app, f.owner);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Command command;
    } cases[] = {
        {Qt::Key_Space, {}, Command::PlayPause},
        {Qt::Key_Left, {}, Command::PreviousWord},
        {Qt::Key_Up, {}, Command::PreviousWord},
        {Qt::Key_Right, {}, Command::NextWord},
        {Qt::Key_Down, {}, Command::NextWord},
        {Qt::Key_Escape, {}, Command::CloseRememberForm},
        // With a modifier the keys are not the window's.
        {Qt::Key_Space, Qt::ControlModifier, Command::None},
        {Qt::Key_Right, Qt::AltModifier, Command::None},
        {Qt::Key_A, {}, Command::None},
    };
    for (const auto& c : cases) {
        f.owner.commands.clear();
        QTest::keyClick(&form, c.key, c.modifiers);
        // Command::None stands for no call at all, so the expected list is empty rather than
        // holding None.
        const QList<Command> expected =
            c.command == Command::None ? QList<Command>{} : QList<Command>{c.command};
        QCOMPARE(f.owner.commands, expected);
    }
}

// The first NextWord moves from the opening hint to apple, so that apple is the word added. A
// second add shows the other notice and writes nothing, leaving one line in MyDict.wsl. The notice
// then has to hide within NoticeMs plus two seconds of slack.
void RememberFormTest::addingAWordTwiceSaysSoBriefly() {
    Fixture f;
    RememberForm form(f.app, f.owner);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Playback().NextWord();
    form.AddToMyDict();
    QVERIFY(form.Notice()->isVisible());
    QCOMPARE(form.Notice()->text(), AddedToMyDictNotice.toString());
    form.AddToMyDict();
    QCOMPARE(form.Notice()->text(), AlreadyInMyDictNotice.toString());
    QCOMPARE(f.folder.Read("users/Alice/MyDict.wsl").count('\n'), 1);
    // No box to close: the line goes by itself.
    QTRY_VERIFY_WITH_TIMEOUT(!form.Notice()->isVisible(), RememberForm::NoticeMs + 2000);
}

void RememberFormTest::aFreshUserGetsAFullScreenWindowInTheDefaultLook() {
    Fixture f;
    RememberForm form(f.app, f.owner);
    // This is checked before show(): the constructor already sizes the window to the whole primary
    // screen.
    QCOMPARE(form.geometry(), QGuiApplication::primaryScreen()->geometry());
    QVERIFY(form.IsFullScreenMode());
    QVERIFY(!(form.windowFlags() & Qt::WindowStaysOnTopHint));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // All the frame pieces are hidden in full screen, and the windowed test shows them all again.
    for (int i = 0; i < BorderPieceCount; ++i)
        QVERIFY(!form.Border(BorderPiece(i))->isVisible());
    // An upright sans-serif face in which "l" and "1" differ; the pronunciation smaller than
    // the word.
    QCOMPARE(form.WordFont().pointSize(), 72);
    QVERIFY(form.WordFont().bold() && !form.WordFont().italic());
    QCOMPARE(form.WordFont().family(), QStringLiteral("WenQuanYi Micro Hei"));
    QCOMPARE(form.ExplanationFont().pointSizeF(), 36.0);
    QVERIFY(!form.ExplanationFont().italic());
    QCOMPARE(form.WordColor(), QColor(Qt::white));
    QCOMPARE(form.ExplanationColor(), QColor(Qt::white));
    QCOMPARE(form.BackColor(), SystemColor(1));
    // Paused: the load's word stays until a command.
    QVERIFY(!f.owner.checked);
    QVERIFY(!form.Playback().Timer1().isActive());
    // No word has been stepped yet, so the word label holds the program name and the explanation
    // holds the hint.
    QCOMPARE(form.Playback().Word().text, QStringLiteral("Lexarion"));
    // How to go on, where a new user looks.
    QCOMPARE(form.Playback().Explanation().text, WordWindowHint());
    // However narrow the window, the hint wraps only between its items.
    for (const int width : {180, 260, 420, 640}) {
        QTextLayout layout(WordWindowHint(), form.ExplanationFont());
        layout.beginLayout();
        QStringList lines;
        // The usual QTextLayout loop: each new line gets the width, and its slice of the text is
        // read by textStart and textLength until createLine returns an invalid line.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << WordWindowHint().mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        for (const QString& line : lines) {
            QString shown = line.trimmed();
            shown.remove(QChar(0x2060));
            shown.replace(QChar(QChar::Nbsp), u' ');
            const QStringList items = shown.split(QChar(0x3000), Qt::SkipEmptyParts);
            for (const QString& item : items)
                QVERIFY2(QStringList({"右键单击打开菜单", "空格键 播放/暂停",
                                      "←/→ 上一个/下一个单词", "Esc 关闭"})
                             .contains(item),
                         qPrintable(QStringLiteral("%1 px: %2").arg(width).arg(item)));
        }
    }
    QVERIFY(form.Label(WordLabelKind::Explanation)->isVisible());
    const QImage shot = form.grab().toImage();
    // With no picture set, the corner pixel shows the plain back colour.
    QCOMPARE(shot.pixelColor(3, 3), SystemColor(1));
}

void RememberFormTest::theWindowedModeUsesTheStoredRectangleAndIsTopmost() {
    Fixture f;
    f.Windowed();
    RememberForm form(f.app, f.owner);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The stored twips turn into 100, 200, 400 and 300 pixels, with no frame from the window
    // system added, since the window is frameless.
    QCOMPARE(form.geometry(), QRect(100, 200, 400, 300));
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    // A dialog, which tiling window managers leave floating at its rectangle.
    QCOMPARE(form.windowType(), Qt::Dialog);
    for (int i = 0; i < BorderPieceCount; ++i)
        QVERIFY(form.Border(BorderPiece(i))->isVisible());
}

// Going full screen writes FullScreen=1, turns the window into a plain Window without the
// stay-on-top flag, and leaves WinWidth at 6000. Going back writes 0 and rebuilds the 400 x 300
// rectangle at (100, 200) from those untouched values.
void RememberFormTest::switchingModesStoresTheChoice() {
    Fixture f;
    f.Windowed();
    RememberForm form(f.app, f.owner);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.SetFullScreen(true);
    QCOMPARE(f.Get("FullScreen"), QStringLiteral("1"));
    QCOMPARE(form.geometry(), QGuiApplication::primaryScreen()->geometry());
    QVERIFY(!(form.windowFlags() & Qt::WindowStaysOnTopHint));
    QCOMPARE(form.windowType(), Qt::Window);
    QVERIFY(form.isVisible());
    QVERIFY(!form.Border(BorderPiece::Left)->isVisible());
    // Full screen leaves the stored rectangle alone.
    QCOMPARE(f.Get("WinWidth"), QStringLiteral("6000"));
    form.SetFullScreen(false);
    QCOMPARE(f.Get("FullScreen"), QStringLiteral("0"));
    QTRY_COMPARE(form.geometry(), QRect(100, 200, 400, 300));
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(form.isVisible());
    QVERIFY(form.Border(BorderPiece::BottomRight)->isVisible());
}

void RememberFormTest::theWindowSnapsToItsSmallestSize() {
    Fixture f;
    f.Windowed();
    RememberForm form(f.app, f.owner);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // This asks for 53 x 20 pixels, that is 800 / 15 and 300 / 15 with integer division, which is
    // below the smallest size.
    form.resize(800 / 15, 300 / 15);
    // 1000 twips / 15 = 66.7 rounds up to 67 pixels, and 400 / 15 = 26.7 rounds up to 27. Those
    // pixels stored back are 67 x 15 = 1005 and 27 x 15 = 405 twips.
    QTRY_COMPARE(form.size(), QSize(67, 27));
    // The stored rectangle follows the size: at least 1000 x 400 twips.
    QTRY_COMPARE(f.Get("WinWidth"), QStringLiteral("1005"));
    QTRY_COMPARE(f.Get("WinHeight"), QStringLiteral("405"));
}

// The window is 800 x 500 pixels (12000 and 7500 twips) with smaller fonts, so both layouts fit
// unscaled. Two NextWord calls pass apple and reach banana.
void RememberFormTest::splitAndOneLineLayouts() {
    Fixture f;
    f.Windowed();
    f.Set("WinWidth", "12000");
    f.Set("WinHeight", "7500");
    f.Set("WordFontSize", "24");
    f.Set("ExplanationFontSize", "16");
    RememberForm form(f.app, f.owner);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Playback().NextWord();
    form.Playback().NextWord(); // banana: no pronunciation
    QWidget* word = form.Label(WordLabelKind::Word);
    QWidget* explanation = form.Label(WordLabelKind::Explanation);
    QCOMPARE(form.Playback().Word().text, QStringLiteral("banana"));
    QVERIFY(explanation->isVisible());
    // Split: centred, one explanation height below the word.
    QVERIFY(qAbs(word->geometry().center().x() - form.width() / 2) <= 1);
    const WordLayout& layout = form.Layout();
    // In the split layout one explanation height of space lies between the word's bottom and the
    // explanation's top.
    QCOMPARE(layout.explanation.top(), layout.word.bottom() + layout.explanation.height());
    QVERIFY(word->geometry().contains(layout.word.toRect()));
    ExpectLabelsInside(form);

    // Writing the setting and then calling RefreshLayout moves the labels into one line,
    // vertically centred and starting one label gap inside the left frame piece.
    f.Set("SplitDisplay", "0");
    form.RefreshLayout();
    // One line: from the left border, the explanation 200 twips right of the word.
    QCOMPARE(layout.word.left(), form.Border(BorderPiece::Left)->width() + LabelGapPixels);
    QCOMPARE(layout.explanation.left(), layout.word.right() + 2 * LabelGapPixels);
    QVERIFY(qAbs(word->geometry().center().y() - form.height() / 2) <= 1);
    ExpectLabelsInside(form);
}

void RememberFormTest::longTextsStayInsideTheSmallestWindow() {
    Fixture f;
    f.Windowed();
    // The list is emptied and holds one very long word, with 60 copies of one Han character as its
    // explanation and a long pronunciation. Both layouts must then shrink.
    f.app.wordList = {};
    f.app.wordList.Append(QStringLiteral("incomprehensibilities#") + QString(60, QChar(0x8BCD)) +
                          QStringLiteral("#ˌɪnkɒmprɪˌhensəˈbɪlətiz"));
    for (const char* split : {"1", "0"}) {
        f.Set("SplitDisplay", QString::fromLatin1(split));
        // 1000 x 400 twips is the smallest size, so the form opens at MinimumWindowSize, and a
        // scale below 1 shows the texts were shrunk to fit.
        f.Set("WinWidth", "1000");
        f.Set("WinHeight", "400");
        RememberForm form(f.app, f.owner);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Playback().NextWord();
        QCOMPARE(form.size(), RememberForm::MinimumWindowSize());
        QVERIFY(form.Layout().scale < 1);
        ExpectLabelsInside(form);
        // A wide but low window must keep the shrunken labels inside as well. The width is awaited
        // because the resize goes through the window system.
        form.resize(1000, 300);
        QTRY_COMPARE(form.width(), 1000);
        ExpectLabelsInside(form);
    }
}

// The floating window wraps a long explanation between its parts, never inside a Chinese word
// such as "放任", whatever width it is wrapped at.
void RememberFormTest::aWrappedExplanationKeepsItsChineseWordsWhole() {
    Fixture f;
    f.Windowed();
    // 9000 twips is 600 pixels, the widest of the widths tried below.
    f.Set("WinWidth", "9000");
    const QString explanation = QStringLiteral("v. 放弃，抛弃；n. 放任，放纵");
    f.app.wordList = {};
    f.app.wordList.Append(QStringLiteral("abandon#") + explanation);
    RememberForm form(f.app, f.owner);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Playback().NextWord();
    QCOMPARE(form.Playback().Explanation().text, explanation);
    // The label's text holds U+2060 word joiners that the playback text lacks. Removing them must
    // give back the explanation exactly.
    const QString shown = form.LabelText(WordLabelKind::Explanation);
    QString read = shown;
    QCOMPARE(read.remove(QChar(0x2060)), explanation);
    ExpectLabelsInside(form);
    const auto han = [](QChar c) { return c.script() == QChar::Script_Han; };
    // The label's own text, joiners included, is laid out from 30 to 600 pixels in steps of 5.
    // Across each line break, the last character before it and the first after it must not both be
    // Han, so no two-character word is split.
    for (int width = 30; width <= 600; width += 5) {
        QTextLayout layout(shown, form.ExplanationFont());
        layout.beginLayout();
        QStringList lines;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << shown.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        for (int i = 1; i < lines.size(); ++i) {
            const QString before = lines[i - 1].trimmed().remove(QChar(0x2060));
            const QString after = lines[i].trimmed().remove(QChar(0x2060));
            QVERIFY2(before.isEmpty() || after.isEmpty() || !han(before.back()) ||
                         !han(after.front()),
                     qPrintable(QStringLiteral("%1 px: %2 | %3").arg(width).arg(before, after)));
        }
    }
}

// Columns: the style number, the picture size, points that must be the picture's red, and points
// that must not be. The surface is always 250 x 150 with a green back colour.
void RememberFormTest::theBackgroundIsComposedByStyle_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QList<QPoint>>("red");
    QTest::addColumn<QList<QPoint>>("back");
    // Tiles at 0, 100 and 200 across a 250-wide surface; the last cut by the edge.
    QTest::newRow("tile") << 0 << QSize(100, 100)
                          << QList<QPoint>{{5, 5}, {105, 5}, {205, 105}, {249, 149}}
                          << QList<QPoint>{{95, 5}, {195, 5}, {245, 95}};
    // Larger than the surface: drawn at negative offsets, cut on all sides.
    QTest::newRow("centre") << 1 << QSize(300, 200) << QList<QPoint>{{0, 0}, {249, 149}}
                            << QList<QPoint>{};
    // A 50 x 50 picture centred lands at (100, 50) to (149, 99). So (125, 75) is red, while (5, 5)
    // and (95, 75) show the back colour.
    QTest::newRow("centre small") << 1 << QSize(50, 50) << QList<QPoint>{{125, 75}}
                                  << QList<QPoint>{{5, 5}, {95, 75}};
    QTest::newRow("stretch") << 2 << QSize(10, 10) << QList<QPoint>{{0, 0}, {249, 149}}
                             << QList<QPoint>{};
    // Style 7 matches no style, so no picture pixel is drawn and only the back colour remains.
    QTest::newRow("unknown") << 7 << QSize(10, 10) << QList<QPoint>{}
                             << QList<QPoint>{{0, 0}, {125, 75}};
}

void RememberFormTest::theBackgroundIsComposedByStyle() {
    QFETCH(int, style);
    QFETCH(QSize, picture);
    QFETCH(QList<QPoint>, red);
    QFETCH(QList<QPoint>, back);
    // A red picture with a 4-pixel blue rim on its right and bottom, so tiles can be told apart.
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Only the 100-pixel picture gets the blue rim, on columns and rows 90 to 99, so tile edges
    // can be found. The other sizes stay plain red.
    if (picture.width() == 100)
        for (int i = 0; i < 100; ++i)
            for (int k = 90; k < 100; ++k) {
                image.setPixelColor(k, i, Qt::blue);
                image.setPixelColor(i, k, Qt::blue);
            }
    const QImage surface = ComposeBackground(image, QSize(250, 150), style, Qt::green);
    QCOMPARE(surface.size(), QSize(250, 150));
    for (const QPoint& p : red)
        QCOMPARE(surface.pixelColor(p), QColor(Qt::red));
    for (const QPoint& p : back)
        QVERIFY(surface.pixelColor(p) != QColor(Qt::red));
}

// The 40 x 40 picture in style 1 is centred on the 400 x 300 window. The middle pixel is the
// picture and (20, 20) is the back colour. Composing again on resize must create no file, neither
// in the user folder nor as backpic.bmp in the working folder.
void RememberFormTest::thePictureFileIsComposedOnResizeAndNoFileRemains() {
    Fixture f;
    f.Windowed();
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(QColor(200, 0, 0));
    const QString path = f.folder.File("back.png");
    QVERIFY(image.save(path));
    f.Set("BackPicture", "1");
    f.Set("BackPicturePath", path);
    f.Set("BackPictureStyle", "1");
    const QStringList before = QDir(f.folder.Path()).entryList(QDir::Files);
    RememberForm form(f.app, f.owner);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.ComposedBackground().size(), QSize(400, 300));
    QCOMPARE(form.ComposedBackground().pixelColor(200, 150), QColor(200, 0, 0));
    QCOMPARE(form.ComposedBackground().pixelColor(20, 20), SystemColor(1));
    form.resize(500, 320);
    QTRY_COMPARE(form.ComposedBackground().size(), QSize(500, 320));
    QCOMPARE(QDir(f.folder.Path()).entryList(QDir::Files), before);
    QVERIFY(!QFileInfo::exists(QDir::current().filePath("backpic.bmp")));

    // Switched off: the colour alone; a missing file later leaves what was drawn.
    SettingsBatch(f.app).Set(setting::BackPicture, false).Set(setting::BackColor, 90 << 16).Write();
    QVERIFY(form.ComposedBackground().isNull());
    QCOMPARE(form.grab().toImage().pixelColor(12, 12), QColor(0, 0, 90));
    SettingsBatch(f.app)
        .Set(setting::BackPicture, true)
        .Set(setting::BackPictureStyle, PictureStyle::Stretch)
        .Write();
    // Turning the picture back on composes at once at the current 500 x 320 size.
    QCOMPARE(form.ComposedBackground().size(), QSize(500, 320));
    // Once the file is gone, a resize keeps the last composed image at its old size, loading
    // fails, and the picture already loaded is kept rather than cleared.
    QVERIFY(QFile::remove(path));
    form.resize(450, 320);
    QTRY_COMPARE(form.width(), 450);
    QCOMPARE(form.ComposedBackground().size(), QSize(500, 320));
    QVERIFY(!form.LoadBackPicture(path));
    QVERIFY(!form.BackPic().isNull());
}

void RememberFormTest::theFramePiecesLineTheEdgesAndSizeTheWindow() {
    Fixture f;
    f.Windowed();
    RememberForm form(f.app, f.owner);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const auto geometryOf = [&](BorderPiece p) { return form.Border(p)->geometry(); };
    // At 400 x 300 the last pixel is (399, 299). The corners sit in the window's corners, and each
    // edge piece starts the pixel after its corner ends, so no gap is left.
    QCOMPARE(geometryOf(BorderPiece::TopLeft).topLeft(), QPoint(0, 0));
    QCOMPARE(geometryOf(BorderPiece::TopRight).topRight(), QPoint(399, 0));
    QCOMPARE(geometryOf(BorderPiece::BottomRight).bottomRight(), QPoint(399, 299));
    QCOMPARE(geometryOf(BorderPiece::BottomLeft).bottomLeft(), QPoint(0, 299));
    QCOMPARE(geometryOf(BorderPiece::Top).left(), geometryOf(BorderPiece::TopLeft).right() + 1);
    QCOMPARE(geometryOf(BorderPiece::Top).right() + 1, geometryOf(BorderPiece::TopRight).left());
    QCOMPARE(geometryOf(BorderPiece::Left).bottom() + 1, geometryOf(BorderPiece::BottomLeft).top());
    QCOMPARE(geometryOf(BorderPiece::Bottom).bottom(), 299);
    QCOMPARE(geometryOf(BorderPiece::Right).right(), 399);

    // Where the window manager offers no size loop, the window follows the mouse.
    QWidget* corner = form.Border(BorderPiece::BottomRight);
    QTest::mousePress(corner, Qt::LeftButton, {}, QPoint(2, 2));
    // The move is built by hand so the left button is reported as held, which is what the corner
    // reacts to. The drag of (40, 30) pixels gives 440 x 330, stored as 440 x 15 = 6600 twips.
    QMouseEvent move(QEvent::MouseMove, QPointF(42, 32), corner->mapToGlobal(QPointF(42, 32)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(corner, &move);
    QTest::mouseRelease(corner, Qt::LeftButton, {}, QPoint(42, 32));
    QTRY_COMPARE(form.size(), QSize(440, 330));
    QTRY_COMPARE(f.Get("WinWidth"), QStringLiteral("6600"));
    QCOMPARE(geometryOf(BorderPiece::BottomRight).bottomRight(), QPoint(439, 329));
}

// A drag from (50, 50) to (80, 70) moves the floating window by (30, 20). A full-screen window
// stays put. In neither case does a left-button drag open the menu.
void RememberFormTest::theBackgroundDragsTheFloatingWindowOnly() {
    for (const bool fullScreen : {false, true}) {
        Fixture f;
        f.Windowed();
        f.Set("FullScreen", fullScreen ? "1" : "0");
        RememberForm form(f.app, f.owner);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect before = form.geometry();
        QTest::mousePress(&form, Qt::LeftButton, {}, QPoint(50, 50));
        QMouseEvent move(QEvent::MouseMove, QPointF(80, 70), form.mapToGlobal(QPointF(80, 70)),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&form, &move);
        QTest::mouseRelease(&form, Qt::LeftButton, {}, QPoint(80, 70));
        if (fullScreen)
            QCOMPARE(form.geometry(), before);
        else
            QTRY_COMPARE(form.pos(), before.topLeft() + QPoint(30, 20));
        QCOMPARE(f.owner.menusShown, 0);
    }
}

// A right click opens the owner's menu, both on bare background and on the word label. The labels
// let mouse events through to the form, so the click reaches it. The Menu key opens it too, while
// another key does not, in both modes.
void RememberFormTest::theMenuOpensFromTheMouseAndTheKey() {
    for (const bool fullScreen : {false, true}) {
        Fixture f;
        f.Windowed();
        f.Set("FullScreen", fullScreen ? "1" : "0");
        RememberForm form(f.app, f.owner);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Playback().NextWord();
        QTest::mouseClick(&form, Qt::RightButton, {}, QPoint(30, 30));
        QCOMPARE(f.owner.menusShown, 1);
        // On a label: the labels let the mouse through to the window.
        QWidget* word = form.Label(WordLabelKind::Word);
        QVERIFY(word->testAttribute(Qt::WA_TransparentForMouseEvents));
        QTest::mouseClick(&form, Qt::RightButton, {}, word->geometry().center());
        QCOMPARE(f.owner.menusShown, 2);
        QTest::keyClick(&form, Qt::Key_Menu);
        QCOMPARE(f.owner.menusShown, 3);
        QTest::keyClick(&form, Qt::Key_A);
        QCOMPARE(f.owner.menusShown, 3);
        QVERIFY(form.isVisible());
    }
}

// With AutoPlay on, the constructor already ticks Play and starts the timer at WordInterval
// seconds times 1000. Until the window shows, the index stays 0 and the loading text stands. The
// first tick then shows apple with its pronunciation and speaks it.
void RememberFormTest::autoPlayStartsPlayingAndTheTimerShowsTheFirstWord() {
    Fixture f;
    f.Windowed();
    f.Set("AutoPlay", "1");
    f.Set("WordInterval", "1");
    RememberForm form(f.app, f.owner);
    QVERIFY(f.owner.checked);
    QVERIFY(form.Playback().Timer1().isActive());
    QCOMPARE(form.Playback().Timer1().interval(), 1000);
    QCOMPARE(form.Playback().Explanation().text, QStringLiteral("正在读取单词库..."));
    QCOMPARE(f.app.currentWordIndex, 0); // nothing steps before the window is shown
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE_WITH_TIMEOUT(form.Playback().Word().text, QStringLiteral("apple"), 3000);
    QCOMPARE(form.Playback().Pronounce().text, QStringLiteral("ˈæpl"));
    QTRY_COMPARE(f.speech.calls.value(0), QStringLiteral("Speak APPLE"));
}

void RememberFormTest::altF4ClosesAndStoresPositionAndRectangle() {
    Fixture f;
    f.Windowed();
    WriteSetting(f.app, "General", "DictionaryFile", "toefl.wsl");
    // The form is made on the heap and watched by a QPointer, which becomes null only once the
    // form deletes itself after Alt+F4.
    auto* form = new RememberForm(f.app, f.owner);
    QPointer<RememberForm> alive = form;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->Playback().NextWord();
    form->move(120, 210);
    f.speech.speaking = true;
    QTest::keyClick(form, Qt::Key_F4, Qt::AltModifier);
    QTRY_VERIFY(!alive);
    // One NextWord makes index 1. The move to (120, 210) is stored as 1800 and 3150 twips while
    // the width stays 6000. Because speech was busy, closing stops it and resets the owner's
    // speaking flag.
    QCOMPARE(f.Get("SaveLast"), QStringLiteral("1"));
    QCOMPARE(f.Get("SaveLastDictionaryFile"), QStringLiteral("toefl.wsl"));
    QCOMPARE(f.Get("WinLeft"), QStringLiteral("1800"));
    QCOMPARE(f.Get("WinTop"), QStringLiteral("3150"));
    QCOMPARE(f.Get("WinWidth"), QStringLiteral("6000"));
    QVERIFY(!f.owner.speakingStarted);
    QCOMPARE(f.speech.calls.last(), QStringLiteral("Stop"));
}

// The window follows its settings file: a hand edit on disk while it is open (here the whole
// file rewritten by an editor) shows at once, as a write of the program does.
void RememberFormTest::aHandEditOfTheSettingsReachesTheOpenWindow() {
    Fixture f;
    f.Windowed();
    RememberForm form(f.app, f.owner);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Playback().NextWord();
    // The user's settings file is rewritten whole: FullScreen is flipped and new keys are inserted
    // after the section header. 1971210 is 30 x 65536 + 20 x 256 + 10, which gives (10, 20, 30),
    // and 32768 gives (0, 128, 0).
    const QString own = lexarion::testing::SettingsFileOf(u"Alice"_qs, setting::FullScreen);
    QByteArray text = f.folder.Read(own);
    QVERIFY(!text.isEmpty());
    text.replace("FullScreen=0", "FullScreen=1");
    QVERIFY(text.contains("[RememberSetting]\r\n"));
    text.replace("[RememberSetting]\r\n",
                 "[RememberSetting]\r\nWordFontName=DejaVu Sans\r\nWordFontSize=20\r\n"
                 "WordFontBold=0\r\nWordForeColor=1971210\r\nExplanationForeColor=255\r\n"
                 "BackColor=32768\r\nWordInterval=7\r\nSplitDisplay=0\r\n");
    f.folder.Write(own, text);
    // QTRY_COMPARE waits for the file change to reach the form. The later checks compare at once
    // because the whole edit arrives together.
    QTRY_COMPARE(form.WordFont().family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(form.WordFont().pointSize(), 20);
    QVERIFY(!form.WordFont().bold());
    QCOMPARE(form.WordColor(), QColor(10, 20, 30));
    QCOMPARE(form.ExplanationColor(), QColor(Qt::red));
    QCOMPARE(form.BackColor(), QColor(0, 128, 0));
    QCOMPARE(form.Playback().Timer1().interval(), 7000);
    QVERIFY(form.IsFullScreenMode());
    QVERIFY(!form.Border(BorderPiece::Left)->isVisible());
    // One line now: the word and its explanation side by side, both inside the window.
    const QRect word = form.Label(WordLabelKind::Word)->geometry();
    const QRect explanation = form.Label(WordLabelKind::Explanation)->geometry();
    // SplitDisplay=0 puts the explanation to the right of the word on the same line.
    QVERIFY(explanation.left() > word.right());
    const QImage shot = form.grab().toImage();
    // The word is drawn in its colour somewhere inside its label.
    bool found = false;
    for (int y = word.top(); y <= word.bottom() && !found; ++y)
        for (int x = word.left(); x <= word.right() && !found; ++x)
            found = shot.pixelColor(x, y) == QColor(10, 20, 30);
    QVERIFY(found);
    QCOMPARE(shot.pixelColor(2, 2), QColor(0, 128, 0));
    ExpectLabelsInside(form);
}

// With "ShowSentence" on, a short sentence of the shown word is a line of its own below the
// explanation, the word in it drawn in the word's colour; it shows with the explanation, stays
// inside the window and off the other labels, is left out of the smallest window rather than
// making the word smaller, and goes when the setting is switched off.
void RememberFormTest::anExampleSentenceIsALineBelowTheExplanation() {
    Fixture f;
    f.Windowed();
    f.Set("ShowSentence", "1");
    f.Set("WordForeColor", "255"); // red words, white explanations
    RememberForm form(f.app, f.owner);
    QStringList asked;
    // For apple the finder returns two sentences, each with the offset and length of the word in
    // it. The first repeats "an apple " 20 times, 180 characters, and is passed over. The second
    // marks apple at offset 11, length 5. Other words get none. Every lookup is recorded to count
    // calls.
    form.SetExampleFinder([&](const QString& word) {
        asked << word;
        if (word != u"apple")
            return std::vector<ExampleSentence>{};
        const QString tooLong = QStringLiteral("an %1 ").arg(word).repeated(20);
        return std::vector<ExampleSentence>{
            {tooLong, 3, word.size()},
            {QStringLiteral("she ate an %1 a day").arg(word), 11, word.size()}};
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The hint shown at the opening has no sentence.
    QVERIFY(!form.ShownSentence());
    form.Playback().NextWord();
    QCOMPARE(form.LabelText(WordLabelKind::Word), QStringLiteral("apple"));
    QCOMPARE(form.ShownSentence(),
             std::optional(ExampleSentence{QStringLiteral("she ate an apple a day"), 11, 5}));
    // The sentence line must be visible, lie inside the frame, not overlap any shown label, and
    // start at or below the explanation's bottom.
    const auto check = [&](const char* where) {
        const QWidget* line = form.Label(WordLabelKind::Sentence);
        QVERIFY2(line->isVisible(), where);
        QVERIFY2(Inner(form).adjusted(-1, -1, 1, 1).contains(line->geometry()), where);
        for (WordLabelKind kind :
             {WordLabelKind::Word, WordLabelKind::Pronounce, WordLabelKind::Explanation}) {
            const QWidget* label = form.Label(kind);
            if (label->isVisible() && !label->size().isEmpty())
                QVERIFY2(!label->geometry().intersects(line->geometry()), where);
        }
        QVERIFY2(line->geometry().top() >=
                     form.Label(WordLabelKind::Explanation)->geometry().bottom(),
                 where);
        ExpectLabelsInside(form);
    };
    check("windowed");
    // The marked word in the words' red, the rest in the explanation's white.
    const QImage shot = form.grab().toImage();
    const QRect line = form.Label(WordLabelKind::Sentence)->geometry();
    // Pixels are counted by hue across the sentence line. Some must be the word colour, red (set
    // at 255 above), and the white explanation colour must outnumber them, since only "apple" is
    // marked.
    int red = 0;
    int white = 0;
    for (int y = line.top(); y <= line.bottom(); ++y)
        for (int x = line.left(); x <= line.right(); ++x) {
            // Antialiased strokes by their hue: the rest of the line is lighter than it is red.
            const QColor c = shot.pixelColor(x, y);
            red += c.red() > 180 && c.green() < 80 && c.blue() < 80;
            white += c.red() > 180 && c.green() > 180 && c.blue() > 180;
        }
    QVERIFY(red > 0);
    QVERIFY(white > red);
    // At the smallest size the sentence is dropped rather than shrinking the word.
    form.resize(RememberForm::MinimumWindowSize());
    QTRY_COMPARE(form.size(), RememberForm::MinimumWindowSize());
    QVERIFY(!form.ShownSentence());
    ExpectLabelsInside(form);
    // The full-screen switch arrives through the settings alone. The sentence comes back without a
    // new lookup, so apple was looked up exactly once.
    f.Set("FullScreen", "1");
    QVERIFY(form.IsFullScreenMode());
    check("full screen");
    // Looked up once for the word, not at every placing.
    QCOMPARE(asked.count(QStringLiteral("apple")), 1);

    // Switching the setting off takes the sentence away at once and hides its label.
    f.Set("ShowSentence", "0");
    QVERIFY(!form.ShownSentence());
    QVERIFY(!form.Label(WordLabelKind::Sentence)->isVisible());
}

// Creates the application object the widgets need and runs every private slot. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(RememberFormTest)
#include "rememberform_test.moc"
