// Failed saves are told once per file and cause and kept for the next save; a list file changed
// on the disk since it was read is merged, not overwritten.

#include "core/appstate.h"
#include "core/savelog.h"
#include "core/settings.h"
#include "support/recordingpresenter.h"
#include "support/userfixture.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace lexarion;

namespace {

struct Fixture : lexarion::testing::UserFixture {
    lexarion::testing::RecordingPresenter recorder{app};
};

// Alice's file of this computer's own settings (SkinFolder, Voice and the like), relative to the
// program folder.
const QString Own = lexarion::testing::SettingsFileOf(u"Alice"_qs, u"General", u"SkinFolder");

void SetWritable(const QString& path, bool writable) {
    QFile::setPermissions(path, writable ? QFile::ReadOwner | QFile::WriteOwner : QFile::ReadOwner);
}

} // namespace

TEST(MergeLines, KeepsBothSidesAdditionsAndRemovals) {
    struct Case {
        QStringList base, ours, theirs, merged;
    };
    const Case cases[] = {
        {{"a", "b"}, {"a", "b", "c"}, {"a", "b"}, {"a", "b", "c"}},           // only we changed
        {{"a", "b"}, {"a", "b"}, {"a", "b", "x"}, {"a", "b", "x"}},           // only they added
        {{"a", "b"}, {"a", "b", "c"}, {"a", "b", "x"}, {"a", "b", "c", "x"}}, // both added
        {{"a", "b", "c"}, {"a", "c"}, {"b", "c", "x"}, {"c", "x"}},      // both removed, one added
        {{"a", "b"}, {"a", "b", "b"}, {"a", "b", "b"}, {"a", "b", "b"}}, // the same addition once
        {{"a", "a"}, {"a", "a", "a"}, {"a"}, {"a", "a"}}, // counted, not merely present
        {{}, {"c"}, {"x"}, {"c", "x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergeLines(c.base, c.ours, c.theirs), c.merged)
            << c.ours.join(',').toStdString() << " / " << c.theirs.join(',').toStdString();
}

// A setting that cannot be written: the user is told once which file and why, the value stays in
// force in memory and reaches the file with the next save that can write it.
TEST(SaveReport, AFailedSettingIsToldOnceKeptAndWrittenLater) {
    Fixture f;
    f.folder.Write(Own, "[General]\r\nSkinFolder=WindowsXP\r\n");
    const QString ini = f.folder.File(Own);
    SetWritable(ini, false);
    WriteSetting(f.app, "General", "SkinFolder", "Jade");
    WriteSetting(f.app, "General", "Speed", "3");
    WriteSetting(f.app, "General", "SkinFolder", "Jade");
    ASSERT_EQ(f.recorder.shown.size(), 1u);
    EXPECT_EQ(f.recorder.shown[0].text, SaveFailureMessage(u"设置", ini, SaveFault::ReadOnly));
    EXPECT_TRUE(f.recorder.shown[0].text.contains(ini));
    EXPECT_TRUE(f.recorder.shown[0].dialogShowing);
    EXPECT_EQ(f.folder.Read(Own), QByteArray("[General]\r\nSkinFolder=WindowsXP\r\n"));
    EXPECT_EQ(ReadSetting(f.app, "General", "SkinFolder", "WindowsXP"), "Jade");
    EXPECT_EQ(ReadSetting(f.app, "general", "speed", "5"), "3");

    SetWritable(ini, true);
    WriteSetting(f.app, "General", "Voice", "1");
    EXPECT_EQ(f.folder.Read(Own),
              QByteArray("[General]\r\nSkinFolder=Jade\r\nSpeed=3\r\nVoice=1\r\n"));
    EXPECT_EQ(f.recorder.shown.size(), 1u);

    // Once saved again, a new failure is told again.
    SetWritable(ini, false);
    WriteSetting(f.app, "General", "Voice", "2");
    EXPECT_EQ(f.recorder.shown.size(), 2u);
}

// The user's settings file as a link to another user's: not written through, and said so.
TEST(SaveReport, ALinkOutOfTheUsersFolderIsNotWrittenThrough) {
    Fixture f;
    f.folder.Write("users/Bob/config.ini", "[General]\r\nSkinFolder=WindowsXP\r\n");
    ASSERT_TRUE(QFile::link(f.folder.File("users/Bob/config.ini"), f.folder.File(Own)));
    WriteSetting(f.app, "General", "SkinFolder", "Jade");
    EXPECT_EQ(f.folder.Read("users/Bob/config.ini"),
              QByteArray("[General]\r\nSkinFolder=WindowsXP\r\n"));
    ASSERT_EQ(f.recorder.shown.size(), 1u);
    EXPECT_EQ(f.recorder.shown[0].text,
              SaveFailureMessage(u"设置", f.folder.File(Own), SaveFault::LinkOutside));
    // The global settings belong to the program folder, and are written there.
    QString global = GlobalSettingsFile(f.app);
    WriteSetting(f.app, "General", "LastUser", "Alice", global);
    EXPECT_EQ(f.folder.Read("config.ini"), QByteArray("[General]\r\nLastUser=Alice\r\n"));
}

namespace {

// Makes the file at `path` hold `bytes` and then zeros up to `size` bytes (a sparse file).
void WriteGrownTo(const QString& path, const QByteArray& bytes, qint64 size) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    ASSERT_TRUE(file.resize(size));
}

} // namespace

// Settings that are not the user's own, or that no settings file could hold, are not read: the
// readers get the defaults, the start-up tells the user once, and a write neither replaces the
// file nor tells again; the value waits in memory.
TEST(SaveReport, SettingsBehindALinkOrTooLargeAreNotRead) {
    struct Case {
        const char* name;
        SaveFault fault;
        QString file; // of Alice's
        QString key;  // kept in that file
    };
    const QString shared = u"users/Alice/config.ini"_qs;
    for (const Case& c :
         {Case{"a link to another user's settings", SaveFault::LinkOutside, shared,
               u"NewWordsPerDay"_qs},
          Case{"a file too large", SaveFault::TooLarge, shared, u"NewWordsPerDay"_qs},
          Case{"this computer's file a link", SaveFault::LinkOutside, Own, u"Voice"_qs},
          Case{"this computer's file too large", SaveFault::TooLarge, Own, u"Voice"_qs}}) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const QByteArray skin = "[General]\r\nSkinFolder=Jade\r\n";
        const QString ini = f.folder.File(c.file);
        const QString target =
            c.fault == SaveFault::LinkOutside ? f.folder.File("users/Bob/config.ini") : ini;
        f.folder.MakeFolder("users/Bob");
        WriteGrownTo(target, skin,
                     c.fault == SaveFault::TooLarge ? MaxFileBytes(FileKind::Settings) + 1
                                                    : skin.size());
        if (c.fault == SaveFault::LinkOutside) {
            ASSERT_TRUE(QFile::link(target, ini));
        }
        const qint64 size = QFileInfo(target).size();

        EXPECT_EQ(ReadSetting(f.app, "General", "SkinFolder", "WindowsXP"), "WindowsXP");
        TellUnreadSettings(f.app);
        TellUnreadSettings(f.app);
        ASSERT_EQ(f.recorder.shown.size(), 1u);
        EXPECT_EQ(f.recorder.shown[0].text, UnreadFileMessage(u"设置", ini, c.fault));
        EXPECT_EQ(f.recorder.shown[0].title, QString::fromUtf8("读取失败"));

        WriteSetting(f.app, u"General"_qs, c.key, u"2"_qs);
        EXPECT_EQ(f.recorder.shown.size(), 1u);
        EXPECT_EQ(QFileInfo(target).size(), size);
        QFile written(target);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.read(skin.size()), skin);
        EXPECT_EQ(ReadSetting(f.app, u"General"_qs, c.key, u"1"_qs), u"2"_qs);
    }
}
