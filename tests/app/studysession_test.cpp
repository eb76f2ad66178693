// The session's study memory over a real study log: offered on the application object for the
// windows that read it, hearing the study events beside a listener that was there first, and
// showing the due count as it changes.

#include "app/studysession.h"
#include "core/appstate.h"
#include "core/studyevents.h"
#include "memory/studylog.h"
#include "memory/studymemory.h"
#include "support/coreapplication.h"
#include "support/recordingstudyevents.h"
#include "support/studyentries.h"
#include "support/userfixture.h"
#include "tools/reminders.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

using namespace lexarion;
using lexarion::testing::At;
using lexarion::testing::Event;
using lexarion::testing::RecordingStudyEvents;
using lexarion::testing::UserFixture;
using lexarion::testing::WithCoreApplication;

namespace {

// Alice with two words graded one morning, both due again weeks later.
struct SessionFixture : WithCoreApplication, UserFixture {
    QDateTime now{QDate(2020, 3, 2), QTime(9, 0)};
    QStringList shown;

    SessionFixture() {
        const QDateTime graded = At(2020, 1, 6, 9, 0);
        const QByteArray log =
            "# Lexarion study log 1\n" +
            FormatStudyLogLine(Event(StudyEventKind::Graded, "abandon", graded, 3)) +
            FormatStudyLogLine(Event(StudyEventKind::Graded, "ability", graded, 1));
        folder.Write("users/Alice/studylog.txt", log);
        app.SetClock([this] { return now; });
    }

    void Grade(const char* word, int rating) {
        StudyEvent event;
        event.kind = StudyEventKind::Graded;
        event.word = QString::fromLatin1(word);
        event.list = QStringLiteral("cet-4.wsl");
        event.rating = rating;
        ReportStudyEvent(app, event);
    }
};

} // namespace

