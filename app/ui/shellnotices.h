#pragma once

// The notices the shell tells the user once about the desktop it runs on: what keeps the word
// window's hot keys from working, and a desktop without a notification area.

#include <QString>

class QWidget;

namespace lexarion {

class AppState;
class RememberForm;

// Said beside the console when the desktop has no notification area.
extern const QString NoTrayNoticeText;

class ShellNotices {
public:
    explicit ShellNotices(AppState& app) : app_(app) {}

    // Tells the user, beside the word window, what keeps its hot keys from working on this
    // desktop, until the user has taken the notice.
    void TellHotKeyLimitation(RememberForm* form);
    // Tells the user, beside the console, that the desktop has no notification area and the
    // console stays; the user's settings remember once it was confirmed. Only where the tray
    // was asked for and is not shown.
    void TellNoTray(QWidget* console, bool trayAsked, bool trayShown);

private:
    AppState& app_;
};

} // namespace lexarion
