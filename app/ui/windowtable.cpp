/*
 * Opens, tracks and closes the program's windows from a table of WindowEntry records keyed by
 * ShellWindow. Define fills entries_, and Open makes or raises a window as its entry says. Open
 * records each made window in windows_ as a QPointer, so Window returns null once that window is
 * deleted. OpenWindowOf maps a command to the entry that carries it.
 */
#include "app/ui/windowtable.h"

#include "core/dialogguard.h"

#include <QDialog>

namespace lexarion {

WindowTable::~WindowTable() {
    // Windows with a parent are left for that parent to delete.
    for (auto& [id, window] : windows_)
        if (window && !window->parent())
            delete window;
}

QWidget* WindowTable::Window(ShellWindow window) const {
    const auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : found->second.data();
}

QWidget* WindowTable::Open(ShellWindow window, CommandOrigin origin) {
    const WindowEntry& entry = entries_.at(window);
    const auto open = [&] {
        // A single-instance window that is already open is only brought forward.
        if (QWidget* existing = Window(window); existing && entry.single) {
            existing->show();
            existing->raise();
            existing->activateWindow();
            return;
        }
        QWidget* made = entry.make(entry.owner ? entry.owner(origin) : nullptr);
        // A null result is stored too, so a failed load leaves no stale window behind.
        windows_[window] = made;
        if (!made)
            return; // the window could not load and has said so
        const bool modal =
            entry.modality == Modality::Modal ||
            (entry.modality == Modality::ModalFromConsole && origin == CommandOrigin::Console);
        if (auto* dialog = qobject_cast<QDialog*>(made); dialog && modal) {
            // exec blocks until the dialog closes.
            dialog->exec();
            return;
        }
        if (modal)
            made->setWindowModality(Qt::ApplicationModal);
        made->show();
        made->raise();
        made->activateWindow();
    };
    if (entry.guarded) {
        // When RunGuarded returns false, the window was not opened and null is returned.
        if (!RunGuarded(app_, open))
            return nullptr;
    } else {
        open();
    }
    // Looked up again, so the result may be null if the window was already released.
    return Window(window);
}

bool WindowTable::OpenWindowOf(Command command, CommandOrigin origin) {
    // The first entry in ShellWindow order that carries the command wins, and true is returned
    // even when beforeOpen refuses. opened runs only if Open returned a window.
    for (const auto& [window, entry] : entries_) {
        if (entry.command != command)
            continue;
        if ((!entry.beforeOpen || entry.beforeOpen()) && Open(window, origin) && entry.opened)
            entry.opened();
        return true;
    }
    return false;
}

void WindowTable::CloseAll() {
    for (auto& [id, window] : windows_)
        if (window)
            window->close();
}

} // namespace lexarion
