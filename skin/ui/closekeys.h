#pragma once

// The keys that close a window, handled by the program itself so that they work the same in
// every window, also where no window manager provides them (a bare X server, a kiosk): Alt+F4
// closes the window as its frame's close button does, and Esc too where closing is the sound
// default. A window that refuses to close refuses these keys as well.

class QWidget;

namespace lexarion {

enum class EscapeCloses { No, Yes };

void AddCloseKeys(QWidget* window, EscapeCloses escape);

} // namespace lexarion
