#include "core/appstate.h"
#include "core/settings.h"
#include "support/rewritecounter.h"
#include "support/tempprogramfolder.h"
#include "support/userfixture.h"

#include <gtest/gtest.h>
#include <optional>

using namespace lexarion;
using lexarion::testing::Gb;
using lexarion::testing::TempProgramFolder;

namespace {

using Fixture = lexarion::testing::UserFixture;

} // namespace

TEST(Settings, PathHelpers) {
    QString path = "/opt/lexarion";
    EXPECT_EQ(AddBackslash(path), "/opt/lexarion/");
    EXPECT_EQ(path, "/opt/lexarion/"); // changed in place
    EXPECT_EQ(AddBackslash(path), "/opt/lexarion/");
    QString empty;
    EXPECT_EQ(AddBackslash(empty), "/");

    EXPECT_EQ(TrimAtNull(QString::fromUtf16(u"abc\0def", 7)), "abc");
    EXPECT_EQ(TrimAtNull("no zero"), "no zero");
    EXPECT_EQ(TrimAtNull(QString()), QString());
}

TEST(Settings, AFreshUserReadsEveryDefault) {
    Fixture f;
    EXPECT_FALSE(f.folder.Exists("users/Alice/config.ini"));
    EXPECT_EQ(ReadSetting(f.app, "General", "DictionaryFile", "cet-4.wsl"), "cet-4.wsl");
    // The same missing key reads differently at two sites until it is written.
    EXPECT_EQ(ReadSetting(f.app, "TipOnDaySetting", "ShowOnStart", "0"), "0");
    EXPECT_EQ(ReadSetting(f.app, "TipOnDaySetting", "ShowOnStart", "1"), "1");
    EXPECT_FALSE(f.folder.Exists("users/Alice/config.ini")); // reading creates nothing
}

TEST(Settings, TheCatalogueReadsItsAgreedDefaultAndWritesWhereTheTextualKeyReads) {
    Fixture f;
    EXPECT_EQ(ReadSetting(f.app, setting::DictionaryFile), "cet-4.wsl");
    EXPECT_EQ(ReadSetting(f.app, setting::WordFontName), QString::fromUtf8("WenQuanYi Micro Hei"));
    EXPECT_EQ(ReadSetting(f.app, setting::BackColor), "&H80000001&");
    EXPECT_EQ(ReadSetting(f.app, setting::SaveLoad, 2), "1");
    EXPECT_EQ(ReadSetting(f.app, setting::HotKey, 7), "0");
    // A key whose default is computed at the read takes the reader's own.
    EXPECT_EQ(ReadSetting(f.app, setting::LastPlanDate, "20261213"), "20261213");

    WriteSetting(f.app, setting::SaveLoad, 2, "120");
    WriteSetting(f.app, setting::TestShowWord, "0");
    EXPECT_EQ(ReadSetting(f.app, "RememberSetting", "SaveLoad2", "1"), "120");
    EXPECT_EQ(ReadSetting(f.app, "MustRememberSetting", "ShowWord", "1"), "0");
    EXPECT_EQ(ReadSetting(f.app, "RememberSetting", "ShowWord", "1"), "1"); // another section
}

TEST(Settings, EmptyFileArgumentNamesTheUserSettingsFile) {
    Fixture f;
    QString file;
    ReadSetting(f.app, "General", "Group", "1", file);
    EXPECT_EQ(file, f.folder.File("users/Alice/config.ini"));

    QString other;
    WriteSetting(f.app, "General", "Group", "5", other);
    EXPECT_EQ(other, f.folder.File("users/Alice/config.ini"));
    EXPECT_EQ(f.folder.Read("users/Alice/config.ini"), QByteArray("[General]\r\nGroup=5\r\n"));

    // An explicit file is used as given.
    QString skin = f.folder.File("Skins/X/config.ini");
    f.folder.Write("Skins/X/config.ini", "[Window]\r\nBackColor=255\r\n");
    EXPECT_EQ(ReadSetting(f.app, "Window", "BackColor", "0", skin), "255");
}

TEST(Settings, ReadsBackWhatWasWrittenWithoutCaching) {
    Fixture f;
    WriteSetting(f.app, "General", "SkinFolder", QString::fromUtf8("蓝色\\"));
    EXPECT_EQ(ReadSetting(f.app, "General", "SkinFolder", "WindowsXP\\"),
              QString::fromUtf8("蓝色\\"));
    // Another program edits the file: the next read sees it.
    f.folder.Write("users/Alice/config.ini", Gb("[General]\r\nSkinFolder=绿色  \r\nEmpty=\r\n"));
    EXPECT_EQ(ReadSetting(f.app, "General", "SkinFolder", ""), QString::fromUtf8("绿色"));
    // Present with an empty value: the caller's default, not an empty text.
    EXPECT_EQ(ReadSetting(f.app, "General", "Empty", "dflt"), "dflt");
}

TEST(Settings, ValuesOver255BytesReadBackShortened) {
    Fixture f;
    const QString chinese(130, QChar(0x6C49)); // 汉, 260 bytes
    WriteSetting(f.app, "General", "Long", chinese);
    EXPECT_EQ(ReadSetting(f.app, "General", "Long", ""), chinese.left(127));
    WriteSetting(f.app, "General", "Long", QString(300, u'x'));
    EXPECT_EQ(ReadSetting(f.app, "General", "Long", "").size(), 255);
}

