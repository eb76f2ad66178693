#pragma once

// The skinned controls as screen readers see them: an accessibility interface for each (its
// role, its name from its caption or from the label beside it, its states, the press action,
// a list's rows, the value of a slider or an up-down), registered with Qt's accessibility, which
// hands them on to AT-SPI.

#include <QWidget>

namespace lexarion {

// Registers the interfaces; called once, after the application object is made.
void InstallSkinAccessibility();

// A control drawn by a window of its own (the console's picture buttons) that a screen reader
// presses like a push button. Its name is its accessible name or else its tool tip.
class PressableWidget : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Does what a click does.
    virtual void Press() = 0;
    // The control the window's own keyboard focus (not Qt's) is on.
    virtual bool HasVirtualFocus() const { return hasFocus(); }
};

// Tells the screen reader that `widget` now has the keyboard focus: for controls whose window
// moves a focus of its own among them.
void ReportAccessibleFocus(QWidget* widget);

// The text of the label that names `control`: its buddy label, else the label just left of it
// on its row, else the one just above it; empty when none is near.
QString LabelFor(const QWidget* control);

} // namespace lexarion
