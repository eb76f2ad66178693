/*
 * Tests the shell's menu and console logic. It checks how a user's stored settings become the
 * group range, the statistics input and the remember menu's checks, captions and enabled items. It
 * checks which tray messages and desktop-menu items answer under which window states, the contents
 * and commands of the main and remember menu trees, and the console buttons. The settings tests
 * build an AppState over a temporary program folder, write the user's file by hand, then read
 * state back through the functions under test. ConsoleButtons is one stateful object, so its calls
 * are made in the order a user's mouse and keys would make them.
 */
#include "app/controlformlogic.h"
#include "app/iconformlogic.h"
#include "core/appstate.h"
#include "memorize/studyplan.h"
#include "memory/studystats.h"
#include "support/tempprogramfolder.h"
#include "support/userfixture.h"
#include "tools/generalsettings.h"

#include <functional>
#include <gtest/gtest.h>

namespace lexarion {
namespace {

using testing::Gb;
using testing::SettingsFileOf;
using testing::TempProgramFolder;

// One row of the tray table: a message number, the four window-state flags in the order
// TrayEventAction takes them, and the expected action.
struct TrayCase {
    int message;
    bool shown, menuEnabled, dialog, consoleVisible;
    TrayAction action;
};

// Grouping as a hand-edited file holds it reads the same wherever it is shown or used: the
// general settings dialog's check box, the group range, the menu's group items and the
// statistics' groups. Only the number 1 is on; a stored 2 is off everywhere.
TEST(GroupingSetting, ReadsTheSameInTheDialogTheRangeTheMenuAndTheStatistics) {
    // Each stored text with whether grouping should read as on; "1.0" and " 1 " count as the
    // number 1, while "1.5", "2", "-1" and words do not.
    const struct {
        const char* stored; // nullptr: missing
        bool on;
    } cases[] = {{nullptr, false}, {"", false},  {"0", false},   {"1", true},   {"1.0", true},
                 {" 1 ", true},    {"2", false}, {"1.5", false}, {"-1", false}, {"yes", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        // A fresh fixture per case, so no file written by one case is seen by the next.
        testing::UserFixture f;
        // The byte comparison after saving needs these exact bytes, CRLF line ends included;
        // GroupSize=10 and Group=2 pick the second group of ten.
        QByteArray ini = "[General]\r\nGroupSize=10\r\nGroup=2\r\n";
        if (c.stored)
            ini += QByteArray("ShowAsGroup=") + c.stored + "\r\n";
        f.folder.Write("users/Alice/config.ini", ini);
        // Thirty words make three groups of ten, so group 2 covers words 11 to 20.
        for (int i = 1; i <= 30; ++i)
            f.app.wordList.Append(u"w#x"_qs);

        // The dialog, closed with OK as it opened, leaves the stored value alone.
        const GeneralSettings shown = ReadGeneralSettings(f.app);
        EXPECT_EQ(shown.showAsGroup, c.on);
        // Old and new settings are the same object, so the save sees nothing changed.
        SaveGeneralSettings(f.app, shown, shown, nullptr, nullptr);
        EXPECT_EQ(f.folder.Read("users/Alice/config.ini"), ini);
        // Nor is a separate per-setting file made for ShowAsGroup.
        EXPECT_FALSE(f.folder.Exists(SettingsFileOf(u"Alice"_qs, setting::ShowAsGroup)));

        // On: group 2 of size 10 gives 11..20. Off: the range spans the whole 30-word list.
        EXPECT_EQ(GetGroupRange(f.app), c.on ? (GroupRange{11, 20}) : (GroupRange{1, 30}));
        // The statistics take a group size of 0 to mean no grouping.
        EXPECT_EQ(StatsInputOf(f.app).groupSize, c.on ? 10 : 0);
        // Group 2 of three has groups on both sides, so both items here depend on grouping alone.
        const RememberMenuState menu = ReadRememberMenuState(f.app);
        EXPECT_EQ(menu.preGroupEnabled, c.on);
        EXPECT_EQ(menu.nextGroupEnabled, c.on);
    }
}

// Traced from the rows: 515 and 514 show the console only while it is hidden, 517 pops up the menu
// whether or not the console is visible, and 512, 513 and 516 are ignored. Any of the three is
// ignored while the icon is not shown, the menu is disabled or a dialog is open.
TEST(TrayEvents, AnswerOnlyTheirMessagesUnderTheirConditions) {
    const TrayCase cases[] = {
        {515, true, true, false, false, TrayAction::ShowConsole},
        {515, true, true, false, true, TrayAction::Ignore},
        {517, true, true, false, true, TrayAction::PopUpMainMenu},
        {517, true, true, false, false, TrayAction::PopUpMainMenu},
        {517, true, true, true, false, TrayAction::Ignore}, // the about box is open
        {515, true, true, true, false, TrayAction::Ignore},
        {517, false, true, false, false, TrayAction::Ignore},
        {517, true, false, false, false, TrayAction::Ignore}, // a settings dialog is loading
        {512, true, true, false, false, TrayAction::Ignore},
        {513, true, true, false, false, TrayAction::Ignore},
        // A single click brings the console back as a double click does.
        {514, true, true, false, false, TrayAction::ShowConsole},
        {514, true, true, false, true, TrayAction::Ignore},
        {514, true, true, true, false, TrayAction::Ignore},
        {516, true, true, false, false, TrayAction::Ignore},
    };
    // The streamed fields name the failing row, as the loop has no SCOPED_TRACE.
    for (const TrayCase& c : cases)
        EXPECT_EQ(TrayEventAction(c.message, c.shown, c.menuEnabled, c.dialog, c.consoleVisible),
                  c.action)
            << c.message << c.shown << c.menuEnabled << c.dialog << c.consoleVisible;
}

// Like TrayCase, but one command's item and whether it should be enabled.
struct DesktopItemCase {
    Command command;
    bool shown, menuEnabled, dialog, consoleVisible;
    bool enabled;
};

// The menu a StatusNotifierItem host draws answers the same rule as the right button: nothing
// while the right button would open no menu, the console's item only while it cannot be seen.
TEST(TrayEvents, TheDesktopsMenuItemsFollowTheRightButtonsRule) {
    // Every item is off while the icon is not shown, the menu is disabled or a dialog is open;
    // ShowConsole is also off while the console is visible, and About and Exit do not depend on
    // that.
    const DesktopItemCase cases[] = {
        {Command::About, true, true, false, true, true},
        {Command::Exit, true, true, false, false, true},
        {Command::ShowConsole, true, true, false, false, true},
        {Command::ShowConsole, true, true, false, true, false},
        {Command::About, true, true, true, false, false}, // the about box is open
        {Command::Exit, true, true, true, true, false},
        {Command::ShowConsole, true, true, true, false, false},
        {Command::FindWord, true, false, false, false, false}, // a settings dialog is loading
        {Command::Exit, false, true, false, false, false},
    };
    for (const DesktopItemCase& c : cases)
        EXPECT_EQ(
            DesktopMenuItemEnabled(c.command, c.shown, c.menuEnabled, c.dialog, c.consoleVisible),
            c.enabled)
            << int(c.command) << c.shown << c.menuEnabled << c.dialog << c.consoleVisible;
}

// The main menu is compared whole, with "-" entries as separators; the remember menu is only
// spot-checked by index.
TEST(Menus, CarryEveryItemInOrderWithTheSubmenus) {
    QStringList main;
    for (const TrayMenuItem& item : MainMenuItems())
        main << item.caption;
    EXPECT_EQ(main, (QStringList{"Lexarion控制台(&C)...", "-", "今日学习(&D)...", "单词记忆(&W)...",
                                 "复习(&V)...", "不得不记单词设置(&M)...", "单词速查(&F)...",
                                 "每日英语(&T)...", "提醒功能设置(&R)...", "通用设置(&S)...",
                                 "导入词库(&I)...", "词库管理(&L)...", "学习统计(&J)...", "-",
                                 "帮助(&H)...", "关于本软件(&A)...", "访问软件主页(&O)...", "-",
                                 "退出(&E)"}));
    const QList<TrayMenuItem>& remember = RememberFormMainMenuItems();
    // ASSERT stops the test here, so the indexing below never reads past the list.
    ASSERT_EQ(remember.size(), 26);
    EXPECT_EQ(remember[9].caption, QString::fromUtf8("读入进度(&L)"));
    ASSERT_EQ(remember[9].children.size(), 5);
    EXPECT_EQ(remember[9].children[4].caption, QString::fromUtf8("上一次的进度(&L)"));
    EXPECT_EQ(remember[10].children.size(), 3);
    EXPECT_EQ(remember[14].caption, QString::fromUtf8("认识(&K)"));
    EXPECT_EQ(remember[17].name, u"RememberFormDirectionMenu");
    EXPECT_EQ(remember[17].children[2].caption, QString::fromUtf8("随机(&R)"));
    EXPECT_EQ(remember.back().caption, QString::fromUtf8("关闭(&E)"));
}

// User Ann has a folder but no settings, so every read starts from defaults.
struct RememberMenuFixture : ::testing::Test {
    TempProgramFolder folder;
    AppState app{folder.Path()};
    RememberMenuFixture() {
        app.currentUser = QStringLiteral("Ann");
        folder.MakeFolder("users/Ann");
    }
    // Appends n distinct entries w0#x, w1#x and so on.
    void Words(int n) {
        for (int i = 0; i < n; ++i)
            app.wordList.Append(QStringLiteral("w%1#x").arg(i));
    }
    // Ann's settings as a hand edit leaves them in this computer's file.
    void Settings(const char* text) { folder.Write(Own(), Gb(text)); }
    // Path of Ann's file that holds the Direction setting; Settings writes its text there through
    // Gb.
    static QString Own() { return SettingsFileOf(u"Ann"_qs, setting::Direction); }
};

// Every item a user can choose gives a command, and the console's buttons give the same
// commands as the tray menu's items of the same caption.
TEST(Menus, EveryChoosableItemGivesACommandAndTheConsoleAgreesWithTheTray) {
    // A std::function rather than a plain auto lambda, so the lambda can call itself through the
    // captured reference and descend into submenus.
    std::function<void(const QList<TrayMenuItem>&)> check = [&](const QList<TrayMenuItem>& items) {
        for (const TrayMenuItem& item : items) {
            // Separators and submenu parents are not choosable and must carry Command::None; every
            // other item must carry a command.
            const bool choosable = item.caption != u"-" && item.children.isEmpty();
            EXPECT_EQ(item.command != Command::None, choosable) << item.name.toStdString();
            check(item.children);
        }
    };
    check(MainMenuItems());
    check(RememberFormMainMenuItems());

    const QList<TrayMenuItem>& tray = MainMenuItems();
    const auto trayCommand = [&](const char* caption) {
        for (const TrayMenuItem& item : tray)
            if (item.caption == QString::fromUtf8(caption))
                return item.command;
        return Command::None;
    };
    // Console button index against the tray caption whose command it must share, for buttons 0 to
    // 9.
    const std::pair<int, const char*> sameAsTray[] = {
        {0, "单词记忆(&W)..."}, {1, "不得不记单词设置(&M)..."}, {2, "单词速查(&F)..."},
        {3, "每日英语(&T)..."}, {4, "提醒功能设置(&R)..."},     {5, "通用设置(&S)..."},
        {6, "帮助(&H)..."},     {7, "关于本软件(&A)..."},       {8, "访问软件主页(&O)..."},
        {9, "退出(&E)"},
    };
    for (const auto& [button, caption] : sameAsTray)
        EXPECT_EQ(ConsoleButtonCommand(button), trayCommand(caption)) << button;
    // The index one past the last button gives no command.
    EXPECT_EQ(ConsoleButtonCommand(ConsoleButtonCount), Command::None);
}

TEST_F(RememberMenuFixture, FreshUser) {
    const RememberMenuState state = ReadRememberMenuState(app);
    // With nothing stored, all three progress slots show the same default book at position 1.
    EXPECT_EQ(state.progressSlotCaptions,
              (std::array<QString, 3>{"进度 &0: 四级词汇[1]", "进度 &1: 四级词汇[1]",
                                      "进度 &2: 四级词汇[1]"}));
    // Direction 0 is the default order.
    EXPECT_EQ(state.directionChecked, (std::array<bool, 3>{true, false, false}));
    // Words are read aloud for a fresh user, and the item is ticked to say so.
    EXPECT_TRUE(state.speakChecked);
    EXPECT_TRUE(state.fullScreenChecked);
    EXPECT_FALSE(state.preGroupEnabled);
    EXPECT_FALSE(state.nextGroupEnabled);
    // With no DictionaryFile set, adding to My-Dict is offered and deleting is not; the next test
    // sets one and both flip.
    EXPECT_TRUE(state.addToMyDictEnabled);
    EXPECT_FALSE(state.deleteFromMyDictEnabled);
    // "Direction" 0 is written back as it was read.
    EXPECT_TRUE(folder.Read(Own()).contains("Direction=0"));
}

// Settings text, list size, and whether the previous and next group items should be enabled.
struct GroupCase {
    const char* settings;
    int words;
    bool pre, next;
};

TEST_F(RememberMenuFixture, GroupItemsFollowTheGroupAndTheListSize) {
    // Size 50 over 120 words makes groups of 50, 50 and 20: group 3 has no next, group 2 has both.
    // Over 100 words there are exactly two groups: group 1 has no previous and group 2 no next.
    const GroupCase cases[] = {
        {"[General]\r\nShowAsGroup=1\r\nGroupSize=50\r\nGroup=3\r\n", 120, true, false},
        {"[General]\r\nShowAsGroup=1\r\nGroupSize=50\r\nGroup=2\r\n", 120, true, true},
        {"[General]\r\nShowAsGroup=1\r\nGroupSize=50\r\nGroup=1\r\n", 100, false, true},
        {"[General]\r\nShowAsGroup=1\r\nGroupSize=50\r\nGroup=2\r\n", 100, true, false},
        {"[General]\r\nShowAsGroup=0\r\nGroupSize=50\r\nGroup=2\r\n", 120, false, false},
        // A size of nothing is the default one, 50, as the group range takes it.
        {"[General]\r\nShowAsGroup=1\r\nGroupSize=0\r\nGroup=2\r\n", 120, true, true},
        {"[General]\r\nShowAsGroup=2\r\nGroupSize=50\r\nGroup=2\r\n", 120, false, false},
    };
    for (const GroupCase& c : cases) {
        // Resets the list so words do not pile up across cases.
        app.wordList = LineList();
        Words(c.words);
        // Overwrites Ann's file whole for each case.
        Settings(c.settings);
        const RememberMenuState state = ReadRememberMenuState(app);
        EXPECT_EQ(state.preGroupEnabled, c.pre) << c.settings;
        EXPECT_EQ(state.nextGroupEnabled, c.next) << c.settings;
    }
}

TEST_F(RememberMenuFixture, SettingsShowInChecksCaptionsAndMyDictItems) {
    // Direction 2, speaking on, full screen off, and slot 1 saved as gre.wsl at position 120, with
    // a DictionaryFile set.
    Settings("[General]\r\nDictionaryFile=mydict.wsl\r\n[RememberSetting]\r\nDirection=2\r\n"
             "EnableSpeak=1\r\nFullScreen=0\r\nSaveDictionaryFile1=gre.wsl\r\nSaveLoad1=120\r\n");
    const RememberMenuState state = ReadRememberMenuState(app);
    EXPECT_EQ(state.directionChecked, (std::array<bool, 3>{false, false, true}));
    EXPECT_TRUE(state.speakChecked);
    EXPECT_FALSE(state.fullScreenChecked);
    // The caption is built from the slot index, the book's name and the saved position in
    // brackets.
    EXPECT_EQ(state.progressSlotCaptions[1], u"进度 &1: GRE词汇[120]");
    EXPECT_FALSE(state.addToMyDictEnabled);
    EXPECT_TRUE(state.deleteFromMyDictEnabled);

    // An order the file does not name reads as the first, as the word window steps.
    Settings("[RememberSetting]\r\nDirection=7\r\n");
    EXPECT_EQ(ReadRememberMenuState(app).directionChecked,
              (std::array<bool, 3>{true, false, false}));
    EXPECT_TRUE(folder.Read(Own()).contains("Direction=0"));
}

TEST_F(RememberMenuFixture, ChoosingAnOrderAndSpeakingAreStored) {
    // ReadRememberMenuState is called again after each store, so the checks see what was stored
    // rather than a cached state.
    ChooseDirection(app, 1);
    StoreSpeakSetting(app, true);
    EXPECT_EQ(ReadRememberMenuState(app).directionChecked,
              (std::array<bool, 3>{false, true, false}));
    EXPECT_TRUE(ReadRememberMenuState(app).speakChecked);
    StoreSpeakSetting(app, false);
    EXPECT_FALSE(ReadRememberMenuState(app).speakChecked);
}

// The first Tab lands on button 1 and the tenth wraps back to 0, with exactly one button hovered
// after each step.
TEST(ConsoleButtons, TabWalksTheButtonsAndWraps) {
    ConsoleButtons buttons;
    std::vector<int> highlighted;
    for (int i = 0; i < 10; ++i) {
        buttons.Tab();
        for (int b = 0; b < ConsoleButtonCount; ++b)
            if (buttons.Look(b) == ButtonLook::Hover)
                highlighted.push_back(b);
    }
    EXPECT_EQ(highlighted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
}

TEST(ConsoleButtons, PressedLookStaysWhileDraggingAndLooksChangeOnlyWhenDifferent) {
    ConsoleButtons buttons;
    buttons.MoveOverButton(2);
    // Moving over the button already hovered adds no look change.
    const int changes = buttons.LookChanges();
    buttons.MoveOverButton(2);
    EXPECT_EQ(buttons.LookChanges(), changes);

    // Once a button is pressed it keeps the pressed look while the pointer drags over others, and
    // the others stay normal.
    buttons.PressButton(2);
    buttons.MoveOverButton(5); // dragging over another button
    EXPECT_EQ(buttons.Look(2), ButtonLook::Pressed);
    EXPECT_EQ(buttons.Look(5), ButtonLook::Normal);
    buttons.Release(); // released outside: no click, the look stays until the next move
    EXPECT_EQ(buttons.Look(2), ButtonLook::Pressed);
    buttons.MoveOverBackground();
    EXPECT_EQ(buttons.Look(2), ButtonLook::Normal);
}

// Click(true) is refused while a program window is open and still clears the press, so the button
// has to be pressed again.
TEST(ConsoleButtons, ClicksAndSpaceRunOnlyWithoutAProgramWindow) {
    ConsoleButtons buttons;
    buttons.PressButton(3);
    EXPECT_FALSE(buttons.Click(true));
    EXPECT_FALSE(buttons.Pressed());
    buttons.PressButton(3);
    EXPECT_TRUE(buttons.Click(false));

    // Tab focuses button 1, so the space key presses and then runs that button.
    buttons.Tab();
    buttons.SpaceDown();
    EXPECT_TRUE(buttons.Pressed());
    EXPECT_EQ(buttons.Look(1), ButtonLook::Pressed);
    EXPECT_TRUE(buttons.SpaceUp(false));
    EXPECT_FALSE(buttons.Pressed());
}

// Buttons 0 and 8 quote their function in the tooltip; button 9, the exit, does not.
TEST(ConsoleButtons, TooltipsQuoteTheFunction) {
    EXPECT_EQ(ConsoleButtonTooltip(0), QString::fromUtf8("点击进入\"单词记忆\""));
    EXPECT_EQ(ConsoleButtonTooltip(8), QString::fromUtf8("点击进入\"本软件的主页\""));
    EXPECT_EQ(ConsoleButtonTooltip(9), QString::fromUtf8("点击退出"));
}

// Ten plain left clicks are Counted, the 11th and later give TurnRed, and a Ctrl right click after
// that opens the text effect and resets the count to 0.
TEST(VersionLabel, ElevenPlainClicksThenCtrlRightOpensTheCredits) {
    const KeyModifiers none;
    const KeyModifiers ctrl{false, true, false};
    ConsoleButtons buttons;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(buttons.VersionMouseDown(MouseButton::Left, none), VersionClickResult::Counted);
    EXPECT_EQ(buttons.VersionMouseDown(MouseButton::Left, none), VersionClickResult::TurnRed);
    EXPECT_EQ(buttons.VersionMouseDown(MouseButton::Left, none), VersionClickResult::TurnRed);
    EXPECT_EQ(buttons.VersionMouseDown(MouseButton::Right, ctrl),
              VersionClickResult::OpenTextEffect);
    EXPECT_EQ(buttons.VersionClicks(), 0);

    // A click with a shift key or another button on the way starts the count again.
    for (int i = 0; i < 5; ++i)
        buttons.VersionMouseDown(MouseButton::Left, none);
    // A click with the shift flag set resets the count even after five plain clicks.
    buttons.VersionMouseDown(MouseButton::Left, KeyModifiers{true, false, false});
    EXPECT_EQ(buttons.VersionClicks(), 0);
    // A Ctrl right click before eleven plain clicks opens nothing and also resets the count.
    buttons.VersionMouseDown(MouseButton::Right, ctrl);
    EXPECT_EQ(buttons.VersionClicks(), 0);
    const KeyModifiers ctrlAlt{false, true, true};
    for (int i = 0; i < 11; ++i)
        buttons.VersionMouseDown(MouseButton::Left, none);
    // Adding Alt breaks the Ctrl right-click combination, so after eleven clicks it only gives
    // TurnRed.
    EXPECT_EQ(buttons.VersionMouseDown(MouseButton::Right, ctrlAlt), VersionClickResult::TurnRed);
}

} // namespace
} // namespace lexarion
