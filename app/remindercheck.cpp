#include "app/remindercheck.h"

#include "tools/reminddue.h"

namespace lexarion {

ReminderCheck::ReminderCheck(AppState& app, QObject* parent) : QObject(parent), app_(app) {
    timer_.setObjectName(QStringLiteral("ReminderCheckTimer"));
    timer_.setInterval(ReminderCheckIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &ReminderCheck::CheckNow);
}

void ReminderCheck::Start() {
    timer_.start();
}

void ReminderCheck::Stop() {
    timer_.stop();
}

void ReminderCheck::CheckNow() {
    if (ReminderCheckFindsDue(app_))
        emit Due();
}

} // namespace lexarion
