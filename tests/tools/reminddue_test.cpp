#include "core/appstate.h"
#include "support/userfixture.h"
#include "tools/reminddue.h"

#include <gtest/gtest.h>

using namespace lexarion;

namespace {

struct Fixture : lexarion::testing::UserFixture {
    void SetNow(const char* isoDateTime) {
        const QDateTime now = QDateTime::fromString(QString::fromLatin1(isoDateTime), Qt::ISODate);
        app.SetClock([now] { return now; });
    }
    void Records(std::initializer_list<const char*> lines) {
        for (const char* line : lines)
            app.reminderList.Append(QString::fromUtf8(line));
    }
};

} // namespace

TEST(ReminderCheck, FindsADueRecordOnlyWhileNoProgramWindowHoldsTheScreen) {
    Fixture f;
    f.SetNow("2004-01-05T09:30:00");
    f.Records({"20040105\t0931\tnot yet", "20991231\t0000\tlater"});
    EXPECT_FALSE(ReminderCheckFindsDue(f.app));
    f.Records({"20040104\t0930\tdue"});
    EXPECT_TRUE(ReminderCheckFindsDue(f.app));
    f.app.dialogShowing = true;
    EXPECT_FALSE(ReminderCheckFindsDue(f.app));
}

TEST(DueRemindersList, HoldsTheDueRecordsInListOrderAndPagesThroughThem) {
    Fixture f;
    f.SetNow("2004-01-05T09:30:00");
    f.Records({"20040105\t0930\t交作业", "20040105\t0931\t还没到", "20040101\t0000\t看书"});
    DueReminders due;
    due.Load(f.app);
    ASSERT_EQ(due.Count(), 2);
    EXPECT_EQ(due.CurrentDue(), 1);
    EXPECT_EQ(due.CurrentText(), u"时间: 2004年01月05日 09:30\r\n\r\n事情: 交作业"_qs);
    EXPECT_FALSE(due.Previous());
    EXPECT_TRUE(due.Next());
    EXPECT_EQ(due.CurrentText(), u"时间: 2004年01月01日 00:00（已过期）\r\n\r\n事情: 看书"_qs);
    EXPECT_FALSE(due.Next());
    EXPECT_EQ(due.CurrentDue(), 2);
    EXPECT_TRUE(due.Previous());
    EXPECT_EQ(due.CurrentDue(), 1);
}

// A missed reminder of an earlier day is due at once, marked as overdue.
TEST(DueRemindersList, AnEarlierDaysRecordIsDueAndMarkedOverdue) {
    Fixture f;
    f.SetNow("2004-01-06T08:00:00");
    f.Records({"20040105\t2300\t午夜前", "20040106\t0800\t现在", "20040106\t0801\t还没到"});
    DueReminders due;
    due.Load(f.app);
    ASSERT_EQ(due.Count(), 2);
    EXPECT_EQ(due.CurrentText(), u"时间: 2004年01月05日 23:00（已过期）\r\n\r\n事情: 午夜前"_qs);
    ASSERT_TRUE(due.Next());
    EXPECT_EQ(due.CurrentText(), u"时间: 2004年01月06日 08:00\r\n\r\n事情: 现在"_qs);
}

// A record that falls due while the pop-up is open joins its pages; closing removes what the
// pop-up showed and nothing else, so that nothing goes unseen.
TEST(PurgeShown, RemovesOnlyTheRecordsThePopUpShowedAndWritesTheFileAtOnce) {
    Fixture f;
    f.SetNow("2004-01-05T09:30:00");
    f.Records({"20040105\t0930\tA", "20040106\t0800\tB", "20040101\t0900\tC", "20040105\t0931\tD",
               "20040105\t0932\tE"});
    DueReminders due;
    due.Load(f.app);
    ASSERT_EQ(due.Count(), 2);
    due.Next();
    f.SetNow("2004-01-05T09:31:00");
    EXPECT_EQ(due.AddNewlyDue(f.app), 1);
    EXPECT_EQ(due.AddNewlyDue(f.app), 0); // held already
    EXPECT_EQ(due.Records(),
              QStringList({"20040105\t0930\tA", "20040101\t0900\tC", "20040105\t0931\tD"}));
    EXPECT_EQ(due.CurrentDue(), 2); // the record shown stays
    EXPECT_EQ(due.PageText(), u"第 2 条，共 3 条"_qs);
    ASSERT_TRUE(due.Next());
    // E falls due just before the close, never shown: it stays for the next check.
    f.SetNow("2004-01-05T09:32:00");
    EXPECT_TRUE(PurgeShownReminders(f.app, due));
    EXPECT_EQ(f.app.reminderList.Lines(), QStringList({"20040106\t0800\tB", "20040105\t0932\tE"}));
    EXPECT_EQ(f.folder.Read("users/Alice/remind.txt"),
              QByteArray("20040106\t0800\tB\r\n20040105\t0932\tE\r\n"));
    EXPECT_TRUE(ReminderCheckFindsDue(f.app));
}

// A record taken into the pages but never turned to was not seen: the page count tells of it,
// and the close leaves it for the next pop-up, however the pop-up was closed.
TEST(PurgeShown, KeepsARecordTakenInButNeverTurnedTo) {
    Fixture f;
    f.SetNow("2030-06-01T09:00:05");
    f.Records({"20300601\t0900\tfirst", "20300601\t0901\tsecond"});
    DueReminders due;
    due.Load(f.app);
    EXPECT_EQ(due.PageText(), u"第 1 条，共 1 条"_qs);
    f.SetNow("2030-06-01T09:01:05");
    EXPECT_EQ(due.AddNewlyDue(f.app), 1);
    EXPECT_EQ(due.PageText(), u"第 1 条，共 2 条"_qs);
    EXPECT_EQ(due.ShownRecords(), QStringList({"20300601\t0900\tfirst"}));
    EXPECT_TRUE(PurgeShownReminders(f.app, due));
    EXPECT_EQ(f.app.reminderList.Lines(), QStringList({"20300601\t0901\tsecond"}));
    EXPECT_EQ(f.folder.Read("users/Alice/remind.txt"), QByteArray("20300601\t0901\tsecond\r\n"));
    // The next pop-up shows it first.
    due.Load(f.app);
    EXPECT_EQ(due.ShownRecords(), QStringList({"20300601\t0901\tsecond"}));
    EXPECT_TRUE(PurgeShownReminders(f.app, due));
    EXPECT_TRUE(f.app.reminderList.IsEmpty());
}

// Opened with nothing due (midnight passed since the check), a record taken in later is the
// one on the screen.
TEST(PurgeShown, TheFirstRecordTakenIntoAnEmptyPopUpIsShown) {
    Fixture f;
    f.SetNow("2030-06-01T08:59:00");
    f.Records({"20300601\t0900\tfirst"});
    DueReminders due;
    due.Load(f.app);
    EXPECT_TRUE(due.IsEmpty());
    EXPECT_EQ(due.PageText(), QString());
    f.SetNow("2030-06-01T09:00:00");
    EXPECT_EQ(due.AddNewlyDue(f.app), 1);
    EXPECT_EQ(due.ShownRecords(), QStringList({"20300601\t0900\tfirst"}));
}
