// Saves on a full disk, run by fulldisk.sh on a disk the test fills: each failed save is told
// once per file, the data stays in memory, and the next save after room is made writes it all.
// The study log likewise: the events studied while the disk is full wait and reach the log, in
// order, with the next event or the next flush once there is room.

#include "core/appstate.h"
#include "core/savelog.h"
#include "core/settings.h"
#include "memory/studylog.h"
#include "memory/studymemory.h"
#include "support/recordingpresenter.h"
#include "support/userfixture.h"
#include "tools/reminders.h"
#include "wordlist/mydict.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace lexarion;

namespace {

struct Fixture : lexarion::testing::UserFixture {
    lexarion::testing::RecordingPresenter recorder{app};
};

// The folder the disk to fill is mounted on.
QString FullDiskFolder() {
    return qEnvironmentVariable("LEXARION_FULL_DISK");
}

// Fills the disk with the file "filler": written until the disk refuses more, or up to the
// size of the test's disk where writes are made to fail instead.
void FillDisk() {
    QFile filler(FullDiskFolder() + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    for (qint64 written = 0; written < (qint64(1) << 20); written += block.size())
        if (filler.write(block) != block.size())
            break;
}

void MakeRoom() {
    ASSERT_TRUE(QFile::remove(FullDiskFolder() + QStringLiteral("/filler")));
}

} // namespace

TEST(FullDisk, EachSaveIsToldOnceKeptAndWrittenWhenThereIsRoom) {
    if (FullDiskFolder().isEmpty())
        GTEST_SKIP() << "runs through fulldisk.sh, on a disk it can fill";
    std::printf("full disk by %s\n", qPrintable(qEnvironmentVariable("LEXARION_FULL_DISK_WAY")));
    Fixture f;
    ASSERT_TRUE(f.folder.Path().startsWith(FullDiskFolder()));
    // This computer's own settings, where keys other than the memory model's are kept.
    const QString own = lexarion::testing::SettingsFileOf(u"Alice"_qs, u"General", u"Voice");
    f.folder.Write(own, "[General]\r\nVoice=1\r\n");
    ASSERT_TRUE(LoadReminders(f.app));
    const QString reminders = ReminderFilePath(f.app);
    const QString settings = ComputerSettingsFile(f.app);
    const QString book = MyDictPath(f.app);
    FillDisk();

    // Every save fails, each file is told once, with the cause.
    f.app.reminderList.Append("20991231\t0800\tone");
    EXPECT_FALSE(SaveReminders(f.app));
    WriteSetting(f.app, "General", "Voice", "2");
    EXPECT_FALSE(AppendToMyDict(f.app, "word#meaning", QString()));
    f.app.reminderList.Append("20991231\t0900\ttwo");
    EXPECT_FALSE(SaveReminders(f.app));
    WriteSetting(f.app, "General", "Speed", "3");
    const QStringList expected{SaveFailureMessage(u"提醒", reminders, SaveFault::DiskFull),
                               SaveFailureMessage(u"设置", settings, SaveFault::DiskFull),
                               SaveFailureMessage(u"生词本", book, SaveFault::DiskFull)};
    QStringList told;
    for (const auto& message : f.recorder.shown)
        told << message.text;
    EXPECT_EQ(told, expected);

    // Nothing on the disk changed; the program still has it all.
    EXPECT_EQ(f.folder.Read("users/Alice/remind.txt"), QByteArray());
    EXPECT_EQ(f.folder.Read(own), QByteArray("[General]\r\nVoice=1\r\n"));
    EXPECT_FALSE(f.folder.Exists("users/Alice/MyDict.wsl"));
    EXPECT_EQ(f.app.reminderList.Count(), 2);
    EXPECT_EQ(ReadSetting(f.app, "General", "Voice", "1"), "2");

    // With room again, the next saves write what waited, and say nothing.
    MakeRoom();
    EXPECT_TRUE(SaveReminders(f.app));
    WriteSetting(f.app, "General", "Pace", "4");
    EXPECT_EQ(f.folder.Read("users/Alice/remind.txt"),
              QByteArray("20991231\t0800\tone\r\n20991231\t0900\ttwo\r\n"));
    EXPECT_EQ(f.folder.Read(own), QByteArray("[General]\r\nVoice=2\r\nSpeed=3\r\nPace=4\r\n"));
    EXPECT_EQ(f.recorder.shown.size(), 3u);

    // A save that fails after one succeeded is told again.
    FillDisk();
    f.app.reminderList.Append("20991231\t1000\tthree");
    EXPECT_FALSE(SaveReminders(f.app));
    EXPECT_EQ(f.recorder.shown.size(), 4u);
    MakeRoom();
}

namespace {

// The words of the log's events, in the log's order; the log holds no damaged line.
QStringList LoggedWords(const QString& path) {
    const StudyLogContents log = ReadStudyLog(path);
    EXPECT_EQ(log.skippedLines, 0);
    QStringList words;
    for (const StudyLogEntry& entry : log.entries)
        words << entry.word;
    return words;
}

} // namespace

TEST(FullDisk, StudyEventsWaitForRoomAndReachTheLogInOrder) {
    if (FullDiskFolder().isEmpty())
        GTEST_SKIP() << "runs through fulldisk.sh, on a disk it can fill";
    Fixture f;
    const QString path = f.folder.File("users/Alice/studylog.txt");
    StudyMemory memory(path, QString(), MemorySettings(), QDateTime::currentDateTime());
    memory.OnAppended([&](SaveFault fault) { ReportSave(f.app, path, fault, StudyLogWhat); });
    const auto study = [&](const QString& word) {
        memory.Report(
            {StudyEventKind::Graded, word, "cet-4.wsl", QDateTime::currentDateTime(), 3, 900});
    };
    // An event whose word makes the log end at a page's end: on a small file system in memory,
    // a full disk refuses only what needs a new page.
    const auto studyToPageEnd = [&](const QString& word) {
        const qint64 size = QFileInfo(path).size() + (QFileInfo::exists(path) ? 0 : 23);
        const qint64 bare = FormatStudyLogLine(EntryOf({StudyEventKind::Graded, "", "cet-4.wsl",
                                                        QDateTime::currentDateTime(), 3, 900}))
                                .size();
        qint64 left = 4096 - size % 4096;
        if (left < bare + word.size())
            left += 4096;
        const QString padded = word + QString(left - bare - word.size(), u'x');
        study(padded);
        EXPECT_EQ(QFileInfo(path).size() % 4096, 0);
        return padded;
    };
    const QString first = studyToPageEnd("first");

    // Each event studied on the full disk waits; the failure is told once and says so.
    FillDisk();
    for (const char* word : {"while", "the", "disk", "is", "full"})
        study(word);
    ASSERT_EQ(f.recorder.shown.size(), 1u);
    EXPECT_EQ(f.recorder.shown[0].text, SaveFailureMessage(u"学习记录", path, SaveFault::DiskFull));
    EXPECT_TRUE(f.recorder.shown[0].text.contains(u"下次保存时会再试"));
    EXPECT_EQ(LoggedWords(path), QStringList{first});
    EXPECT_EQ(memory.WaitingEvents(), 5);
    EXPECT_EQ(memory.Model().Find(u"disk")->reviews, 1); // the model has them all the same

    // With room, the next event writes the waiting ones first.
    MakeRoom();
    study("room");
    EXPECT_EQ(LoggedWords(path),
              (QStringList{first, "while", "the", "disk", "is", "full", "room"}));
    EXPECT_EQ(memory.WaitingEvents(), 0);

    // Or the next flush (the minute timer, the end of the program), without a new event; a
    // failure after one that succeeded is told again.
    studyToPageEnd("pad");
    FillDisk();
    study("again");
    memory.Flush();
    EXPECT_EQ(f.recorder.shown.size(), 2u);
    MakeRoom();
    memory.Flush();
    EXPECT_EQ(LoggedWords(path).last(), "again");
    EXPECT_EQ(memory.WaitingEvents(), 0);
    EXPECT_EQ(f.recorder.shown.size(), 2u);
}
