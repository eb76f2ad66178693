#pragma once

// The notification area through QSystemTrayIcon.

#include "platform/trayicon.h"

#include <memory>

class QSystemTrayIcon;

namespace lexarion {

// The notification area through QSystemTrayIcon: an XEmbed icon window on X11, or, where a
// StatusNotifierItem host is registered on the session bus, Qt's item on D-Bus, whose menu
// the host draws.
class SystemTrayIcon : public TrayIcon {
public:
    SystemTrayIcon();
    ~SystemTrayIcon() override;
    bool Add(const QIcon& icon, const QString& tip, Notify notify) override;
    void Remove() override;
    void SetTip(const QString& tip) override;
    bool HandMenuToDesktop(QMenu* menu) override;

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
    bool desktopDrawsMenu_ = false;
};

} // namespace lexarion
