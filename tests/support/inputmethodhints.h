#pragma once

// What an input method learns of the field that has the keyboard: it asks the application's
// focus object, as fcitx5 and IBus do through Qt's input context.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>

namespace lexarion::testing {

inline Qt::InputMethodHints FocusedInputHints() {
    QObject* focus = QGuiApplication::focusObject();
    if (!focus)
        return {};
    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
    QCoreApplication::sendEvent(focus, &query);
    if (!query.value(Qt::ImEnabled).toBool())
        return {};
    return Qt::InputMethodHints(query.value(Qt::ImHints).toInt());
}

} // namespace lexarion::testing
