// The wall-clock wait on the real system timers: it comes once at its time, a new wait replaces
// the one running, a stopped wait never comes, and the system tells of clock settings.

#include "platform/wallclocktimer.h"
#include "support/coreapplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace lexarion;
using lexarion::testing::WithCoreApplication;

namespace {

// Runs the event loop for `milliseconds`.
void RunEvents(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

struct TimerFixture : WithCoreApplication {
    TimerFixture() {
        QObject::connect(&timer, &WallClockTimer::Elapsed, [this] {
            ++elapsed;
            at = clock.elapsed();
        });
        clock.start();
    }
    WallClockTimer timer;
    QElapsedTimer clock;
    int elapsed = 0;
    qint64 at = -1;
};

} // namespace

TEST(WallClockTimerTest, ComesOnceAtItsTime) {
    TimerFixture f;
    f.timer.Start(80);
    EXPECT_TRUE(f.timer.IsActive());
    RunEvents(400);
    EXPECT_EQ(f.elapsed, 1);
    EXPECT_GE(f.at, 80);
    EXPECT_FALSE(f.timer.IsActive());
}

TEST(WallClockTimerTest, ANewWaitReplacesTheOneRunning) {
    TimerFixture f;
    f.timer.Start(60'000);
    f.timer.Start(30);
    RunEvents(300);
    EXPECT_EQ(f.elapsed, 1);
    EXPECT_LT(f.at, 300);
}

TEST(WallClockTimerTest, AStoppedWaitNeverComes) {
    TimerFixture f;
    f.timer.Start(20);
    f.timer.Stop();
    EXPECT_FALSE(f.timer.IsActive());
    RunEvents(200);
    EXPECT_EQ(f.elapsed, 0);
    // Stopped after its time but before the event loop took the expiry: still nothing.
    f.timer.Start(1);
    RunEvents(0);
    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < 20) {
    }
    f.timer.Stop();
    RunEvents(100);
    EXPECT_EQ(f.elapsed, 0);
}

TEST(WallClockTimerTest, TheSystemTellsOfClockSettings) {
    TimerFixture f;
    // Linux announces settings of the wall clock to a cancellable wall-clock timer.
    EXPECT_TRUE(f.timer.WatchesClockSetting());
}
