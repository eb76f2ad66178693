// Saves on a full disk, run by fulldisk.sh on a disk the test fills: each failed save is told
// once per file, the data stays in memory, and the next save after room is made writes it all.

#include "core/appstate.h"
#include "core/savelog.h"
#include "core/settings.h"
#include "support/recordingpresenter.h"
#include "support/userfixture.h"
#include "tools/reminders.h"
#include "wordlist/mydict.h"

#include <QFile>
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
    f.folder.Write("users/Alice/config.ini", "[General]\r\nVoice=1\r\n");
    ASSERT_TRUE(LoadReminders(f.app));
    const QString reminders = ReminderFilePath(f.app);
    const QString settings = UserSettingsFile(f.app);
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
    EXPECT_EQ(f.folder.Read("users/Alice/config.ini"), QByteArray("[General]\r\nVoice=1\r\n"));
    EXPECT_FALSE(f.folder.Exists("users/Alice/MyDict.wsl"));
    EXPECT_EQ(f.app.reminderList.Count(), 2);
    EXPECT_EQ(ReadSetting(f.app, "General", "Voice", "1"), "2");

    // With room again, the next saves write what waited, and say nothing.
    MakeRoom();
    EXPECT_TRUE(SaveReminders(f.app));
    WriteSetting(f.app, "General", "Pace", "4");
    EXPECT_EQ(f.folder.Read("users/Alice/remind.txt"),
              QByteArray("20991231\t0800\tone\r\n20991231\t0900\ttwo\r\n"));
    EXPECT_EQ(f.folder.Read("users/Alice/config.ini"),
              QByteArray("[General]\r\nVoice=2\r\nSpeed=3\r\nPace=4\r\n"));
    EXPECT_EQ(f.recorder.shown.size(), 3u);

    // A save that fails after one succeeded is told again.
    FillDisk();
    f.app.reminderList.Append("20991231\t1000\tthree");
    EXPECT_FALSE(SaveReminders(f.app));
    EXPECT_EQ(f.recorder.shown.size(), 4u);
    MakeRoom();
}
