#pragma once

// What the display settings dialog needs of the running program while it is open: the word
// window's hot keys off (so that a combination pressed in a capture box runs nothing) and on
// again, what keeps them from working, and the tray menu closed. The settings themselves reach
// the word window and the menus through the settings file (OnSettingsChanged), not through here.

#include <QString>
#include <functional>

class QObject;

namespace lexarion {

class RememberSettingHost {
public:
    virtual ~RememberSettingHost() = default;

    virtual void RegAllHotKey() = 0;
    virtual void UnRegAllHotKey() = 0;
    // What keeps the word window's hot keys from working (see HotKeySlots::Limitation).
    virtual QString HotKeyLimitation() const { return {}; }
    // Calls `changed`, while `context` lives, whenever HotKeyLimitation may say something new:
    // the desktop told its combinations for the keys, or its user changed them.
    virtual void WatchHotKeyLimitation(QObject* /*context*/, std::function<void()> /*changed*/) {}

    // The hidden owner window: the top item of the tray menu.
    virtual void SetTrayMenuEnabled(bool enabled) = 0;
};

} // namespace lexarion
