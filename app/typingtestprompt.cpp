/*
 * Opens the typing test through its hooks unless the program is ending or there is nothing to
 * test. While another window is full screen, it asks again after RetryMs on one single-shot timer.
 */
#include "app/typingtestprompt.h"

#include "memorize/mustremember.h"

#include <QTimer>

namespace lexarion {

TypingTestPrompt::TypingTestPrompt(AppState& app, Hooks hooks, QObject* parent)
    : QObject(parent), app_(app), hooks_(std::move(hooks)) {}

void TypingTestPrompt::Ask() {
    const bool open = hooks_.testOpen && hooks_.testOpen();
    // A test already open is brought up even when there are no test words left.
    if ((hooks_.ending && hooks_.ending()) || (!open && !HasTestWords(app_)))
        return;
    if (hooks_.otherFullScreen && hooks_.otherFullScreen()) {
        if (!retry_) {
            retry_ = new QTimer(this);
            retry_->setObjectName(QStringLiteral("TestRetryTimer"));
            retry_->setSingleShot(true);
            retry_->setInterval(RetryMs);
            connect(retry_, &QTimer::timeout, this, &TypingTestPrompt::Ask);
        }
        retry_->start();
        return;
    }
    if (hooks_.open)
        hooks_.open();
}

} // namespace lexarion
