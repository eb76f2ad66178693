#pragma once

// A shown window's place in the window manager's layer above the others, changed while it stays
// on the screen (Qt's own flag takes effect only when a window is shown anew).

class QWidget;

namespace lexarion {

// Puts the shown `window` into the layer above ordinary windows, or takes it out of it. On X11
// this asks the window manager (_NET_WM_STATE_ABOVE); elsewhere, and for a hidden window,
// nothing happens. The widget's own window flags are left as they are.
void SetKeptAbove(QWidget* window, bool above);

} // namespace lexarion
