#include "core/hotkeyslots.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "platform/hotkeys.h"
#include "support/recordinghotkeys.h"
#include "support/userfixture.h"

#include <QObject>
#include <array>
#include <gtest/gtest.h>
#include <set>
#include <tuple>
#include <vector>

namespace lexarion {
namespace {

TEST(HotKeyNames, KeyNameTable) {
    const std::vector<std::pair<int, QString>> rows{
        {33, "Page Up"}, {34, "Page Down"}, {35, "End"},    {36, "Home"},   {37, "Left"},
        {38, "Up"},      {39, "Right"},     {40, "Down"},   {48, "0"},      {57, "9"},
        {65, "A"},       {90, "Z"},         {96, "Num 0"},  {105, "Num 9"}, {106, "Num *"},
        {107, "Num +"},  {108, "Num "},     {109, "Num -"}, {110, "Num ."}, {111, "Num /"},
        {112, "F1"},     {120, "F9"},       {121, "F10"},   {123, "F12"},   {0, ""},
        {16, ""},        {17, ""},          {32, ""},       {41, ""},       {47, ""},
        {58, ""},        {64, ""},          {91, ""},       {124, ""},      {186, ""},
    };
    for (const auto& [code, name] : rows)
        EXPECT_EQ(KeyName(code), name) << code;
}

TEST(HotKeyNames, ModifiersAndJoining) {
    EXPECT_EQ(ModifierNames(0), "");
    EXPECT_EQ(ModifierNames(1), "Shift");
    EXPECT_EQ(ModifierNames(6), "Ctrl + Alt");
    EXPECT_EQ(ModifierNames(7), "Shift + Ctrl + Alt");
    EXPECT_EQ(ModifierNames(8), "");
    EXPECT_EQ(JoinKeyNames("Shift + Ctrl", "F5"), "Shift + Ctrl + F5");
    EXPECT_EQ(JoinKeyNames("", "F5"), "F5");
    EXPECT_EQ(JoinKeyNames("", ""), "无");
    // A modifier with a key that has no name keeps the joint.
    EXPECT_EQ(JoinKeyNames("Ctrl", ""), "Ctrl + ");
}

TEST(HotKeyValues, StoredValueArithmetic) {
    EXPECT_EQ(StoredHotKeyValue({112, 2}), 624); // Ctrl+F1
    EXPECT_EQ(StoredHotKeyValue({65, 1}), 321);  // Shift+A
    EXPECT_EQ(StoredHotKeyValue({65, 4}), 1089); // Alt+A
    EXPECT_EQ(StoredHotKeyValue({0, 0}), 0);
    const std::vector<std::pair<QString, std::optional<KeyCombination>>> rows{
        {"624", KeyCombination{112, 2}},
        {"321", KeyCombination{65, 1}},
        {"1089", KeyCombination{65, 4}},
        {"65", KeyCombination{65, 0}},
        {" 624 ", KeyCombination{112, 2}},
        {"623.6", KeyCombination{112, 2}},
        {"&H270", KeyCombination{112, 2}},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"-624", std::nullopt},
        {"abc", std::nullopt},
        {"0.4", std::nullopt},
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(ParseStoredHotKey(text), expected) << text.toStdString();
}

// Every stored slot, in order: its label on the hot-key page and the command the shell runs.
TEST(HotKeySlotTable, LabelsAndCommands) {
    const std::array<std::pair<const char*, Command>, StoredHotKeyCount> rows{{
        {"播放/暂停", Command::PlayPause},
        {"再朗读一次", Command::ReadAgain},
        {"加入生词本", Command::AddToMyDict},
        {"删除生词", Command::DeleteFromMyDict},
        {"上一个", Command::PreviousWord},
        {"下一个", Command::NextWord},
        {"上一组", Command::PreviousGroup},
        {"下一组", Command::NextGroup},
        {"查选中的词", Command::LookUpSelection},
        {"认识", Command::KnowWord},
        {"不认识", Command::DontKnowWord},
        {"复习", Command::OpenReviewForm},
        {"今日学习", Command::OpenDailyForm},
    }};
    for (int slot = 0; slot < StoredHotKeyCount; ++slot) {
        EXPECT_EQ(SlotLabel(slot), QString::fromUtf8(rows[slot].first)) << slot;
        EXPECT_EQ(SlotCommand(slot), rows[slot].second) << slot;
    }
    EXPECT_EQ(SlotCommand(SelectionLookupSlot), Command::LookUpSelection);
}

class HotKeySlotsTest : public ::testing::Test {
protected:
    void Store(const QString& key, const QString& value) {
        WriteSetting(user_.app, "RememberSetting", key, value);
    }

