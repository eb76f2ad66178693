#pragma once

// The session's watch over the user's reminders: it looks now and then whether one has fallen
// due while no program window holds the screen, and says so; the shell opens the pop-up.

#include <QObject>
#include <QTimer>

namespace lexarion {

class AppState;

class ReminderCheck : public QObject {
    Q_OBJECT
public:
    explicit ReminderCheck(AppState& app, QObject* parent = nullptr);

    // Looks from now on, until Stop.
    void Start();
    void Stop();
    // Looks now, as the timer does.
    void CheckNow();

    QTimer& Timer() { return timer_; }

signals:
    // Some reminder of the user's list is due and no program window holds the screen.
    void Due();

private:
    AppState& app_;
    QTimer timer_;
};

} // namespace lexarion
