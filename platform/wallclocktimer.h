#pragma once

// A single-shot wait for a moment of the wall clock, for waits of hours: unlike a Qt timer it
// counts the time the machine was suspended, and it tells when the wall clock is set (by hand,
// by the time service), after which a wait worked out from the old clock is off. Neither costs a
// wake-up while nothing happens.

#include <QObject>
#include <QTimer>

class QSocketNotifier;

namespace lexarion {

class WallClockTimer : public QObject {
    Q_OBJECT
public:
    explicit WallClockTimer(QObject* parent = nullptr);
    ~WallClockTimer() override;

    // Elapsed comes once, `milliseconds` from now (at least one); a wait already running is
    // replaced.
    void Start(qint64 milliseconds);
    void Stop();
    bool IsActive() const { return active_; }
    // Whether the system tells of the wall clock being set; without it only the waits tell.
    bool WatchesClockSetting() const { return setFd_ >= 0; }

signals:
    void Elapsed();
    // The wall clock was set: a moment waited for may now be nearer or farther.
    void ClockSet();

private:
    void OnWaitReadable();
    void OnSetReadable();
    void ArmSetWatch();

    int waitFd_ = -1;
    int setFd_ = -1;
    QSocketNotifier* waitNotifier_ = nullptr;
    QSocketNotifier* setNotifier_ = nullptr;
    // Where the system has no timer counting suspended time.
    QTimer fallback_;
    bool active_ = false;
};

} // namespace lexarion