TEST(StudySessionTest, TheMemoryIsOfferedFromTheLoadToTheSessionsEnd) {
    SessionFixture f;
    {
        StudySession session(f.app, [] { return false; });
        session.SetDueShown([&](const QString& text) { f.shown << text; });
        EXPECT_EQ(StudyMemoryOf(f.app), nullptr);
        session.Load();
        ASSERT_NE(session.Memory(), nullptr);
        EXPECT_EQ(StudyMemoryOf(f.app), session.Memory());
        EXPECT_EQ(f.shown, QStringList{QStringLiteral("今日待复习 2 个单词")});
        f.Grade("ability", 3);
        EXPECT_EQ(f.shown.last(), QStringLiteral("今日待复习 1 个单词，10分钟后还有 1 个"));
        // The count changes by itself when the step comes: a second after it.
        ASSERT_NE(session.DueTimer(), nullptr);
        EXPECT_TRUE(session.DueTimer()->isActive());
        EXPECT_EQ(session.DueTimer()->interval(), 10 * 60'000 + 1000);
    }
    EXPECT_EQ(StudyMemoryOf(f.app), nullptr);
    EXPECT_EQ(f.app.studyEvents, nullptr);
    // The grade was written to the log.
    const auto entries = ReadStudyLog(f.folder.File("users/Alice/studylog.txt")).entries;
    ASSERT_EQ(entries.size(), size_t(3));
    EXPECT_EQ(entries.back().word, QStringLiteral("ability"));
}

// A listener there before the log-in (a test's recorder) hears every event, and the memory,
// the review and the due count go on as without it.
TEST(StudySessionTest, AListenerThereFirstHearsBesideTheMemory) {
    SessionFixture f;
    RecordingStudyEvents recorder(f.app);
    {
        StudySession session(f.app, [] { return false; });
        session.SetDueShown([&](const QString& text) { f.shown << text; });
        session.Load();
        ASSERT_NE(StudyMemoryOf(f.app), nullptr);
        f.Grade("ability", 3);
        EXPECT_EQ(recorder.WordsOf(StudyEventKind::Graded), QStringList{QStringLiteral("ability")});
        EXPECT_EQ(StudyMemoryOf(f.app)->Model().DueCount(f.now), 1);
        EXPECT_EQ(f.shown.last(), QStringLiteral("今日待复习 1 个单词，10分钟后还有 1 个"));
    }
    // Once the session ends, the listener alone hears the events again.
    EXPECT_EQ(f.app.studyEvents, &recorder);
    EXPECT_EQ(StudyMemoryOf(f.app), nullptr);
    f.Grade("abandon", 4);
    EXPECT_EQ(recorder.Of(StudyEventKind::Graded).size(), 2);
}

// The settings as the file on disk changes them, by a hand edit or another copy of the
// program, reach the running session's memory without a restart; the count is shown again.
TEST(StudySessionTest, ASettingsChangeOnDiskReachesTheRunningSession) {
    SessionFixture f;
    StudySession session(f.app, [] { return false; });
    session.SetDueShown([&](const QString& text) { f.shown << text; });
    session.Load();
    ASSERT_NE(session.Memory(), nullptr);
    EXPECT_EQ(session.Memory()->Model().Settings().dayStartHour, 4);
    const qsizetype shownBefore = f.shown.size();

    f.folder.Write("users/Alice/config.ini", "[General]\r\nDayStartHour=6\r\n");
    QDeadlineTimer deadline(5000);
    while (session.Memory()->Model().Settings().dayStartHour != 6 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(session.Memory()->Model().Settings().dayStartHour, 6);
    EXPECT_GT(f.shown.size(), shownBefore);
}

// A computer sharing Alice's folder through a sync engine: what it studied shows here within
// seconds, with the program running; a conflict copy the engine left of a log is merged into
// the log and removed.
TEST(StudySessionTest, AnotherComputersStudyShowsWithinSeconds) {
    SessionFixture f;
    StudySession session(f.app, [] { return false; });
    session.SetDueShown([&](const QString& text) { f.shown << text; });
    session.Load();
    ASSERT_EQ(f.shown.last(), QStringLiteral("今日待复习 2 个单词"));
    const auto waitFor = [&](const QString& text) {
        QDeadlineTimer deadline(5000);
        while (f.shown.last() != text && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return f.shown.last() == text;
    };
    // The engine writes a temporary file and renames it over the other computer's log.
    const QByteArray laptop =
        "# Lexarion study log 1\n" +
        FormatStudyLogLine(Event(StudyEventKind::Graded, "abandon", f.now.addSecs(-600), 3));
    f.folder.Write("users/Alice/.syncthing.studylog-laptop.txt.tmp", laptop);
    ASSERT_TRUE(QFile::rename(f.folder.File("users/Alice/.syncthing.studylog-laptop.txt.tmp"),
                              f.folder.File("users/Alice/studylog-laptop.txt")));
    EXPECT_TRUE(waitFor(QStringLiteral("今日待复习 1 个单词")));
    // Then the laptop's log again, grown in place.
    QFile grown(f.folder.File("users/Alice/studylog-laptop.txt"));
    ASSERT_TRUE(grown.open(QIODevice::Append));
    grown.write(
        FormatStudyLogLine(Event(StudyEventKind::Graded, "ability", f.now.addSecs(-300), 4)));
    grown.close();
    EXPECT_TRUE(waitFor(QStringLiteral("今日待复习 0 个单词")));

    // A conflict copy of this computer's log, holding a grade the log lacks.
    const QString own = session.Memory()->LogPath();
    const QString copy = QFileInfo(own).completeBaseName() +
                         QStringLiteral(".sync-conflict-20200302-085959-ABCDEFG.txt");
    f.folder.Write(
        "users/Alice/" + copy,
        "# Lexarion study log 1\n" +
            FormatStudyLogLine(Event(StudyEventKind::Graded, "cancel", f.now.addDays(-30), 1)));
    QDeadlineTimer deadline(5000);
    while (QFileInfo::exists(f.folder.File("users/Alice/" + copy)) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(QFileInfo::exists(f.folder.File("users/Alice/" + copy)));
    EXPECT_TRUE(waitFor(QStringLiteral("今日待复习 1 个单词")));
    const auto entries = ReadStudyLog(own).entries;
    EXPECT_EQ(std::ranges::count(entries, QStringLiteral("cancel"), &StudyLogEntry::word), 1);
    EXPECT_EQ(entries.size(), size_t(5));
}

// The reminders another computer made arrive in the list while the program runs, so that they
// come up here too; the file stays as the engine wrote it.
TEST(StudySessionTest, AnotherComputersRemindersJoinTheList) {
    SessionFixture f;
    f.folder.Write("users/Alice/remind.txt", "20200302\t0900\tWords\r\n");
    ASSERT_TRUE(LoadReminders(f.app));
    StudySession session(f.app, [] { return false; });
    session.Load();
    const QByteArray theirs = "20200302\t0900\tWords\r\n20200303\t2000\tReview\r\n";
    f.folder.Write("users/Alice/.syncthing.remind.txt.tmp", theirs);
    // Renamed over the file, as the engine does.
    std::filesystem::rename(f.folder.File("users/Alice/.syncthing.remind.txt.tmp").toStdString(),
                            f.folder.File("users/Alice/remind.txt").toStdString());
    QDeadlineTimer deadline(5000);
    while (f.app.reminderList.Count() < 2 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(f.app.reminderList.Count(), 2);
    EXPECT_EQ(f.app.reminderList.Lines().back(), QStringLiteral("20200303\t2000\tReview"));
    EXPECT_EQ(f.folder.Read("users/Alice/remind.txt"), theirs);
}
