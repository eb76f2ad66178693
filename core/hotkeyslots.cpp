/*
 * Maps each of the 13 stored hot-key slots to a command and a label, names key combinations for
 * the capture box, and keeps one window's registration state. RegisterAll fills `slots_` and
 * `refused_` from the settings. Limitation, NoticeValue and CommandOf read that state back, and
 * UnregisterAll releases keys but keeps their ids. The notice value saved under "HotKeyNotice"
 * lets the same limitation be told to the user only once.
 */
#include "core/hotkeyslots.h"

#include "core/settings.h"
#include "platform/hotkeys.h"
#include "platform/numbertext.h"

#include <QStringList>
#include <limits>

namespace lexarion {

namespace {

struct SlotInfo {
    Command command;
    const char* label;
};

// Indexed by slot number, so entry 8 must stay the selection lookup to match SelectionLookupSlot.
const std::array<SlotInfo, StoredHotKeyCount> Slots{{
    {Command::PlayPause, "播放/暂停"},
    {Command::ReadAgain, "再朗读一次"},
    {Command::AddToMyDict, "加入生词本"},
    {Command::DeleteFromMyDict, "删除生词"},
    {Command::PreviousWord, "上一个"},
    {Command::NextWord, "下一个"},
    {Command::PreviousGroup, "上一组"},
    {Command::NextGroup, "下一组"},
    {Command::LookUpSelection, "查选中的词"},
    {Command::KnowWord, "认识"},
    {Command::DontKnowWord, "不认识"},
    {Command::OpenReviewForm, "复习"},
    {Command::OpenDailyForm, "今日学习"},
}};

} // namespace

// `slot` must be 0 to 12, since the array is indexed without a check; SlotLabel has the same rule.
Command SlotCommand(int slot) {
    return Slots[slot].command;
}

QString SlotLabel(int slot) {
    return QString::fromUtf8(Slots[slot].label);
}

QString SlotShortcutName(int slot) {
    return QStringLiteral("HotKey%1").arg(slot);
}

// Slots are searched in index order, so the lowest other holder is returned. For example, with
// `wanted` held by slots 3 and 7 and `asking` 3, the result is 7.
std::optional<int> SlotHolding(const std::array<KeyCombination, StoredHotKeyCount>& held,
                               KeyCombination wanted, int asking) {
    if (wanted.keyCode == 0)
        return std::nullopt;
    for (int slot = 0; slot < StoredHotKeyCount; ++slot)
        if (slot != asking && held[size_t(slot)] == wanted)
            return slot;
    return std::nullopt;
}

QString TakenKeyCaption(int holder) {
    return QStringLiteral("已用于") + SlotLabel(holder);
}

QString TakenKeyExplanation(KeyCombination combination, int holder) {
    return QStringLiteral("%1 已是“%2”的热键，请按另一个组合键。")
        .arg(JoinKeyNames(ModifierNames(combination.shift), KeyName(combination.keyCode)),
             SlotLabel(holder));
}

// Bit 1 is Shift, 2 is Ctrl and 4 is Alt, so a mask of 6 gives "Ctrl + Alt" and 0 gives an empty
// string.
QString ModifierNames(int shift) {
    QStringList names;
    if (shift & 1)
        names << QStringLiteral("Shift");
    if (shift & 2)
        names << QStringLiteral("Ctrl");
    if (shift & 4)
        names << QStringLiteral("Alt");
    return names.join(QStringLiteral(" + "));
}

QString KeyName(int keyCode) {
    const QString numPad = QStringLiteral("Num ");
    switch (keyCode) {
    case 33:
        return QStringLiteral("Page Up");
    case 34:
        return QStringLiteral("Page Down");
    case 35:
        return QStringLiteral("End");
    case 36:
        return QStringLiteral("Home");
    case 37:
        return QStringLiteral("Left"); // named like the other three arrows
    case 38:
        return QStringLiteral("Up");
    case 39:
        return QStringLiteral("Right");
    case 40:
        return QStringLiteral("Down");
    case 106:
        return numPad + u'*';
    case 107:
        return numPad + u'+';
    case 108:
        return numPad; // the keypad's separator: its trailing space is all
    case 109:
        return numPad + u'-';
    case 110:
        return numPad + u'.';
    case 111:
        return numPad + u'/';
    default:
        break;
    }
    // Digit and letter key codes equal their ASCII characters, so 65 names itself "A".
    if ((keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z'))
        return QString(QChar(keyCode));
    // The keypad digits run from 96 to 105, so 99 gives "Num 3".
    if (keyCode >= 96 && keyCode <= 105)
        return numPad + QString::number(keyCode - 96);
    // 112 to 123 give "F1" to "F12", for example 115 gives "F4".
    if (keyCode >= 112 && keyCode <= 123)
        return u'F' + QString::number(keyCode - 111);
    return {};
}

// A non-empty `a` with an empty `b` still gets the joiner, so "Ctrl" and "" give "Ctrl + ".
QString JoinKeyNames(const QString& a, const QString& b) {
    if (!a.isEmpty())
        return a + QStringLiteral(" + ") + b;
    if (!b.isEmpty())
        return b;
    return QStringLiteral("无");
}

HotKeySlots::HotKeySlots(const AppState& app, HotKeys& system, QObject* window)
    : app_(app), system_(system), window_(window) {}

void HotKeySlots::RegisterAll() {
    // Cleared first, so a disabled or missing setting leaves no stale ids or refusals from an
    // earlier call.
    slots_.fill(Slot{});
    refused_.fill(false);
    if (!Read(app_, setting::HotKeyEnabled))
        return;
    for (int j = 0; j < StoredHotKeyCount; ++j) {
        if (!IsWordWindowSlot(j))
            continue;
        const std::optional<KeyCombination> combination = Read(app_, setting::HotKey[j]);
        if (!combination)
            continue;
        system_.Describe(window_, j + 1, SlotShortcutName(j), SlotLabel(j));
        // Ids are slot + 1 so that 0 can mean "no id". The largest is 13, which fits the byte
        // CommandOf reads.
        if (system_.RegisterHotKey(window_, j + 1, combination->shift, combination->keyCode))
            slots_[j] = Slot{j + 1, true};
        else
            refused_[j] = true;
    }
}

HotKeyReach HotKeySlots::Reach() const {
    return system_.Reach();
}

QString HotKeySlots::Limitation() const {
    // When no key can reach the program, only this message is returned, without the refused or
    // assigned lists.
    if (system_.Reach() == HotKeyReach::Nowhere)
        return QStringLiteral(
            "这个桌面不让程序注册全局热键（Wayland 窗口，桌面也没有提供全局快捷键服务），"
            "热键都不起作用。请用单词窗口的右键菜单。");
    QStringList parts;
    if (system_.Reach() == HotKeyReach::X11WindowsOnly)
        parts << QStringLiteral("在 Wayland 桌面上，热键只在 Lexarion 或其他 X11 程序的窗口"
                                "有键盘焦点时起作用。");
    QStringList refused;
    for (int j = 0; j < StoredHotKeyCount; ++j) {
        if (!refused_[j])
            continue;
        // Only a stored combination can have been refused.
        const KeyCombination combination =
            Read(app_, setting::HotKey[j]).value_or(KeyCombination{});
        refused << SlotLabel(j) + QStringLiteral("（") +
                       JoinKeyNames(ModifierNames(combination.shift),
                                    KeyName(combination.keyCode)) +
                       QStringLiteral("）");
    }
    if (!refused.isEmpty())
        parts << QStringLiteral("这些热键没能注册，可能已被别的程序占用：") +
                     refused.join(QStringLiteral("、")) + QStringLiteral("。");
    // A desktop that binds the keys itself may have given them other combinations. Released keys
    // keep what the last registration found (the settings page is shown with the keys off).
    QStringList assigned;
    for (int j = 0; j < StoredHotKeyCount; ++j) {
        // Ids survive UnregisterAll, so released keys are still asked for their assigned
        // combinations.
        if (slots_[j].id == 0)
            continue;
        if (const QString combination = system_.AssignedCombination(window_, slots_[j].id);
            !combination.isEmpty())
            assigned << SlotLabel(j) + QStringLiteral("：") + combination;
    }
    if (!assigned.isEmpty())
        parts << QStringLiteral("桌面为热键设定的组合键：") + assigned.join(QStringLiteral("、")) +
                     QStringLiteral("。");
    return parts.join(u'\n');
}

// Encodes the reach and the set of refused slots as one number, so a change in either gives a new
// value and a new notice. For example, if int(Reach) were 0 and slots 0 and 2 were refused, the
// mask would be 5 and the value 1 + 0 + 20 = "21".
QString HotKeySlots::NoticeValue() const {
    bool anyStored = false;
    int refusedMask = 0;
    for (int j = 0; j < StoredHotKeyCount; ++j) {
        // After UnregisterAll only refused slots count here, because `registered` is cleared
        // there.
        anyStored = anyStored || slots_[j].registered || refused_[j];
        if (refused_[j])
            refusedMask |= 1 << j;
    }
    if (!anyStored || Limitation().isEmpty())
        return {};
    return QString::number(1 + int(system_.Reach()) + 4 * refusedMask);
}

QString HotKeySlots::PendingLimitationNotice() const {
    const QString value = NoticeValue();
    if (value.isEmpty() || Read(app_, setting::HotKeyNotice) == value)
        return {};
    return Limitation();
}

void HotKeySlots::MarkLimitationNoticeTaken() const {
    if (const QString value = NoticeValue(); !value.isEmpty())
        Write(app_, setting::HotKeyNotice, value);
}

void HotKeySlots::WatchLimitation(QObject* context, std::function<void()> changed) const {
    system_.WatchAssignments(context, std::move(changed));
}

void HotKeySlots::UnregisterAll() {
    for (Slot& slot : slots_) {
        if (slot.registered)
            system_.UnregisterHotKey(window_, slot.id);
        slot.registered = false;
    }
}

std::optional<Command> HotKeySlots::CommandOf(int id) const {
    // Only the low byte is compared, so 0x105 finds id 5, which is slot 4 (PreviousWord). Slots
    // never registered keep id 0, and the `byte != 0` test keeps them from matching.
    const int byte = id & 0xFF;
    for (int j = 0; j < StoredHotKeyCount; ++j) {
        if (slots_[j].id == byte && byte != 0)
            return SlotCommand(j);
    }
    return std::nullopt;
}

} // namespace lexarion
