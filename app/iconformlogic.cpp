/*
 * Describes the tray menu and the memorization menu as static trees of TrayMenuItem, each with a
 * code name, a caption and a Command. It decides what tray notifications and desktop-drawn menu
 * items may do from a few flags about the icon, the menu and open windows. ReadRememberMenuState
 * turns the settings and the loaded list into check marks, enabled flags and slot captions,
 * writing the order back as it goes. ChooseDirection and StoreSpeakSetting store the order and
 * speaking choices.
 */
#include "app/iconformlogic.h"

#include "core/settings.h"
#include "memorize/progressslots.h"
#include "memorize/studyplan.h"
#include "wordlist/mydict.h"

namespace lexarion {

namespace {

// Names are ASCII object names, so Latin-1 suffices, while captions hold Chinese text and are
// decoded as UTF-8. The empty braces leave the item without a submenu.
TrayMenuItem Item(const char* name, const char* caption, Command command) {
    return {QString::fromLatin1(name), QString::fromUtf8(caption), command, {}};
}
// A separator is marked by the caption "-" alone and gives no command.
TrayMenuItem Separator(const char* name) {
    return {QString::fromLatin1(name), QStringLiteral("-"), Command::None, {}};
}
// A submenu entry issues no command itself; only its children do.
TrayMenuItem Submenu(const char* name, const char* caption, QList<TrayMenuItem> children) {
    return {QString::fromLatin1(name), QString::fromUtf8(caption), Command::None,
            std::move(children)};
}

} // namespace

const QList<TrayMenuItem>& MainMenuItems() {
    // Built once on the first call and kept for the program's life, so every caller gets a
    // reference to the same list.
    static const QList<TrayMenuItem> items = {
        Item("ControlMenu", "Lexarion控制台(&C)...", Command::ShowConsole),
        Separator("BlankMenu1"),
        Item("DailyMenu", "今日学习(&D)...", Command::OpenDailyForm),
        Item("RememberMenu", "单词记忆(&W)...", Command::OpenRememberForm),
        Item("ReviewMenu", "复习(&V)...", Command::OpenReviewForm),
        Item("MustRemeberSettingMenu", "不得不记单词设置(&M)...", Command::MustRememberSettings),
        Item("FindWordMenu", "单词速查(&F)...", Command::FindWord),
        Item("TipsMenu", "每日英语(&T)...", Command::TipOfDay),
        Item("RemindMenu", "提醒功能设置(&R)...", Command::RemindSettings),
        Item("GeneralSettingMenu", "通用设置(&S)...", Command::GeneralSettings),
        Item("ImportListsMenu", "导入词库(&I)...", Command::ImportLists),
        Item("ManageListsMenu", "词库管理(&L)...", Command::ManageLists),
        Item("StatisticsMenu", "学习统计(&J)...", Command::Statistics),
        Separator("BlankMenu2"),
        Item("HelpMenu", "帮助(&H)...", Command::Help),
        Item("AboutMenu", "关于本软件(&A)...", Command::About),
        Item("GoSoftWebSiteMenu", "访问软件主页(&O)...", Command::HomePage),
        Separator("BlankMenu3"),
        Item("ExitMenu", "退出(&E)", Command::Exit),
    };
    return items;
}

const QList<TrayMenuItem>& RememberFormMainMenuItems() {
    // The load submenu adds a separator and the last-progress item after the three slots; the save
    // submenu has only the three slots.
    static const QList<TrayMenuItem> items = {
        Item("RememberFormPlayMenu", "循环播放(&P)", Command::PlayPause),
        Item("RememberFormSpeakMenu", "自动朗读单词(&R)", Command::Speak),
        Item("RememberFormReadAgainMenu", "再读一次(&G)", Command::ReadAgain),
        Separator("RememberFormSpare7Menu"),
        Item("RememberFormPreWordMenu", "上一个单词(&U)", Command::PreviousWord),
        Item("RememberFormNextWordMenu", "下一个单词(&D)", Command::NextWord),
        Item("RememberFormPreGroupMenu", "上一组单词(&B)", Command::PreviousGroup),
        Item("RememberFormNextGroupMenu", "下一组单词(&X)", Command::NextGroup),
        Separator("RememberFormSpare6Menu"),
        Submenu(
            "RememberFormReadLoadMenu", "读入进度(&L)",
            {Item("RememberFormReadLoadSubMenu0", "进度 &0", Command::LoadProgress0),
             Item("RememberFormReadLoadSubMenu1", "进度 &1", Command::LoadProgress1),
             Item("RememberFormReadLoadSubMenu2", "进度 &2", Command::LoadProgress2),
             Separator("RememberFormSpare5Menu"),
             Item("RememberFormReadLastLoadMenu", "上一次的进度(&L)", Command::LoadLastProgress)}),
        Submenu("SaveLoadMenu", "保存进度(&V)",
                {Item("RememberFormSaveLoadSubMenu0", "进度 &0", Command::SaveProgress0),
                 Item("RememberFormSaveLoadSubMenu1", "进度 &1", Command::SaveProgress1),
                 Item("RememberFormSaveLoadSubMenu2", "进度 &2", Command::SaveProgress2)}),
        Separator("RememberFormSpare4Menu"),
        Item("RememberFormAddToMyDictMenu", "加入生词本(&I)", Command::AddToMyDict),
        Item("RememberFormDeleteFromMyDictMenu", "从生词本中删除(&C)", Command::DeleteFromMyDict),
        Item("RememberFormKnowMenu", "认识(&K)", Command::KnowWord),
        Item("RememberFormDontKnowMenu", "不认识(&N)", Command::DontKnowWord),
        Separator("RememberFormSpare1Menu"),
        Submenu("RememberFormDirectionMenu", "显示顺序(&T)",
                {Item("RememberFormDirectionSubMenu0", "顺序(&A)", Command::OrderForward),
                 Item("RememberFormDirectionSubMenu1", "逆序(&D)", Command::OrderReverse),
                 Item("RememberFormDirectionSubMenu2", "随机(&R)", Command::OrderRandom)}),
        Item("RememberFormFullScreenMenu", "全屏(&F)", Command::FullScreen),
        Item("RememberFormSetingMenu", "设置(&S)...", Command::RememberSettings),
        Separator("RememberFormSpare2Menu"),
        Item("RememberFormHelpMenu", "帮助(&H)...", Command::Help),
        Item("RememberFormAboutMenu", "关于本软件(&A)...", Command::About),
        Item("RememberFormGoSoftWebSiteMenu", "访问软件主页(&O)...", Command::HomePage),
        Separator("RememberFormSpare3Menu"),
        Item("RememberFormExitMenu", "关闭(&E)", Command::CloseRememberForm),
    };
    return items;
}

TrayAction TrayEventAction(int message, bool trayIconShown, bool mainMenuEnabled,
                           bool dialogShowing, bool consoleVisible) {
    // The gates come first: with the icon hidden, the tray menu disabled or a program window open,
    // even a right-button release is ignored.
    if (!trayIconShown || !mainMenuEnabled || dialogShowing)
        return TrayAction::Ignore;
    // Both a left release and a double click only bring the console back; when it is already
    // visible they do nothing.
    if (message == TrayLeftButtonUp || message == TrayLeftDoubleClick)
        return consoleVisible ? TrayAction::Ignore : TrayAction::ShowConsole;
    if (message == TrayRightButtonUp)
        return TrayAction::PopUpMainMenu;
    // Any other message value is ignored.
    return TrayAction::Ignore;
}

bool DesktopMenuItemEnabled(Command command, bool trayIconShown, bool mainMenuEnabled,
                            bool dialogShowing, bool consoleVisible) {
    // Asks what a right-button release would do, so the items are enabled under exactly the same
    // gates as the popup. consoleVisible never blocks that answer.
    if (TrayEventAction(TrayRightButtonUp, trayIconShown, mainMenuEnabled, dialogShowing,
                        consoleVisible) != TrayAction::PopUpMainMenu)
        return false;
    // With every gate open and the console visible, every item except ShowConsole is enabled; with
    // the console hidden, all are.
    return command != Command::ShowConsole || !consoleVisible;
}

RememberMenuState ReadRememberMenuState(const AppState& app) {
    RememberMenuState state;
    // The stored order as an integer. A value outside 0 to 2 checks no item and writes nothing
    // back.
    const int direction = int(Read(app, setting::Direction));
    for (int i = 0; i < 3; ++i) {
        state.directionChecked[size_t(i)] = i == direction;
        // For a stored 2, only directionChecked[2] is set, and ChooseDirection writes WordOrder(2)
        // back to the setting it was read from.
        if (i == direction)
            ChooseDirection(app, i);
    }
    // The menu shows speaking and groups off for a fresh user, though stepping takes both as
    // on until they are first written.
    state.speakChecked = Read(app, setting::EnableSpeak);
    // The group items are enabled exactly when their commands change the group.
    state.preGroupEnabled = IsPreviousGroupEnabled(app);
    state.nextGroupEnabled = IsNextGroupEnabled(app);
    // Fills captions in slot order, so entry n matches the items ending in n in both slot
    // submenus.
    for (int n = 0; n < ProgressSlotCount; ++n)
        state.progressSlotCaptions[size_t(n)] = ProgressSlotCaption(app, n);
    // Full screen until the display settings dialog stores otherwise.
    state.fullScreenChecked = Read(app, setting::FullScreen);
    // The two word book items exclude each other: when IsMyDictLoaded holds only deletion is
    // offered, otherwise only adding.
    const bool myDict = IsMyDictLoaded(app);
    state.addToMyDictEnabled = !myDict;
    state.deleteFromMyDictEnabled = myDict;
    return state;
}

void ChooseDirection(const AppState& app, int index) {
    // Writes the order at once. ReadRememberMenuState also calls it with the order just read, so
    // each refresh stores the same value again.
    Write(app, setting::Direction, WordOrder(index));
}

void StoreSpeakSetting(const AppState& app, bool nowChecked) {
    // Stores the check state the caller passes, taken as the state after the toggle, without
    // reading the old value.
    Write(app, setting::EnableSpeak, nowChecked);
}

} // namespace lexarion
