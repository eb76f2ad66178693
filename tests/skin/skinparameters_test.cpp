/*
 * Tests for reading skin parameters and converting twips. They cover clamping of colour numbers,
 * finding the active skin folder from the user's settings, defaults when no parameter file exists,
 * how one text reads as each kind of value, values taken from a real file, re-parsing when the
 * file changes, and twip-to-pixel rounding. Tests that touch files build their own Fixture, a
 * temporary program folder with a current user. Its Skin helper writes a parameter file and
 * returns the folder path the readers take.
 */
#include "core/appstate.h"
#include "core/settingsstore.h"
#include "skin/skinparameters.h"
#include "skin/twips.h"
#include "support/tempprogramfolder.h"

#include <QFile>
#include <QThread>
#include <cmath>
#include <gtest/gtest.h>

using namespace lexarion;
using lexarion::testing::Gb;
using lexarion::testing::TempProgramFolder;

namespace {

// A throwaway program folder with an AppState pointed at it, the user set, and that user's folder
// created.
struct Fixture {
    TempProgramFolder folder;
    // Members are initialised in declaration order, so the folder already exists when its path is
    // handed to the AppState.
    AppState app{folder.Path()};
    Fixture() {
        app.currentUser = "Alice";
        folder.MakeFolder("users/Alice");
    }
    // Writes the config bytes unchanged, so each test picks its own line ends and text encoding.
    // It returns the folder through SkinFolderPath, the same path the readers are given.
    QString Skin(const QByteArray& config, const QString& name = "Test") {
        folder.Write("Skins/" + name + "/config.ini", config);
        return SkinFolderPath(app, name);
    }
};

} // namespace

// Negative numbers and NaN become 0, and anything above 16777215 (0xFFFFFF) becomes 16777215.
TEST(SkinParameters, ClampColor) {
    EXPECT_EQ(ClampColor(-5), 0);
    EXPECT_EQ(ClampColor(0), 0);
    EXPECT_EQ(ClampColor(255), 255);
    EXPECT_EQ(ClampColor(16777215), 16777215);
    EXPECT_EQ(ClampColor(99999999), 16777215);
    EXPECT_EQ(ClampColor(std::nan("")), 0);
}

// With no settings the name is WindowsXP, and the folder path ends in a slash.
TEST(SkinParameters, FolderPathOfTheActiveSkin) {
    Fixture f;
    // Nothing stored: the default skin.
    EXPECT_EQ(ActiveSkinName(f.app), "WindowsXP");
    EXPECT_EQ(ActiveSkinFolderPath(f.app), f.folder.Path() + "/Skins/WindowsXP/");

    // The folder need not exist: the stored name is used as written.
    f.folder.Write("users/Alice/config.ini", "[General]\r\nSkinFolder=Jade\r\n");
    EXPECT_EQ(ActiveSkinFolderPath(f.app), f.folder.Path() + "/Skins/Jade/");

    // An existing folder is found whatever the case the settings file spells it in.
    f.folder.MakeFolder("Skins/Jade");
    // The trailing backslash is dropped, and the existing folder's own spelling "Jade" is
    // returned.
    f.folder.Write("users/Alice/config.ini", "[General]\r\nSkinFolder=JADE\\\r\n");
    EXPECT_EQ(ActiveSkinFolderPath(f.app), f.folder.Path() + "/Skins/Jade/");
}

