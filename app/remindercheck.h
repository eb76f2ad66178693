#pragma once

// The session's watch over the user's reminders: it says when one has fallen due while no
// program window holds the screen, and the shell opens the pop-up. Between reminders it sleeps
// until the next one's minute instead of looking every few seconds, and plans again when the
// clock is set, the machine wakes from suspend, the time zone changes or the list changes.

#include "tools/reminders.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <optional>

namespace lexarion {

class AppState;
class WallClockTimer;

// How long the watch waits when some reminder is due but cannot pop up yet (another window
// holds the screen) or is on the open pop-up, which takes those that fall due later.
inline constexpr qint64 ReminderDueRecheckMs = 10'000;
// The longest wait: a change of the clock the system does not announce is noticed then.
inline constexpr qint64 ReminderLongestWaitMs = 15 * 60'000;

// The moment the first record of `list` not due at `now` falls due: the start of its minute.
// None when every record is due or the list is empty.
std::optional<QDateTime> NextReminderMoment(const ReminderList& list, const QDateTime& now);
// How long to wait from `now` before looking again: ReminderDueRecheckMs while a record is due,
// else until the next record's moment, and never longer than ReminderLongestWaitMs.
qint64 ReminderWaitMs(const ReminderList& list, const QDateTime& now);

class ReminderCheck : public QObject {
    Q_OBJECT
public:
    explicit ReminderCheck(AppState& app, QObject* parent = nullptr);
    ~ReminderCheck() override;

    // Looks at the planned times from now on, until Stop.
    void Start();
    void Stop();
    // Looks now, as at the planned time, and plans the next look.
    void CheckNow();
    // The list or the clock has changed: the next look is planned anew (without looking now).
    void Replan();

    // How long the planned wait was when planned; none while stopped.
    std::optional<qint64> PlannedWaitMs() const { return planned_; }

signals:
    // Some reminder of the user's list is due and no program window holds the screen.
    void Due();

private:
    void Plan();

    AppState& app_;
    WallClockTimer* timer_ = nullptr;
    QFileSystemWatcher zone_;
    std::optional<qint64> planned_;
    bool running_ = false;
};

} // namespace lexarion
