#include "skin/ui/closekeys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace lexarion {

void AddCloseKeys(QWidget* window, EscapeCloses escape) {
    // Window shortcuts reach the window whichever of its controls has the keyboard.
    const auto add = [window](const QKeySequence& keys) {
        auto* shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
    };
    add(QKeySequence(Qt::ALT | Qt::Key_F4));
    if (escape == EscapeCloses::Yes)
        add(QKeySequence(Qt::Key_Escape));
}

} // namespace lexarion
