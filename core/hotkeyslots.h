#pragma once

// The hot-key slots of the word window: the combination each stores in section
// "RememberSetting" ("HotKey0" to "HotKey12", key code + 256 × modifier mask, see
// platform/virtualkey.h), their registration with the system while the word window is open,
// and the command a pressed hot key runs. The key names shown by the hot-key capture box.

#include "core/command.h"
#include "core/settings.h"
#include "platform/hotkeys.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>

class QObject;

namespace lexarion {

class AppState;

// Every slot the display settings' hot-key page shows and stores ("HotKey0" to "HotKey12").
inline constexpr int StoredHotKeyCount = 13;
// The selection lookup's slot ("HotKey8"): stored like the others, but registered by the
// program for its whole run (tools/ui/lookuppopup.h), not by the word window.
inline constexpr int SelectionLookupSlot = 8;
// Whether the word window registers `slot`: every stored slot but the selection lookup's.
constexpr bool IsWordWindowSlot(int slot) {
    return slot != SelectionLookupSlot;
}

// The command each slot gives, run by the shell like a menu's (CommandOrigin::HotKey): the
// word window's commands, and for the selection lookup's slot its lookup.
Command SlotCommand(int slot);
// The slot's label in the display settings dialog ("播放/暂停" ... "查选中的词"), for every
// stored slot.
QString SlotLabel(int slot);
// The slot's name with a desktop that keeps the program's shortcuts itself ("HotKey0"), the same
// from run to run, so the desktop keeps the combination its user chose for it.
QString SlotShortcutName(int slot);

// KeyCombination and its stored form (StoredHotKeyValue, ParseStoredHotKey): core/settings.h.

// The slot other than `asking` that already holds `wanted` among `held` (each slot's combination,
// key code 0 for none); none when `wanted` has no key or no other slot holds it. The system
// takes a combination for one slot only, so a second slot given it would never run.
std::optional<int> SlotHolding(const std::array<KeyCombination, StoredHotKeyCount>& held,
                               KeyCombination wanted, int asking);
// What the capture box of a slot shows when the pressed combination is `holder`'s: short enough
// for the box ("已用于播放/暂停").
QString TakenKeyCaption(int holder);
// The same said in full, for the box's tip and a screen reader.
QString TakenKeyExplanation(KeyCombination combination, int holder);

// "Shift", "Ctrl", "Alt" for the bits of `shift`, in this order, joined with " + ".
QString ModifierNames(int shift);
// The name of a key the capture box accepts; empty for any other key.
QString KeyName(int keyCode);
// a + " + " + b; b alone when a is empty; "无" when both are.
QString JoinKeyNames(const QString& a, const QString& b);

// The registration state of the slots for one window.
class HotKeySlots {
public:
    HotKeySlots(const AppState& app, HotKeys& system, QObject* window);

    // Every slot first becomes unregistered with id 0. Then, when "HotKeyEnabled" is exactly
    // 1, each stored combination is registered with id slot + 1; one the system refuses stays
    // unregistered and the others still register.
    void RegisterAll();
    // Releases the registered slots; their ids stay until the next RegisterAll.
    void UnregisterAll();
    // The command of the first slot whose id is `id` (taken as a byte); none for id 0 or an id
    // no slot has.
    std::optional<Command> CommandOf(int id) const;

    int Id(int slot) const { return slots_[slot].id; }
    bool Registered(int slot) const { return slots_[slot].registered; }
    // The slots the system refused at the last RegisterAll.
    bool Refused(int slot) const { return refused_[slot]; }
    HotKeyReach Reach() const;
    // What keeps the hot keys from working, in plain words for the user: the desktop's limits
    // and the refused combinations; empty when every stored combination works everywhere.
    QString Limitation() const;
    // The limitation to tell the user: empty while the hot keys are off or none is stored, and
    // once the user has taken note of this same limitation (MarkLimitationNoticeTaken).
    QString PendingLimitationNotice() const;
    // Remembers in the user's settings that the present limitation has been taken note of.
    void MarkLimitationNoticeTaken() const;
    // Calls `changed`, while `context` lives, whenever the desktop tells new combinations for
    // the keys, which Limitation reports.
    void WatchLimitation(QObject* context, std::function<void()> changed) const;

private:
    struct Slot {
        int id = 0;
        bool registered = false;
    };

    const AppState& app_;
    HotKeys& system_;
    QObject* window_;
    std::array<Slot, StoredHotKeyCount> slots_{};
    std::array<bool, StoredHotKeyCount> refused_{};

    // The limitation as the settings remember it; empty when there is nothing to tell.
    QString NoticeValue() const;
};

} // namespace lexarion
