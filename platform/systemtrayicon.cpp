#include "platform/systemtrayicon.h"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

namespace lexarion {

SystemTrayIcon::SystemTrayIcon() = default;
SystemTrayIcon::~SystemTrayIcon() {
    Remove();
}

bool SystemTrayIcon::Add(const QIcon& icon, const QString& tip, Notify notify) {
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    icon_ = std::make_unique<QSystemTrayIcon>(icon);
    icon_->setToolTip(tip);
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated,
                     [this, notify](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger)
                             notify(TrayLeftButtonUp, QCursor::pos());
                         else if (reason == QSystemTrayIcon::DoubleClick)
                             notify(TrayLeftDoubleClick, QCursor::pos());
                         // A host that draws the menu asks for nothing more; one that sends
                         // its context request anyway would get a second menu away from
                         // the icon.
                         else if (reason == QSystemTrayIcon::Context && !desktopDrawsMenu_)
                             notify(TrayRightButtonUp, QCursor::pos());
                     });
    icon_->show();
    return true;
}

bool SystemTrayIcon::HandMenuToDesktop(QMenu* menu) {
    if (!icon_ || !menu || desktopDrawsMenu_)
        return false;
    // A menu that already carries a platform menu of the theme's cannot tell what the icon
    // did with it.
    if (menu->platformMenu())
        return false;
    // Qt exports a context menu over D-Bus only when its icon is a StatusNotifierItem (it
    // chose that when a host was registered), and then gives the menu a platform menu of the
    // item's kind. An XEmbed icon would instead pop the menu up by itself at every right
    // click, past the program's own rules, so there the icon keeps none.
    icon_->setContextMenu(menu);
    if (!menu->platformMenu()) {
        icon_->setContextMenu(nullptr);
        return false;
    }
    desktopDrawsMenu_ = true;
    return true;
}

void SystemTrayIcon::SetTip(const QString& tip) {
    if (icon_)
        icon_->setToolTip(tip);
}

void SystemTrayIcon::Remove() {
    if (icon_) {
        icon_->hide();
        icon_.reset();
    }
    desktopDrawsMenu_ = false;
}

} // namespace lexarion
