// Failed saves are told once per file and cause and kept for the next save; a list file changed
// on the disk since it was read is merged, not overwritten.

#include "core/appstate.h"
#include "core/savelog.h"
#include "core/settings.h"
#include "support/recordingpresenter.h"
#include "support/userfixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace lexarion;

namespace {

struct Fixture : lexarion::testing::UserFixture {
    lexarion::testing::RecordingPresenter recorder{app};
};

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
    f.folder.Write("users/Alice/config.ini", "[General]\r\nSkinFolder=WindowsXP\r\n");
    const QString ini = f.folder.File("users/Alice/config.ini");
    SetWritable(ini, false);
    WriteSetting(f.app, "General", "SkinFolder", "Jade");
    WriteSetting(f.app, "General", "Speed", "3");
    WriteSetting(f.app, "General", "SkinFolder", "Jade");
    ASSERT_EQ(f.recorder.shown.size(), 1u);
    EXPECT_EQ(f.recorder.shown[0].text, SaveFailureMessage(u"设置", ini, SaveFault::ReadOnly));
    EXPECT_TRUE(f.recorder.shown[0].text.contains(ini));
    EXPECT_TRUE(f.recorder.shown[0].dialogShowing);
    EXPECT_EQ(f.folder.Read("users/Alice/config.ini"),
              QByteArray("[General]\r\nSkinFolder=WindowsXP\r\n"));
    EXPECT_EQ(ReadSetting(f.app, "General", "SkinFolder", "WindowsXP"), "Jade");
    EXPECT_EQ(ReadSetting(f.app, "general", "speed", "5"), "3");

    SetWritable(ini, true);
    WriteSetting(f.app, "General", "Voice", "1");
    EXPECT_EQ(f.folder.Read("users/Alice/config.ini"),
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
    ASSERT_TRUE(QFile::link(f.folder.File("users/Bob/config.ini"),
                            f.folder.File("users/Alice/config.ini")));
    WriteSetting(f.app, "General", "SkinFolder", "Jade");
    EXPECT_EQ(f.folder.Read("users/Bob/config.ini"),
              QByteArray("[General]\r\nSkinFolder=WindowsXP\r\n"));
    ASSERT_EQ(f.recorder.shown.size(), 1u);
    EXPECT_EQ(f.recorder.shown[0].text,
              SaveFailureMessage(u"设置", f.folder.File("users/Alice/config.ini"),
                                 SaveFault::LinkOutside));
    // The global settings belong to the program folder, and are written there.
    QString global = GlobalSettingsFile(f.app);
    WriteSetting(f.app, "General", "LastUser", "Alice", global);
    EXPECT_EQ(f.folder.Read("config.ini"), QByteArray("[General]\r\nLastUser=Alice\r\n"));
}
