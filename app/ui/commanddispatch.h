#pragma once

// Where a command of a menu, a console button or a hot key goes: the word window's commands to
// the word window, a window's command to the window table, and the rest to the program.

#include "core/command.h"

#include <functional>

class QAction;

namespace lexarion {

class AppState;
class RememberForm;
class WindowTable;

// What the commands act on besides the window table, each missing one doing nothing.
struct CommandTargets {
    // The word window while it is open.
    std::function<RememberForm*()> wordWindow;
    // The owner window's menu item of a command, while that window is there.
    std::function<QAction*(Command)> item;
    // The console shown as a normal window.
    std::function<void()> showConsole;
    std::function<void()> openHomePage;
    // The program ends as the console's closing ends it.
    std::function<void()> exit;
    // The selection lookup's pop-up over the selected text.
    std::function<void()> lookUpSelection;
};

class CommandDispatch {
public:
    CommandDispatch(AppState& app, WindowTable& windows, CommandTargets targets);

    // Carries out `command`.
    void Run(Command command, CommandOrigin origin);

private:
    // The memorization menu's commands on the word window; false for another command.
    bool RunWordWindowCommand(Command command, CommandOrigin origin);
    QAction* Item(Command command) const;
    static void Call(const std::function<void()>& target);

    AppState& app_;
    WindowTable& windows_;
    CommandTargets targets_;
};

} // namespace lexarion
