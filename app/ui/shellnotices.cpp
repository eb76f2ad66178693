/*
 * Shows each desktop notice beside its window until the user takes it; the notice's callback
 * records that it was taken (in the word window's hot-key slot, or in a user setting), so later
 * calls find nothing pending and show nothing.
 */
#include "app/ui/shellnotices.h"

#include "app/ui/messagebox.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "memorize/ui/rememberform.h"

#include <QPointer>

namespace lexarion {

const QString NoTrayNoticeText =
    QStringLiteral("这个桌面没有通知区域（系统托盘），放不下 Lexarion 的图标。\n"
                   "控制台就是程序的主窗口：最小化时它留在任务栏上，关闭它就退出程序；"
                   "托盘菜单里的功能都可以从控制台的按钮打开。\n"
                   "GNOME 桌面可以安装 AppIndicator 扩展来显示托盘图标。");

void ShellNotices::TellHotKeyLimitation(RememberForm* form) {
    const QString notice = form ? form->HotKeySlot().PendingLimitationNotice() : QString();
    if (!notice.isEmpty())
        ShowNotice(form, notice, [form = QPointer<RememberForm>(form)] {
            if (form)
                form->HotKeySlot().MarkLimitationNoticeTaken();
        });
}

void ShellNotices::TellNoTray(QWidget* console, bool trayAsked, bool trayShown) {
    // No tray was asked for, or it is shown: there is nothing to tell.
    if (!trayAsked || trayShown || !console)
        return;
    if (Read(app_, setting::NoTrayNotice))
        return;
    ShowNotice(console, NoTrayNoticeText,
               [&app = app_] { Write(app, setting::NoTrayNotice, true); });
}

} // namespace lexarion
