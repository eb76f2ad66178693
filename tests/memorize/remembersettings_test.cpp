// The word window's display settings without the dialog: what the dialog shows for a fresh user
// and for a hand-edited file, and its Apply's writes over the user's real settings file (only
// what changed, in one rewrite).

#include "core/settings.h"
#include "memorize/remembersettings.h"
#include "support/rewritecounter.h"
#include "support/userfixture.h"

#include <gtest/gtest.h>

using namespace lexarion;
using lexarion::testing::RewriteCounter;
using lexarion::testing::SettingsFileOf;
using lexarion::testing::UserFixture;

namespace {

class RememberSettingsTest : public ::testing::Test {
protected:
    // Alice's settings of this computer, where the display settings are kept.
    static QString Own() { return SettingsFileOf(u"Alice"_qs, setting::Direction); }
    QString Settings() const { return fixture.folder.File(Own()); }
    QByteArray SettingsBytes() const { return fixture.folder.Read(Own()); }
    QString Stored(const char* key) {
        return ReadSetting(app, "RememberSetting", key, QStringLiteral("(missing)"));
    }

    UserFixture fixture;
    AppState& app = fixture.app;
};

} // namespace

TEST_F(RememberSettingsTest, AFreshUserSeesTheDefaultsAndApplyingThemWritesNothing) {
    const RememberSettings shown = ReadRememberSettings(app);
    EXPECT_EQ(shown.direction, 0);
    EXPECT_EQ(shown.wordFont.points, 72);
    EXPECT_EQ(shown.explanationFont.points, 36);
    for (const std::optional<KeyCombination>& key : shown.hotKeys)
        EXPECT_EQ(key, std::nullopt);
    SaveRememberSettings(app, shown, false);
    EXPECT_TRUE(SettingsBytes().isEmpty());
}

// Values a hand-edited file holds, as the dialog shows them: as the whole program reads them.
TEST_F(RememberSettingsTest, AHandEditedFileIsShownAsTheDialogReadsIt) {
    fixture.folder.Write("users/Alice/config.ini",
                         "[RememberSetting]\r\nDirection=2\r\nAutoPlay=yes\r\nShowWord=2\r\n"
                         "WordInterval=7.5\r\nBackPictureStyle=5\r\nBackPicture=0.4\r\n"
                         "WordFontSize=0\r\nWordFontBold=1\r\nExplanationFontSize=10.5\r\n"
                         "WordForeColor=255\r\nHotKey0=624\r\nHotKey3=x\r\nHotKey11=1089\r\n");
    const RememberSettings shown = ReadRememberSettings(app);
    EXPECT_EQ(shown.direction, 2);
    EXPECT_FALSE(shown.autoPlay); // not a number: 0
    EXPECT_TRUE(shown.showWord);
    EXPECT_EQ(shown.wordInterval, 8);
    EXPECT_EQ(shown.backPictureStyle, 0); // no style: the default one, as the window draws it
    EXPECT_TRUE(shown.backPicture);       // not 0, as every switch
    EXPECT_EQ(shown.wordFont.points, 72); // no size stands for the default
    EXPECT_TRUE(shown.wordFont.bold);
    EXPECT_EQ(shown.explanationFont.points, 10.5);
    EXPECT_EQ(shown.wordColor, 255);
    EXPECT_EQ(shown.hotKeys[0], (KeyCombination{112, 2}));
    EXPECT_EQ(shown.hotKeys[3], std::nullopt);
    EXPECT_EQ(shown.hotKeys[11], (KeyCombination{65, 4}));
}

TEST_F(RememberSettingsTest, ApplyWritesWhatChangedInOneRewrite) {
    fixture.folder.Write("users/Alice/config.ini", "[RememberSetting]\r\nWordInterval=3\r\n");
    RememberSettings chosen = ReadRememberSettings(app);
    chosen.direction = 1;
    chosen.wordInterval = 45;
    chosen.wordFont.face = QStringLiteral("DejaVu Serif");
    chosen.wordFont.points = 48;
    chosen.explanationFont.points = 10.5;
    chosen.backColor = 65280;
    chosen.backPicture = true;
    chosen.backPicturePath = QStringLiteral("/pictures/sea.png");
    chosen.backPictureStyle = 2;
    chosen.hotKeys[0] = KeyCombination{'A', 4};
    chosen.hotKeys[1] = KeyCombination{};
    chosen.fullScreen = true; // as a fresh user has it: not written
    RewriteCounter rewrites(Settings());
    SaveRememberSettings(app, chosen, false);
    EXPECT_EQ(rewrites.Take(), 1);
    EXPECT_EQ(Stored("Direction"), u"1");
    EXPECT_EQ(Stored("WordInterval"), u"45");
    EXPECT_EQ(Stored("WordFontName"), u"DejaVu Serif");
    EXPECT_EQ(Stored("WordFontSize"), u"48");
    EXPECT_EQ(Stored("ExplanationFontSize"), u"10.5");
    EXPECT_EQ(Stored("BackColor"), u"65280");
    EXPECT_EQ(Stored("BackPicture"), u"1");
    EXPECT_EQ(Stored("BackPicturePath"), u"/pictures/sea.png");
    EXPECT_EQ(Stored("HotKey0"), u"1089");
    // A picture that was not drawn leaves its style as it was; an empty slot stores 0 only
    // where something else was stored before.
    EXPECT_EQ(Stored("BackPictureStyle"), u"(missing)");
    EXPECT_EQ(Stored("HotKey1"), u"(missing)");
    EXPECT_EQ(Stored("FullScreen"), u"(missing)");
    EXPECT_EQ(Stored("AutoPlay"), u"(missing)");
    EXPECT_EQ(ReadRememberSettings(app).wordFont.face, u"DejaVu Serif");

    SaveRememberSettings(app, chosen, true);
    EXPECT_EQ(Stored("BackPictureStyle"), u"2");
    // The display mode is written with the rest; the open word window switches as it reads it.
    chosen.fullScreen = false;
    SaveRememberSettings(app, chosen, true);
    EXPECT_EQ(Stored("FullScreen"), u"0");
    // Nothing changed since: no rewrite.
    rewrites.Take();
    SaveRememberSettings(app, ReadRememberSettings(app), true);
    EXPECT_EQ(rewrites.Take(), 0);
}
