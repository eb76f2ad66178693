#pragma once

// The program's message boxes as real windows.

#include "core/appstate.h"

#include <functional>

class QWidget;

namespace lexarion {

class QtMessagePresenter : public MessagePresenter {
public:
    void ShowMessage(const QString& text, const QString& title, MessageIcon icon) override;
};

// A notice that waits beside `over` until the user closes it: the program goes on meanwhile, and
// the notice does not take the keyboard from whatever the user is doing. `taken` runs when the
// user confirms it (not when it is closed along with the program).
void ShowNotice(QWidget* over, const QString& text, std::function<void()> taken = {});

} // namespace lexarion
