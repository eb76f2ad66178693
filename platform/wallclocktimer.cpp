#include "platform/wallclocktimer.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

namespace lexarion {

namespace {

int MakeTimer(clockid_t clock) {
    return ::timerfd_create(clock, TFD_NONBLOCK | TFD_CLOEXEC);
}

// Reads the expiry count; false when the read failed (ECANCELED after the clock was set).
bool ReadExpiry(int fd) {
    std::uint64_t expirations = 0;
    return ::read(fd, &expirations, sizeof expirations) == ssize_t(sizeof expirations);
}

} // namespace

WallClockTimer::WallClockTimer(QObject* parent) : QObject(parent) {
    fallback_.setSingleShot(true);
    fallback_.setTimerType(Qt::PreciseTimer);
    connect(&fallback_, &QTimer::timeout, this, [this] {
        active_ = false;
        emit Elapsed();
    });
    // The boot clock goes on while the machine sleeps; the monotonic clock Qt's timers use
    // stands still then.
    waitFd_ = MakeTimer(CLOCK_BOOTTIME);
    if (waitFd_ >= 0) {
        waitNotifier_ = new QSocketNotifier(waitFd_, QSocketNotifier::Read, this);
        connect(waitNotifier_, &QSocketNotifier::activated, this, &WallClockTimer::OnWaitReadable);
    }
    setFd_ = MakeTimer(CLOCK_REALTIME);
    if (setFd_ >= 0) {
        setNotifier_ = new QSocketNotifier(setFd_, QSocketNotifier::Read, this);
        connect(setNotifier_, &QSocketNotifier::activated, this, &WallClockTimer::OnSetReadable);
        ArmSetWatch();
    }
}

WallClockTimer::~WallClockTimer() {
    delete waitNotifier_;
    delete setNotifier_;
    if (waitFd_ >= 0)
        ::close(waitFd_);
    if (setFd_ >= 0)
        ::close(setFd_);
}

void WallClockTimer::ArmSetWatch() {
    // A wait on the wall clock for a moment that never comes, cancelled whenever the clock is
    // set: that cancellation is the news.
    itimerspec far{};
    far.it_value.tv_sec = std::numeric_limits<time_t>::max() / 2;
    if (::timerfd_settime(setFd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr) !=
        0) {
        delete setNotifier_;
        setNotifier_ = nullptr;
        ::close(setFd_);
        setFd_ = -1;
    }
}

void WallClockTimer::Start(qint64 milliseconds) {
    milliseconds = std::max<qint64>(milliseconds, 1);
    active_ = true;
    if (waitFd_ < 0) {
        fallback_.start(int(std::min<qint64>(milliseconds, std::numeric_limits<int>::max())));
        return;
    }
    itimerspec wait{};
    wait.it_value.tv_sec = time_t(milliseconds / 1000);
    wait.it_value.tv_nsec = long(milliseconds % 1000) * 1'000'000;
    ::timerfd_settime(waitFd_, 0, &wait, nullptr);
}

void WallClockTimer::Stop() {
    active_ = false;
    fallback_.stop();
    if (waitFd_ >= 0) {
        const itimerspec none{};
        ::timerfd_settime(waitFd_, 0, &none, nullptr);
        ReadExpiry(waitFd_); // an expiry not yet taken goes with the wait
    }
}

void WallClockTimer::OnWaitReadable() {
    if (!ReadExpiry(waitFd_) || !active_)
        return;
    active_ = false;
    emit Elapsed();
}

void WallClockTimer::OnSetReadable() {
    const bool cancelled = !ReadExpiry(setFd_) && errno == ECANCELED;
    ArmSetWatch();
    if (cancelled)
        emit ClockSet();
}

} // namespace lexarion
