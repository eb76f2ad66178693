#pragma once

// Whether the window that has the keyboard is another program's, shown full screen (a film, a
// game, a presentation): pop-ups then wait rather than take the keyboard from it.

namespace lexarion {

// Asks the window manager (_NET_ACTIVE_WINDOW and its _NET_WM_STATE) on X11; false elsewhere,
// where no program can tell. Needs the QGuiApplication to exist.
bool AnotherProgramIsFullScreen();

} // namespace lexarion