// The key table holds SkinKeyCount entries. With no parameter file, every colour key reads the
// reader default listed for it in that table.
TEST(SkinParameters, EveryKeyReadsItsDefaultWithoutAParameterFile) {
    Fixture f;
    const QString folder = SkinFolderPath(f.app, "Missing");
    EXPECT_EQ(AllSkinKeys().size(), std::size_t(SkinKeyCount));
    for (const SkinKeyInfo& info : AllSkinKeys()) {
        if (info.kind == SkinValueKind::Color) {
            EXPECT_EQ(ReadSkinColor(folder, info.id), info.readerDefault.toInt())
                << info.section.toString().toStdString() << "/"
                << info.key.toString().toStdString();
        }
    }
    EXPECT_EQ(ReadSkinColor(folder, SkinKey::WindowBackColor), 14215404);
    EXPECT_EQ(ReadSkinColor(folder, SkinKey::TextBoxFocusBackColor), 16770760);
    EXPECT_EQ(ReadSkinColor(folder, SkinKey::ListBoxFocusBorderColor), 255);
    EXPECT_EQ(ReadSkinColor(folder, SkinKey::TabPageFocusForeColor), 16711680);
    EXPECT_EQ(ReadSkinFontSize(folder, SkinKey::WindowTitleFontSize), 14.0);
    EXPECT_TRUE(ReadSkinFlag(folder, SkinKey::WindowTitleFontBold));
    EXPECT_TRUE(ReadSkinFlag(folder, SkinKey::WindowTitleFontItalic));
    EXPECT_EQ(ReadSkinCode(folder, SkinKey::WindowTitleAlignment), 0);
    EXPECT_EQ(ReadSkinRounding(folder, SkinKey::WindowRoundRng), 16);
    // The third argument is what ReadSkinText returns when the value is missing.
    EXPECT_EQ(ReadSkinText(folder, SkinKey::WindowTitleFontName, "Frame Font"), "Frame Font");
    EXPECT_EQ(ReadSkinText(folder, SkinKey::GeneralDescription, "无相关描述"), "无相关描述");
}

// One text and what each reader should make of it; nullopt means that reader rejects the text.
struct ValueCase {
    const char* text;
    qint32 color;
    std::optional<int> code;
    std::optional<int> rounding;
    std::optional<double> fontSize;
    bool flag;
};

// Lets gtest name a failing case by its text.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class SkinValueText : public ::testing::TestWithParam<ValueCase> {};

TEST_P(SkinValueText, ReadsAsEachKind) {
    const ValueCase& c = GetParam();
    EXPECT_EQ(SkinColorFromText(QString::fromUtf8(c.text)), c.color);
    EXPECT_EQ(SkinCodeFromText(QString::fromUtf8(c.text)), c.code);
    EXPECT_EQ(SkinRoundingFromText(QString::fromUtf8(c.text)), c.rounding);
    EXPECT_EQ(SkinFontSizeFromText(QString::fromUtf8(c.text)), c.fontSize);
    EXPECT_EQ(SkinFlagFromText(QString::fromUtf8(c.text)), c.flag);
}

// Worked readings: "-5" clamps to colour 0, is rejected as a code and a font size, and gives
// rounding 5. "2.5" gives 2 and "3.5" gives 4 for the integer kinds. "256" is rejected as a code
// but accepted as a rounding and a font size. "32768" is rejected as a rounding and a font size.
// "0" gives flag false, while "false" gives flag true. " 1 2 " reads as 12.
INSTANTIATE_TEST_SUITE_P(
    Table, SkinValueText,
    ::testing::Values(
        //         text         colour    code          rounding      font size        flag
        ValueCase{"&HFF", 255, 255, 255, 255.0, true},
        ValueCase{"-5", 0, std::nullopt, 5, std::nullopt, true},
        ValueCase{"-8", 0, std::nullopt, 8, std::nullopt, true},
        ValueCase{"99999999", 16777215, std::nullopt, std::nullopt, std::nullopt, true},
        ValueCase{"2.5", 2, 2, 2, 2.5, true}, ValueCase{"3.5", 4, 4, 4, 3.5, true},
        ValueCase{"10.5", 10, 10, 10, 10.5, true},
        ValueCase{"256", 256, std::nullopt, 256, 256.0, true},
        ValueCase{"32768", 32768, std::nullopt, std::nullopt, std::nullopt, true},
        ValueCase{"0", 0, 0, 0, std::nullopt, false},
        ValueCase{"false", 0, 0, 0, std::nullopt, true},
        ValueCase{" 1 2 ", 12, 12, 12, 12.0, true}));

