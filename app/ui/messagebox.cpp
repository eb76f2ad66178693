/*
 * Shows the program's messages as Qt message boxes. ShowMessage maps the program's icon kinds onto
 * QMessageBox icons and blocks in a box over the active window until OK. ShowNotice makes a
 * non-modal box that deletes itself when closed, runs its callback on OK and places itself next to
 * the given window.
 */
#include "app/ui/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace lexarion {

void QtMessagePresenter::ShowMessage(const QString& text, const QString& title, MessageIcon icon) {
    QMessageBox::Icon boxIcon = QMessageBox::Information;
    switch (icon) {
    case MessageIcon::Information:
        boxIcon = QMessageBox::Information;
        break;
    case MessageIcon::Warning:
        boxIcon = QMessageBox::Warning;
        break;
    case MessageIcon::Error:
        boxIcon = QMessageBox::Critical;
        break;
    case MessageIcon::Question:
        boxIcon = QMessageBox::Question;
        break;
    }
    QMessageBox box(boxIcon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ProgramMessage"));
    // exec() returns only once the user has dismissed the box.
    box.exec();
}

void ShowNotice(QWidget* over, const QString& text, std::function<void()> taken) {
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("提示"), text,
                                QMessageBox::Ok, over);
    box->setObjectName(QStringLiteral("ProgramNotice"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowModality(Qt::NonModal);
    // accepted is what OK emits; with the box as context the connection ends when the box is
    // deleted.
    if (taken)
        QObject::connect(box, &QMessageBox::accepted, box, std::move(taken));
    // Beside the window, below it or else above it, so that it covers none of its controls;
    // centred over it only where the screen has no room.
    box->adjustSize();
    // Placement is tried only for a visible window on a screen; otherwise the box keeps the
    // position Qt gives it.
    if (over && over->isVisible() && over->screen()) {
        const QRect window = over->window()->frameGeometry();
        const QRect screen = over->screen()->availableGeometry();
        // The window manager's title bar goes on top of the box's own size.
        const QSize size =
            box->sizeHint() + QSize(0, box->style()->pixelMetric(QStyle::PM_TitleBarHeight));
        constexpr int Gap = 8;
        // The left edge stays on screen: a screen whose right edge is 1919 with a box 400 wide
        // clamps a window left of 1700 to 1519.
        const int left = std::clamp(window.left(), screen.left(),
                                    std::max(screen.left(), screen.right() - size.width()));
        // Example: window bottom 700, box hint height 120 and title bar 30 give a height of 150;
        // if 858 fits above the screen bottom, the box moves to y 738.
        if (window.bottom() + Gap + size.height() <= screen.bottom())
            box->move(left, window.bottom() + Gap + size.height() - box->sizeHint().height());
        else if (window.top() - Gap - size.height() >= screen.top())
            box->move(left, window.top() - Gap - size.height());
    }
    box->show();
}

} // namespace lexarion
