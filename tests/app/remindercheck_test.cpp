// When the reminder check looks: at the minute the next reminder falls due, every few seconds
// while one is due but cannot pop up yet, and otherwise seldom; it says a reminder is due only
// while no program window holds the screen, and it plans anew when the list changes.

#include "app/remindercheck.h"
#include "core/appstate.h"
#include "core/dialogguard.h"
#include "support/coreapplication.h"
#include "support/userfixture.h"
#include "tools/reminders.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace lexarion;
using lexarion::testing::UserFixture;
using lexarion::testing::WithCoreApplication;

namespace {

// The fixed now for the wait cases: 08:57:30 on 1 June 2030, half a minute into its minute.
const QDateTime Morning(QDate(2030, 6, 1), QTime(8, 57, 30));

// Builds a ReminderList from record lines of the form date yyyymmdd, tab, time hhmm, tab, text.
ReminderList ListOf(const QStringList& lines) {
    ReminderList list;
    for (const QString& line : lines)
        list.Append(line);
    return list;
}

struct WaitCase {
    const char* name;
    QStringList records;
    qint64 wait;
};

// Lets gtest print a case by its name in failure messages.
std::ostream& operator<<(std::ostream& os, const WaitCase& c) {
    return os << c.name;
}

class ReminderWaitTest : public ::testing::TestWithParam<WaitCase> {};

} // namespace

TEST_P(ReminderWaitTest, WaitsForTheNextMinuteThatHoldsAReminder) {
    const WaitCase& c = GetParam();
    EXPECT_EQ(ReminderWaitMs(ListOf(c.records), Morning), c.wait);
}

// From 08:57:30, a 09:00 reminder is 150,000 ms away and the nearest of 08:59, 09:00 and 12:00 is
// 90,000 ms; a reminder already due, even from yesterday, asks for the short recheck, while
// tomorrow, 17:00 today, an empty list and 31 June all give ReminderLongestWaitMs.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReminderWaitTest,
    ::testing::Values(
        WaitCase{"no reminders", {}, ReminderLongestWaitMs},
        WaitCase{"none today", {"20300602\t0800\ttomorrow"}, ReminderLongestWaitMs},
        WaitCase{"in two and a half minutes", {"20300601\t0900\tnine"}, 150'000},
        WaitCase{"the nearest of several",
                 {"20300601\t1200\tnoon", "20300601\t0859\tsoon", "20300601\t0900\tnine"},
                 90'000},
        WaitCase{"later today", {"20300601\t1700\tfive"}, ReminderLongestWaitMs},
        WaitCase{"due this minute",
                 {"20300601\t0857\tnow", "20300602\t0800\tlater"},
                 ReminderDueRecheckMs},
        WaitCase{"due since yesterday", {"20300531\t2300\tlate"}, ReminderDueRecheckMs},
        WaitCase{"a date the calendar lacks", {"20300631\t0900\tnone"}, ReminderLongestWaitMs}),
    [](const ::testing::TestParamInfo<WaitCase>& info) {
        // Parameter names may hold only letters, digits and underscores, so "no reminders" becomes
        // "no_reminders".
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// Waits end at the start of the minute, so from 08:59:59.500 to 09:00 is 500 ms; a reminder whose
// minute has passed has no next moment.
TEST(ReminderWaitTest, TheNextMomentIsTheStartOfItsMinute) {
    const ReminderList list = ListOf({"20300601\t0900\tnine"});
    EXPECT_EQ(NextReminderMoment(list, Morning), QDateTime(QDate(2030, 6, 1), QTime(9, 0)));
    EXPECT_EQ(ReminderWaitMs(list, QDateTime(QDate(2030, 6, 1), QTime(8, 59, 59, 500))), 500);
    EXPECT_FALSE(NextReminderMoment(ListOf({"20300601\t0800\tdone"}), Morning));
}

namespace {

// Base classes are built before the members, so check is made on the app from UserFixture; the
// clock reads now, so a test moves time by assigning it, and due counts the Due signals.
struct CheckFixture : WithCoreApplication, UserFixture {
    QDateTime now = Morning;
    ReminderCheck check{app};
    int due = 0;

    CheckFixture() {
        app.SetClock([this] { return now; });
        QObject::connect(&check, &ReminderCheck::Due, [this] { ++due; });
    }
    void Add(const char* line) { app.reminderList.Append(QString::fromUtf8(line)); }
};

} // namespace

// No plan exists before Start or after Stop.
TEST(ReminderCheckTest, WithNothingDueTodayItSleepsLong) {
    CheckFixture f;
    f.Add("20300602\t0800\ttomorrow");
    EXPECT_FALSE(f.check.PlannedWaitMs());
    f.check.Start();
    EXPECT_EQ(f.check.PlannedWaitMs(), ReminderLongestWaitMs);
    EXPECT_EQ(f.due, 0);
    f.check.Stop();
    EXPECT_FALSE(f.check.PlannedWaitMs());
}

TEST(ReminderCheckTest, ADueReminderIsToldWhileTheScreenIsFree) {
    CheckFixture f;
    f.Add("20300601\t0900\tnine");
    f.check.Start();
    EXPECT_EQ(f.check.PlannedWaitMs(), 150'000);
    f.now = QDateTime(QDate(2030, 6, 1), QTime(9, 0));
    {
        // While the DialogGuard lives, a program window holds the screen, so the check stays
        // silent; once the guard ends with the block, the next look emits Due once.
        const DialogGuard held(f.app);
        f.check.CheckNow();
        EXPECT_EQ(f.due, 0);
        // It looks again soon, for the window may close any moment.
        EXPECT_EQ(f.check.PlannedWaitMs(), ReminderDueRecheckMs);
    }
    f.check.CheckNow();
    EXPECT_EQ(f.due, 1);
}

TEST(ReminderCheckTest, AChangedListOrClockIsPlannedAnew) {
    CheckFixture f;
    f.check.Start();
    EXPECT_EQ(f.check.PlannedWaitMs(), ReminderLongestWaitMs);
    // With the empty list the wait was the longest; adding 08:58 and replanning gives 30,000 ms
    // from 08:57:30.
    f.Add("20300601\t0858\tsoon");
    f.check.Replan();
    EXPECT_EQ(f.check.PlannedWaitMs(), 30'000);
    // The clock set forward past it: due at the next look, which comes soon.
    f.now = QDateTime(QDate(2030, 6, 1), QTime(10, 0));
    f.check.Replan();
    EXPECT_EQ(f.check.PlannedWaitMs(), ReminderDueRecheckMs);
    // Replan itself emitted nothing, even with a reminder overdue.
    EXPECT_EQ(f.due, 0);
}

// The planned wait runs on the real timers: the reminder is told at its minute.
TEST(ReminderCheckTest, TheReminderIsToldAtItsMinute) {
    CheckFixture f;
    QElapsedTimer real;
    real.start();
    // The clock starts 120 ms before 09:00 and moves with real time, so the planned wait is at
    // most 120 ms; the loop spins events for up to 2 s, and an elapsed time of at least 100 ms
    // shows Due did not come long before the minute.
    const QDateTime start(QDate(2030, 6, 1), QTime(8, 59, 59, 880));
    f.app.SetClock([&] { return start.addMSecs(real.elapsed()); });
    f.Add("20300601\t0900\tnine");
    f.check.Start();
    ASSERT_TRUE(f.check.PlannedWaitMs());
    EXPECT_LE(*f.check.PlannedWaitMs(), 120);
    while (f.due == 0 && real.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    EXPECT_EQ(f.due, 1);
    EXPECT_GE(real.elapsed(), 100);
}