TEST(Settings, FindsTheUserFolderWhateverItsCase) {
    TempProgramFolder folder;
    AppState app(folder.Path());
    folder.Write("users/BOB/Config.ini", "[General]\r\nGroup=9\r\n");
    app.currentUser = "bob";
    EXPECT_EQ(ReadSetting(app, "General", "Group", "1"), "9");
    WriteSetting(app, "General", "Group", "10");
    EXPECT_EQ(folder.Read("users/BOB/Config.ini"), QByteArray("[General]\r\nGroup=10\r\n"));
    EXPECT_FALSE(folder.Exists("users/bob"));
}

// The value could not be written: it stays in force in memory (and the user is told, see
// savelog_test), and no folder is made for it.
TEST(Settings, WritesToAMissingUserFolderWaitInMemory) {
    TempProgramFolder folder;
    AppState app(folder.Path());
    app.currentUser = "nobody";
    WriteSetting(app, "General", "Group", "2");
    EXPECT_FALSE(folder.Exists("users/nobody/config.ini"));
    EXPECT_EQ(ReadSetting(app, "General", "Group", "1"), "2");
}

TEST(Settings, ProgramMessagesSetDialogShowingWhileOpen) {
    struct Recorder : MessagePresenter {
        AppState* app = nullptr;
        bool showingDuring = false;
        QString text, title;
        MessageIcon icon = MessageIcon::Question;
        void ShowMessage(const QString& t, const QString& ti, MessageIcon i) override {
            showingDuring = app->dialogShowing;
            text = t;
            title = ti;
            icon = i;
        }
    } recorder;
    Fixture f;
    recorder.app = &f.app;
    f.app.SetMessagePresenter(&recorder);
    for (bool before : {false, true}) {
        f.app.dialogShowing = before;
        ShowProgramMessage(f.app, "t", "信息", MessageIcon::Information);
        EXPECT_TRUE(recorder.showingDuring);
        EXPECT_EQ(f.app.dialogShowing, before); // restored, not cleared
    }
}

// The typed reads over what a file can hold: each type converts the stored text (or the key's
// default when the key is missing or empty) the one way the program reads it.
TEST(Settings, TypedReadsConvertTheStoredTextOrTheDefault) {
    struct Case {
        const char* stored; // nullptr: the key is missing
        bool on;
        double number;
        std::optional<qint32> whole;
        std::optional<quint32> colour;
    };
    const Case cases[] = {
        {nullptr, true, 72, 72, 72},
        {"", true, 72, 72, 72},
        {"0", false, 0, 0, 0},
        {"2.5", true, 2.5, 2, 2},
        {"3.5", true, 3.5, 4, 3},
        {"3 apples", true, 3, std::nullopt, 3},
        {"apples", false, 0, std::nullopt, 0},
        {"&HFF", true, 255, 255, 255},
        {"&H80000001&", true, 2147483649.0, std::nullopt, 0x80000001u},
        {"-1", true, -1, -1, 0xffffffffu},
        {"1e300", true, 1e300, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        Fixture f;
        if (c.stored)
            WriteSetting(f.app, setting::WordFontSize, QString::fromLatin1(c.stored));
        EXPECT_EQ(ReadSwitch(f.app, setting::WordFontSize), c.on);
        EXPECT_EQ(ReadNumber(f.app, setting::WordFontSize), c.number);
        EXPECT_EQ(ReadWholeNumber(f.app, setting::WordFontSize), c.whole);
        EXPECT_EQ(ReadColour(f.app, setting::WordFontSize), c.colour);
    }
}

// A batch writes its changes, in order, into the user's file in one rewrite, exactly as the
// writes one by one would; an empty batch writes nothing, not even an empty file.
TEST(Settings, ABatchWritesEveryChangeInOneRewrite) {
    Fixture f;
    SettingsBatch(f.app).Write();
    EXPECT_FALSE(f.folder.Exists("users/Alice/config.ini"));

    Fixture single;
    WriteSwitch(single.app, setting::ShowWord, false);
    WriteWholeNumber(single.app, setting::WinLeft, -1500);
    WriteNumber(single.app, setting::WordFontSize, 10.5);
    WriteText(single.app, setting::WordFontName, QString::fromUtf8("黑体"));
    WriteText(single.app, setting::HotKey, 3, "1090");
    WriteSwitch(single.app, setting::ShowWord, true);

    lexarion::testing::RewriteCounter rewrites(UserSettingsFile(f.app));
    SettingsBatch batch(f.app);
    batch.Switch(setting::ShowWord, false)
        .WholeNumber(setting::WinLeft, -1500)
        .Number(setting::WordFontSize, 10.5)
        .Text(setting::WordFontName, QString::fromUtf8("黑体"))
        .Text(setting::HotKey, 3, "1090")
        .Switch(setting::ShowWord, true);
    EXPECT_FALSE(f.folder.Exists("users/Alice/config.ini")); // nothing before Write()
    EXPECT_TRUE(batch.Write());
    EXPECT_TRUE(batch.IsEmpty());
    EXPECT_EQ(rewrites.Take(), 1);
    EXPECT_EQ(f.folder.Read("users/Alice/config.ini"),
              single.folder.Read("users/Alice/config.ini"));
    EXPECT_EQ(ReadWholeNumber(f.app, setting::WinLeft), -1500);
    EXPECT_EQ(ReadText(f.app, setting::HotKey, 3), "1090");
}