// Section and key names match whatever their letter case. The font name is written in GB encoding
// with trailing spaces and reads back as Unicode without them. The 300-character description comes
// back cut to 255.
TEST(SkinParameters, ValuesOfAParameterFile) {
    Fixture f;
    QByteArray longDescription(300, 'x');
    const QString folder = f.Skin("[general]\r\nDescription=" + longDescription +
                                  "\r\n[WINDOW]\r\nbackcolor=&HFF\r\nForeColor=\r\n"
                                  "TitleFontBold=0\r\nTitleFontItalic=false\r\n"
                                  "TitleFontName=" +
                                  Gb("楷体") + "  \r\nTitleAlignment=2.5\r\nRoundRng=-8\r\n");
    EXPECT_EQ(ReadSkinColor(folder, SkinKey::WindowBackColor), 255);
    // An empty value counts as missing.
    EXPECT_EQ(ReadSkinColor(folder, SkinKey::WindowForeColor), 0);
    EXPECT_FALSE(ReadSkinFlag(folder, SkinKey::WindowTitleFontBold));
    EXPECT_TRUE(ReadSkinFlag(folder, SkinKey::WindowTitleFontItalic));
    EXPECT_EQ(ReadSkinText(folder, SkinKey::WindowTitleFontName), "楷体");
    EXPECT_EQ(ReadSkinCode(folder, SkinKey::WindowTitleAlignment), 2);
    EXPECT_EQ(ReadSkinRounding(folder, SkinKey::WindowRoundRng), 8);
    EXPECT_EQ(ReadSkinText(folder, SkinKey::GeneralDescription).size(), 255);
}

// An empty value falls back to the key's default, 14215404, rather than reading as 0.
TEST(SkinParameters, EmptyBackColorGivesTheDefaultNotBlack) {
    Fixture f;
    const QString folder = f.Skin("[Window]\r\nBackColor=\r\n");
    EXPECT_EQ(ReadSkinColor(folder, SkinKey::WindowBackColor), 14215404);
}

// Applying a skin reads dozens of values: the parameter file is parsed once for all of them, and
// again only when it changed on disk (a skin edited in the skin editor while the program runs).
TEST(SkinParameters, TheParameterFileIsParsedOnceAndAgainWhenItChanged) {
    Fixture f;
    const QString folder = f.Skin("[Window]\r\nBackColor=255\r\nRoundRng=4\r\n"
                                  "[ListBox]\r\nBackColor=65280\r\n");
    QThread::msleep(2100); // long enough for the file to be taken as settled
    // The count is taken after the wait, so only parses caused by the reads below are counted.
    const qint64 parses = NamedFileParses();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ReadSkinColor(folder, SkinKey::WindowBackColor), 255);
        EXPECT_EQ(ReadSkinRounding(folder, SkinKey::WindowRoundRng), 4);
        EXPECT_EQ(ReadSkinColor(folder, SkinKey::ListBoxBackColor), 65280);
        // A key absent from the file reads its default without another parse.
        EXPECT_EQ(ReadSkinColor(folder, SkinKey::TextBoxBackColor), 14737632);
    }
    // Forty reads across three keys cost a single parse.
    EXPECT_EQ(NamedFileParses(), parses + 1);

    // Edited in place, the same size: the new value is read at once.
    QFile file(SkinParameterFile(folder));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Overwrites "255" with "128" at the same offset, so the file keeps its size and the change
    // must still be seen.
    ASSERT_TRUE(file.seek(QByteArray("[Window]\r\nBackColor=").size()));
    ASSERT_EQ(file.write("128"), 3);
    file.close();
    EXPECT_EQ(ReadSkinColor(folder, SkinKey::WindowBackColor), 128);
    // Replaced (as a save does), then removed.
    f.Skin("[Window]\r\nBackColor=7\r\n");
    EXPECT_EQ(ReadSkinColor(folder, SkinKey::WindowBackColor), 7);
    EXPECT_EQ(ReadSkinRounding(folder, SkinKey::WindowRoundRng), 16);
    ASSERT_TRUE(QFile::remove(SkinParameterFile(folder)));
    // Once the file is removed, the default returns rather than the last cached value.
    EXPECT_EQ(ReadSkinColor(folder, SkinKey::WindowBackColor), 14215404);
}

// 100 / 15 = 6.67 rounds to 7, and 50 / 15 = 3.33 rounds to 3. In the rectangle, 240 / 15 = 16 for
// both sides.
TEST(Twips, FifteenTwipsAPixel) {
    EXPECT_EQ(TwipsPerPixel, 15);
    EXPECT_EQ(PixelsToTwips(21), 315);
    EXPECT_EQ(TwipsToPixels(315), 21);
    EXPECT_EQ(TwipsToPixels(100), 7);  // 6.67
    EXPECT_EQ(TwipsToPixels(50), 3);   // 3.33
    EXPECT_EQ(TwipsToPixels(22.5), 2); // halves to even
    EXPECT_EQ(TwipsToPixels(100, 50, 240, 240), QRect(7, 3, 16, 16));
}
