// Conflict copies a sync engine leaves in a user's folder, merged into their files and removed,
// over real files in a program folder.

#include "app/syncedfolder.h"
#include "memory/studylog.h"
#include "platform/privateprofile.h"
#include "support/studyentries.h"
#include "support/tempprogramfolder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace lexarion;
using lexarion::testing::At;
using lexarion::testing::Event;
using lexarion::testing::TempProgramFolder;

namespace {

QByteArray Log(const std::vector<StudyLogEntry>& entries) {
    QByteArray bytes = "# Lexarion study log 1\n";
    for (const StudyLogEntry& entry : entries)
        bytes += FormatStudyLogLine(entry);
    return bytes;
}

} // namespace

TEST(SyncedFolder, ConflictCopiesAreKnownByTheirNames) {
    const std::vector<std::pair<const char*, const char*>> names = {
        {"remind.sync-conflict-20261214-101010-ABCDEFG.txt", "remind.txt"},
        {"MyDict.sync-conflict-20261214-101010-Q2W3E4R.wsl", "MyDict.wsl"},
        {"studylog-a1.sync-conflict-20261214-101010-ABCDEFG.txt", "studylog-a1.txt"},
        {"config (conflicted copy 2026-12-14 101010).ini", "config.ini"},
        {"config-desk.sync-conflict-20261214-101010-ABCDEFG.ini", "config-desk.ini"},
        {"remind (conflicted copy 2026-12-14 101010).txt", "remind.txt"},
        {"remind.txt", ""},
        {"remind.sync-conflict-2026-ABCDEFG.txt", ""},
        {"studylog-a1.txt", ""},
    };
    for (const auto& [name, original] : names)
        EXPECT_EQ(ConflictCopyOriginal(QString::fromUtf8(name)), QString::fromUtf8(original))
            << name;
}

// Whatever either computer wrote stays: the copy's events, entries, reminders and keys that the
// file lacks are taken on; what both hold is there once; the copies go. A copy of a file the
// program does not keep is left alone.
TEST(SyncedFolder, ConflictCopiesMergeIntoTheirFilesAndGo) {
    TempProgramFolder folder;
    const QString user = QStringLiteral("users/Ann/");
    const QString own = folder.File(user + "studylog-desk.txt");
    const StudyLogEntry shared = Event(StudyEventKind::Graded, "apple", At(2026, 12, 1, 9, 0), 3);
    const StudyLogEntry laptopOnly =
        Event(StudyEventKind::Graded, "pear", At(2026, 12, 2, 9, 0), 1);
    const StudyLogEntry deskOnly = Event(StudyEventKind::Shown, "plum", At(2026, 12, 3, 9, 0));
    folder.Write(user + "studylog-desk.txt", Log({shared, deskOnly}));
    folder.Write(user + "studylog-laptop.txt", Log({shared}));
    // The laptop's log had an event the version kept lacks; a copy of the desk's log holds only
    // what the log holds.
    folder.Write(user + "studylog-laptop.sync-conflict-20261214-101010-ABCDEFG.txt",
                 Log({shared, laptopOnly}));
    folder.Write(user + "studylog-desk (conflicted copy 2026-12-14 101010).txt", Log({shared}));
    folder.Write(user + "MyDict.wsl", "apple#苹果\r\npear#梨\r\n");
    folder.Write(user + "MyDict.sync-conflict-20261214-101010-ABCDEFG.wsl",
                 "apple#苹果\r\nplum#李子\r\n");
    folder.Write(user + "remind.txt", "20261215\t0900\t背单词\r\n");
    folder.Write(user + "remind (conflicted copy 2026-12-14 101010).txt",
                 "20261215\t0900\t背单词\r\n20261216\t2000\t复习\r\n");
    folder.Write(user + "config.ini", "[Memory]\r\nDesiredRetention=0.9\r\n");
    folder.Write(user + "config.sync-conflict-20261214-101010-ABCDEFG.ini",
                 "[Memory]\r\nDesiredRetention=0.85\r\nNewWordsPerDay=30\r\n");
    // This computer's own settings: a copy of them came back, say, from a folder copied back and
    // forth by hand.
    folder.Write(user + "config-desk.ini", "[RememberSetting]\r\nHotKey3=1089\r\n");
    folder.Write(user + "config-desk (conflicted copy 2026-12-14 101010).ini",
                 "[RememberSetting]\r\nHotKey3=624\r\nHotKey4=1090\r\n");
    folder.Write(user + "studylog-desk.sync-conflict-20261214-101010-ABCDEFG.snapshot", "x");
    folder.Write(user + "notes.sync-conflict-20261214-101010-ABCDEFG.txt", "mine");

    const ConflictMerge merged = MergeConflictCopies(folder.File(user), own);
    EXPECT_EQ(merged.removed.size(), 7);
    EXPECT_TRUE(merged.kept.isEmpty());
    EXPECT_TRUE(merged.changed.contains(own));

    // Every event once, in time order, through any of the logs.
    const std::vector<StudyLogEntry> events = ReadStudyLog(own).entries;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].word, QStringLiteral("apple"));
    EXPECT_EQ(events[1].word, QStringLiteral("pear"));
    EXPECT_EQ(events[2].word, QStringLiteral("plum"));
    // Only this computer's log was written to.
    EXPECT_EQ(folder.Read(user + "studylog-laptop.txt"), Log({shared}));
    EXPECT_EQ(folder.Read(user + "MyDict.wsl"), "apple#苹果\r\npear#梨\r\nplum#李子\r\n");
    EXPECT_EQ(folder.Read(user + "remind.txt"),
              "20261215\t0900\t背单词\r\n20261216\t2000\t复习\r\n");
    EXPECT_EQ(
        GetPrivateProfileString("Memory", "DesiredRetention", "", folder.File(user + "config.ini")),
        QStringLiteral("0.9"));
    EXPECT_EQ(
        GetPrivateProfileString("Memory", "NewWordsPerDay", "", folder.File(user + "config.ini")),
        QStringLiteral("30"));
    EXPECT_EQ(folder.Read(user + "config-desk.ini"),
              "[RememberSetting]\r\nHotKey3=1089\r\nHotKey4=1090\r\n");
    EXPECT_TRUE(merged.changed.contains(folder.File(user + "config-desk.ini")));
    EXPECT_EQ(folder.Read(user + "notes.sync-conflict-20261214-101010-ABCDEFG.txt"), "mine");

    // Nothing left to merge: nothing changes.
    const ConflictMerge again = MergeConflictCopies(folder.File(user), own);
    EXPECT_TRUE(again.removed.isEmpty());
    EXPECT_TRUE(again.changed.isEmpty());
}
