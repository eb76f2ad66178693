#pragma once

// What an input method learns of the field that has the keyboard: it asks the application's
// focus object, as fcitx5 and IBus do through Qt's input context.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>

namespace lexarion::testing {

// Whether the field with the keyboard lets an input method compose its text. Without it Qt
// hands the keys to the field as typed and the input method never sees them.
inline bool FocusedAcceptsInputMethod() {
    QObject* focus = QGuiApplication::focusObject();
    if (!focus)
        return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    return query.value(Qt::ImEnabled).toBool();
}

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
