#pragma once

// The table of the program's windows that the shell opens: for each window, how it is made,
// over which window, how it is shown and whether it marks the screen as held while it opens.
// A window a command opens is one entry here and one item in a menu or on the console.

#include "app/shellwindow.h"
#include "core/command.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

namespace lexarion {

class AppState;

// How a window is shown: modeless, modal, or modal only when the console's button opened it.
enum class Modality { Modeless, Modal, ModalFromConsole };

struct WindowEntry {
    // The command that opens it; None for a window only the program itself opens.
    Command command = Command::None;
    // Makes the window over `owner`; the window releases itself when it closes. Null when the
    // window could not load (and has said so).
    std::function<QWidget*(QWidget* owner)> make;
    // The window it opens over, for a command from `origin`; none when missing.
    std::function<QWidget*(CommandOrigin origin)> owner = {};
    Modality modality = Modality::Modeless;
    // Opens only while no program window holds the screen and marks one as showing: a modal
    // window while it is open, a modeless one while it opens.
    bool guarded = true;
    // An open window is brought forward instead of a second one made.
    bool single = true;
    // Asked as the command comes: false leaves the window unopened. Missing: it opens.
    std::function<bool()> beforeOpen = {};
    // Runs once the command has opened the window or brought it forward.
    std::function<void()> opened = {};
};

class WindowTable {
public:
    explicit WindowTable(AppState& app) : app_(app) {}
    // Deletes the open windows that have no parent: they are owned by nobody else.
    ~WindowTable();
    WindowTable(const WindowTable&) = delete;
    WindowTable& operator=(const WindowTable&) = delete;

    void Define(ShellWindow window, WindowEntry entry) { entries_[window] = std::move(entry); }
    const WindowEntry& Entry(ShellWindow window) const { return entries_.at(window); }

    // Opens the window as its entry says; the window, or null when none opened (a guarded
    // window while another holds the screen, or one that could not load). A modal dialog
    // returns once it has closed.
    QWidget* Open(ShellWindow window, CommandOrigin origin);
    // Opens the window whose entry carries `command`, asking its beforeOpen first and running
    // its opened after; false when no entry carries the command.
    bool OpenWindowOf(Command command, CommandOrigin origin);
    // The window when it is open.
    QWidget* Window(ShellWindow window) const;
    // Takes a window made outside Open (the tip at start-up) as the open one of its entry.
    void Keep(ShellWindow window, QWidget* made) { windows_[window] = made; }
    // Closes every open window, as their users would.
    void CloseAll();

private:
    AppState& app_;
    std::map<ShellWindow, WindowEntry> entries_;
    std::map<ShellWindow, QPointer<QWidget>> windows_;
};

} // namespace lexarion
