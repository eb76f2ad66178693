#pragma once

// System-wide hot keys: a key combination registered for a window reaches that window whichever
// program has the keyboard focus. Combinations are given as the program stores them: a Windows
// virtual-key code and the modifier mask of platform/virtualkey.h (1 Shift, 2 Ctrl, 4 Alt).
// A registration the system refuses (another program holds the combination, the key does not
// exist here, or the platform has no system-wide keys at all) fails quietly with false.

#include <QObject>
#include <QString>
#include <functional>

namespace lexarion {

// How far registered hot keys reach on this desktop.
enum class HotKeyReach {
    // Whichever program has the keyboard.
    Everywhere,
    // Only while a window of an X11 program has the keyboard: X11 through XWayland, where the
    // compositor hands the X server no keys meant for Wayland windows.
    X11WindowsOnly,
    // Nowhere: the desktop offers no way to register them (native Wayland without the portal).
    Nowhere,
};

class HotKeys {
public:
    // Called on the user-interface thread with the window and the id of a pressed hot key.
    using Delivery = std::function<void(QObject* window, int id)>;

    virtual ~HotKeys() = default;
    // Registers the combination as hot key `id` of `window`; false when it is refused. Each
    // (window, id) pair is registered at most once at a time.
    virtual bool RegisterHotKey(QObject* window, int id, int modifierMask, int virtualKey) = 0;
    // Releases hot key `id` of `window`; false when it was not registered.
    virtual bool UnregisterHotKey(QObject* window, int id) = 0;
    virtual HotKeyReach Reach() const { return HotKeyReach::Everywhere; }
    // Where the desktop binds the keys itself (the portal, whose user may choose others): its
    // description of what triggers hot key `id` of `window` ("Meta+1"). Empty where the
    // registered combination is the one, and before the desktop has answered.
    virtual QString AssignedCombination(QObject* /*window*/, int /*id*/) const { return {}; }
    // How hot key `id` of `window` is known where the desktop lists the program's shortcuts in
    // its own settings (the portal): `name` stays the same from run to run, so the desktop keeps
    // the user's choice for it; `description` tells the user what the key does. Given before
    // the registration; ignored where the program grabs the combination itself.
    virtual void Describe(QObject* /*window*/, int /*id*/, const QString& /*name*/,
                          const QString& /*description*/) {}
    // Calls `changed`, while `context` lives, whenever the desktop tells new combinations for
    // the keys (AssignedCombination): after its answer, or when its user changed them.
    virtual void WatchAssignments(QObject* /*context*/, std::function<void()> /*changed*/) {}
};

// Hot keys on a platform that has none: every registration is refused.
class RefusingHotKeys : public HotKeys {
public:
    bool RegisterHotKey(QObject*, int, int, int) override { return false; }
    bool UnregisterHotKey(QObject*, int) override { return false; }
    HotKeyReach Reach() const override { return HotKeyReach::Nowhere; }
};

} // namespace lexarion
