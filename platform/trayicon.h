#pragma once

// The icon in the desktop's notification area. Its notifications are delivered as the mouse
// messages they stand for (platform/traymessages.h).

#include "platform/traymessages.h"

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QMenu;

namespace lexarion {

class TrayIcon {
public:
    using Notify = std::function<void(int message, QPoint globalPosition)>;
    virtual ~TrayIcon() = default;
    // Shows the icon; false when no notification area is there to take it.
    virtual bool Add(const QIcon& icon, const QString& tip, Notify notify) = 0;
    virtual void Remove() = 0;
    // The text shown while the pointer rests on the icon.
    virtual void SetTip(const QString& tip) = 0;
    // Hands the shown icon a menu for the desktop to draw at the icon itself, as desktops with
    // a StatusNotifierItem host do (the menu travels over D-Bus, and the host never tells where
    // the icon is). The menu's aboutToShow comes before each showing and its items are
    // triggered as chosen; from then on no context request is notified. False where the
    // program draws its own menu at the click (an XEmbed notification area): the icon then
    // keeps no menu. The menu must outlive the icon's Remove().
    virtual bool HandMenuToDesktop(QMenu* menu) {
        (void)menu;
        return false;
    }
};

} // namespace lexarion