    testing::UserFixture user_;
    testing::RecordingHotKeys system_;
    QObject window_;
    HotKeySlots slots_{user_.app, system_, &window_};
};

TEST_F(HotKeySlotsTest, RegistersEachStoredCombinationWithSlotPlusOne) {
    Store("HotKey0", "624");
    Store("HotKey2", "321");
    Store("HotKey5", "1089");
    Store("HotKey3", "0");
    Store("HotKey4", "-1");
    Store("HotKey6", "x");
    slots_.RegisterAll();
    const std::vector<std::tuple<QObject*, int, int, int>> expected{
        {&window_, 1, 2, 112}, {&window_, 3, 1, 65}, {&window_, 6, 4, 65}};
    EXPECT_EQ(system_.registered, expected);
    EXPECT_EQ(slots_.Id(0), 1);
    EXPECT_TRUE(slots_.Registered(2));
    EXPECT_EQ(slots_.Id(3), 0);
    EXPECT_FALSE(slots_.Registered(3));
    EXPECT_EQ(slots_.CommandOf(1), Command::PlayPause);
    EXPECT_EQ(slots_.CommandOf(6), Command::NextWord);
    // Unregistered slots have id 0, which never runs a command; nor does an id no slot has.
    EXPECT_EQ(slots_.CommandOf(0), std::nullopt);
    EXPECT_EQ(slots_.CommandOf(4), std::nullopt);
    // The id is taken as a byte.
    EXPECT_EQ(slots_.CommandOf(256 + 3), Command::AddToMyDict);
}

// The selection lookup's key is the program's, registered for its whole run elsewhere: the word
// window leaves it alone, and the grades and the review after it are the window's.
TEST_F(HotKeySlotsTest, TheWordWindowLeavesTheSelectionLookupsSlot) {
    Store("HotKey8", "632");
    Store("HotKey9", "625");
    Store("HotKey11", "627");
    slots_.RegisterAll();
    const std::vector<std::tuple<QObject*, int, int, int>> expected{{&window_, 10, 2, 113},
                                                                    {&window_, 12, 2, 115}};
    EXPECT_EQ(system_.registered, expected);
    EXPECT_FALSE(slots_.Registered(SelectionLookupSlot));
    EXPECT_EQ(slots_.CommandOf(SelectionLookupSlot + 1), std::nullopt);
    EXPECT_EQ(slots_.CommandOf(10), Command::KnowWord);
    EXPECT_EQ(slots_.CommandOf(12), Command::OpenReviewForm);
}

TEST_F(HotKeySlotsTest, EnabledOnlyWhenExactlyOne) {
    Store("HotKey0", "624");
    for (const char* value : {"2", "0", "yes", "1.5"}) {
        Store("HotKeyEnabled", value);
        slots_.RegisterAll();
        EXPECT_TRUE(system_.registered.empty()) << value;
    }
    Store("HotKeyEnabled", "1");
    slots_.RegisterAll();
    EXPECT_EQ(system_.registered.size(), 1u);
}

TEST_F(HotKeySlotsTest, MissingEnabledKeyMeansOn) {
    Store("HotKey7", "65");
    slots_.RegisterAll();
    EXPECT_EQ(system_.registered.size(), 1u);
    EXPECT_EQ(slots_.CommandOf(8), Command::NextGroup);
}

TEST_F(HotKeySlotsTest, RefusedCombinationStaysUnregisteredAndTheRestRegister) {
    Store("HotKey0", "624");
    Store("HotKey1", "625");
    Store("HotKey2", "626");
    system_.refused.insert({2, 113});
    slots_.RegisterAll();
    EXPECT_TRUE(slots_.Registered(0));
    EXPECT_FALSE(slots_.Registered(1));
    EXPECT_EQ(slots_.Id(1), 0);
    EXPECT_TRUE(slots_.Registered(2));
    EXPECT_EQ(slots_.CommandOf(2), std::nullopt);

    slots_.UnregisterAll();
    const std::vector<std::pair<QObject*, int>> released{{&window_, 1}, {&window_, 3}};
    EXPECT_EQ(system_.released, released);
    // Ids stay until the next registration; nothing is released twice.
    EXPECT_EQ(slots_.Id(2), 3);
    slots_.UnregisterAll();
    EXPECT_EQ(system_.released.size(), 2u);
}

TEST_F(HotKeySlotsTest, RegisteringAgainReadsTheNewValues) {
    Store("HotKey0", "624");
    slots_.RegisterAll();
    slots_.UnregisterAll();
    Store("HotKey0", "0");
    Store("HotKey1", "1089");
    slots_.RegisterAll();
    EXPECT_EQ(slots_.Id(0), 0);
    EXPECT_EQ(slots_.Id(1), 2);
    EXPECT_EQ(slots_.CommandOf(1), std::nullopt);
    EXPECT_EQ(slots_.CommandOf(2), Command::ReadAgain);
}

TEST_F(HotKeySlotsTest, LimitationSaysWhatKeepsTheKeysFromWorking) {
    Store("HotKey0", "624"); // Ctrl+F1
    Store("HotKey5", "327"); // Shift+G
    const struct {
        HotKeyReach reach;
        bool refuseSecond;
        QString expected;
    } rows[] = {
        {HotKeyReach::Everywhere, false, ""},
        {HotKeyReach::Everywhere, true,
         "这些热键没能注册，可能已被别的程序占用：下一个（Shift + G）。"},
        {HotKeyReach::X11WindowsOnly, false,
         "在 Wayland 桌面上，热键只在 Lexarion 或其他 X11 程序的窗口有键盘焦点时起作用。"},
        {HotKeyReach::X11WindowsOnly, true,
         "在 Wayland 桌面上，热键只在 Lexarion 或其他 X11 程序的窗口有键盘焦点时起作用。\n"
         "这些热键没能注册，可能已被别的程序占用：下一个（Shift + G）。"},
    };
    for (const auto& row : rows) {
        system_.reach = row.reach;
        system_.refused.clear();
        if (row.refuseSecond)
            system_.refused.insert({1, 'G'});
        slots_.UnregisterAll();
        slots_.RegisterAll();
        EXPECT_EQ(slots_.Limitation(), row.expected) << int(row.reach) << row.refuseSecond;
        EXPECT_EQ(slots_.Refused(5), row.refuseSecond);
        EXPECT_FALSE(slots_.Refused(0));
    }
    // Released keys keep what the last registration found, for the settings page to show.
    slots_.UnregisterAll();
    EXPECT_TRUE(slots_.Refused(5));
    // Where the desktop registers none, it says so whatever is stored.
    system_.reach = HotKeyReach::Nowhere;
    EXPECT_TRUE(slots_.Limitation().startsWith("这个桌面不让程序注册全局热键"));
}

TEST_F(HotKeySlotsTest, TheDesktopsOwnCombinationsAreTold) {
    // A desktop that binds the keys itself (the portal) bound the first one to a combination of
    // its user's choosing; the other it has not answered yet.
    Store("HotKey0", "624"); // Ctrl+F1
    Store("HotKey5", "327"); // Shift+G
    system_.assigned = {{1, "Meta+1"}};
    slots_.RegisterAll();
    EXPECT_EQ(slots_.Limitation(), "桌面为热键设定的组合键：播放/暂停：Meta+1。");
    // Each key was described for the desktop's settings by its slot: a name that stays from run
    // to run and the caption the hot-key page gives it.
    using Described = std::pair<QString, QString>;
    EXPECT_EQ(system_.described.size(), 2u);
    EXPECT_EQ(system_.described[1], (Described{"HotKey0", "播放/暂停"}));
    EXPECT_EQ(system_.described[6], (Described{"HotKey5", "下一个"}));
    system_.assigned[6] = "Ctrl+Alt+G";
    EXPECT_EQ(slots_.Limitation(),
              "桌面为热键设定的组合键：播放/暂停：Meta+1、下一个：Ctrl+Alt+G。");
    // Released for the settings page, they are still told; unregistered ones are not.
    slots_.UnregisterAll();
    EXPECT_EQ(slots_.Limitation(),
              "桌面为热键设定的组合键：播放/暂停：Meta+1、下一个：Ctrl+Alt+G。");
    Store("HotKeyEnabled", "0");
    slots_.RegisterAll();
    EXPECT_EQ(slots_.Limitation(), "");
}

TEST_F(HotKeySlotsTest, LimitationIsToldUntilTakenNoteOfAndAgainWhenItChanges) {
    // Nothing stored: nothing to tell, even where no hot key can work.
    system_.reach = HotKeyReach::Nowhere;
    slots_.RegisterAll();
    EXPECT_EQ(slots_.PendingLimitationNotice(), "");

    Store("HotKey0", "624");
    slots_.RegisterAll();
    EXPECT_TRUE(slots_.PendingLimitationNotice().startsWith("这个桌面不让程序注册全局热键"));
    // Told again until the user has taken note of it; nothing is written before.
    EXPECT_EQ(Read(user_.app, setting::HotKeyNotice), "0");
    EXPECT_FALSE(slots_.PendingLimitationNotice().isEmpty());
    slots_.MarkLimitationNoticeTaken();
    slots_.UnregisterAll();
    slots_.RegisterAll();
    EXPECT_EQ(slots_.PendingLimitationNotice(), "");
    // Switched off: nothing.
    Store("HotKeyEnabled", "0");
    system_.reach = HotKeyReach::X11WindowsOnly;
    slots_.UnregisterAll();
    slots_.RegisterAll();
    EXPECT_EQ(slots_.PendingLimitationNotice(), "");
    // Another limitation is told anew; a desktop without limits tells nothing.
    Store("HotKeyEnabled", "1");
    slots_.UnregisterAll();
    slots_.RegisterAll();
    EXPECT_TRUE(slots_.PendingLimitationNotice().startsWith("在 Wayland 桌面上"));
    slots_.MarkLimitationNoticeTaken();
    EXPECT_EQ(slots_.PendingLimitationNotice(), "");
    system_.reach = HotKeyReach::Everywhere;
    slots_.UnregisterAll();
    slots_.RegisterAll();
    EXPECT_EQ(slots_.PendingLimitationNotice(), "");
    // What was taken note of is kept in the user's settings: a new window does not tell it.
    system_.reach = HotKeyReach::X11WindowsOnly;
    slots_.UnregisterAll();
    HotKeySlots again{user_.app, system_, &window_};
    again.RegisterAll();
    EXPECT_EQ(again.PendingLimitationNotice(), "");
}

} // namespace
} // namespace lexarion
