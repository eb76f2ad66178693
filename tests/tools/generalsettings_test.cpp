/*
 * These tests cover the general-settings helpers: listing skins and word lists from the program
 * folder, their descriptions and preview fallbacks, the group count, and how saving compares the
 * settings as shown with the settings as chosen. Each test builds a fresh Fixture over its own
 * program folder. SaveGeneralSettings takes the shown settings, the edited copy, a question
 * callback and an optional speech object; in these tests it returns whether another list was
 * loaded. Results are read back through ReadGeneralSettings or as raw settings-file bytes.
 */
#include "core/appstate.h"
#include "memorize/studyplan.h"
#include "support/recordingspeech.h"
#include "support/userfixture.h"
#include "tools/generalsettings.h"
#include "wordlist/wordlist.h"

#include <gtest/gtest.h>

using namespace lexarion;
using lexarion::testing::Gb;

namespace {

// The fixture adds two things: the path of the per-computer settings file for the test user, and a
// reader of that file's bytes.
struct Fixture : lexarion::testing::UserFixture {
    // Alice's settings of this computer, where the general settings are kept.
    static QString Own() { return lexarion::testing::SettingsFileOf(u"Alice"_qs, setting::Group); }
    QByteArray Settings() const { return folder.Read(Own()); }
};

// Builds count CRLF-ended lines of the form wordN#explanation, with the explanation GB-encoded;
// Words(2) gives word0 and word1. The 700-word list written with it lets the test check that the
// loaded list counts 700.
QByteArray Words(int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "word" + QByteArray::number(i) + "#" + Gb("词") + "\r\n";
    return bytes;
}

} // namespace

// Only subfolders of Skins count as skins, so readme.txt is skipped, and only .wsl files count as
// lists, so All_cn.idx is skipped. Both lists are sorted by name, and MyDict.wsl comes last even
// though Dicts holds no such file.
TEST(GeneralSettingsLists, SkinsAndWordListsByNameWithTheNewWordBookLast) {
    Fixture f;
    f.folder.MakeFolder("Skins/WindowsXP");
    f.folder.MakeFolder("Skins/Jade");
    f.folder.Write("Skins/readme.txt", "not a skin");
    f.folder.Write("Dicts/toefl.wsl", "");
    f.folder.Write("Dicts/cet-4.wsl", "");
    f.folder.Write("Dicts/All_cn.idx", "");
    EXPECT_EQ(SkinNames(f.app), (QStringList{"Jade", "WindowsXP"}));
    EXPECT_EQ(WordListNames(f.app), (QStringList{"cet-4.wsl", "toefl.wsl", "MyDict.wsl"}));
}

TEST(GeneralSettingsLists, DescriptionsAndPreviewWithTheirFallbacks) {
    Fixture f;
    f.folder.Write("Skins/Jade/config.ini", "[General]\r\nDescription=" + Gb("玉石") + "\r\n");
    f.folder.Write("Skins/Jade/PreView.bmp", "BM");
    f.folder.MakeFolder("Skins/Bare");
    EXPECT_EQ(SkinDescription(f.app, "Jade"), u"玉石"_qs);
    EXPECT_EQ(SkinDescription(f.app, "Bare"), NoSkinDescription.toString());
    EXPECT_FALSE(SkinPreviewPath(f.app, "Jade").isEmpty());
    EXPECT_TRUE(SkinPreviewPath(f.app, "Bare").isEmpty());

    f.folder.Write("Dicts/a.wsl", ";" + Gb("四级词汇") + "\r\nword#词\r\n");
    f.folder.Write("Dicts/b.wsl", ";\r\nword#词\r\n");
    f.folder.Write("Dicts/c.wsl", "word#词\r\n");
    f.folder.Write("Dicts/d.wsl", "");
    const struct {
        const char* name;
        QString expected;
    } cases[] = {
        {"a.wsl", u"四级词汇"_qs},
        {"b.wsl", QString()},
        {"c.wsl", NoWordListDescription.toString()},
        {"d.wsl", NoWordListDescription.toString()},
        {"missing.wsl", NoWordListDescription.toString()},
        {"mydict.WSL", MyDictDescription.toString()},
        {"All.wsl", AllWordsDescription.toString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WordListDescription(f.app, c.name), c.expected) << c.name;
}

// The count rounds up: 120 words in groups of 50 make 3 groups, while 100 make exactly 2. Zero
// words or a group size of zero give 0.
TEST(GeneralSettingsGroups, GroupCountRoundsUp) {
    EXPECT_EQ(GroupCount(120, 50), 3);
    EXPECT_EQ(GroupCount(100, 50), 2);
    EXPECT_EQ(GroupCount(1, 1), 1);
    EXPECT_EQ(GroupCount(0, 1), 0);
    EXPECT_EQ(GroupCount(10, 0), 0);
}

// The stored CET-4.wsl and the chosen cet-4.wsl count as the same list. So the question is never
// asked and the call returns false, yet the new group and group size are still written.
TEST(GeneralSettingsSave, TheSameListWritesTheSlidersWithoutAsking) {
    Fixture f;
    f.folder.Write("users/Alice/config.ini", "[General]\r\nDictionaryFile=CET-4.wsl\r\n");
    const GeneralSettings shown = ReadGeneralSettings(f.app);
    GeneralSettings chosen = shown;
    chosen.dictionaryFile = "cet-4.wsl";
    chosen.group = 3;
    chosen.groupSize = 40;
    bool asked = false;
    EXPECT_FALSE(SaveGeneralSettings(
        f.app, shown, chosen, [&] { return asked = true; }, nullptr));
    EXPECT_FALSE(asked);
    const GeneralSettings stored = ReadGeneralSettings(f.app);
    EXPECT_EQ(stored.group, 3);
    EXPECT_EQ(stored.groupSize, 40);
}

// Four runs cover every pairing of the answer with a changed size. On yes the 700 words are loaded
// and the group starts again at 1; on no the old list stays and the chosen group 2 is kept. The
// speech stub only records a Stop.
TEST(GeneralSettingsSave, AnotherListIsLoadedOnlyOnYesAndKeepsTheGroupSize) {
    for (const bool yes : {false, true}) {
        for (const bool sizeChanged : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "yes " << yes << ", size changed " << sizeChanged);
            Fixture f;
            f.folder.Write("users/Alice/config.ini",
                           "[General]\r\nDictionaryFile=cet-4.wsl\r\nGroupSize=30\r\n"
                           "Group=4\r\n");
            f.folder.Write("Dicts/toefl.wsl", Words(700));
            const GeneralSettings shown = ReadGeneralSettings(f.app);
            GeneralSettings chosen = shown;
            chosen.dictionaryFile = "toefl.wsl";
            chosen.group = 2;
            chosen.groupSize = sizeChanged ? 40 : 30;
            chosen.speakSpeed = 200;
            chosen.speakMode = 2;
            chosen.showAsGroup = true;
            chosen.lastPlanGroup = 4;
            chosen.runPlan = true;
            lexarion::testing::RecordingSpeech speech;
            speech.speaking = true;
            EXPECT_EQ(SaveGeneralSettings(
                          f.app, shown, chosen, [yes] { return yes; }, &speech),
                      yes);
            const GeneralSettings stored = ReadGeneralSettings(f.app);
            EXPECT_EQ(stored.dictionaryFile, yes ? "toefl.wsl" : "cet-4.wsl");
            EXPECT_EQ(stored.group, yes ? 1 : 2);
            // Never reset to groups of one word: the user's size stays.
            EXPECT_EQ(stored.groupSize, sizeChanged ? 40 : 30);
            EXPECT_EQ(f.app.wordList.Count(), yes ? 700 : 0);
            EXPECT_EQ(stored.speakSpeed, 200);
            EXPECT_EQ(stored.speakMode, 2);
            EXPECT_TRUE(stored.showAsGroup);
            EXPECT_EQ(stored.lastPlanGroup, 4);
            EXPECT_TRUE(stored.runPlan);
            // Stopped; its voice and speed it takes from the file (the owner window listens).
            EXPECT_EQ(speech.calls, QStringList{"Stop"});
        }
    }
}

// With nothing changed, no settings file is created. After one change, only the changed key goes
// into the per-computer file, and the users folder's config.ini is never written.
TEST(GeneralSettingsSave, OnlyWhatTheUserChangedIsWritten) {
    Fixture f;
    // A new user: no settings file. OK with nothing changed writes nothing.
    const GeneralSettings shown = ReadGeneralSettings(f.app);
    EXPECT_FALSE(shown.showAsGroup);
    EXPECT_EQ(shown.groupSize, 50);
    EXPECT_FALSE(SaveGeneralSettings(
        f.app, shown, shown, [] { return true; }, nullptr));
    EXPECT_FALSE(f.folder.Exists("users/Alice/config.ini"));
    EXPECT_FALSE(f.folder.Exists(Fixture::Own()));

    GeneralSettings chosen = shown;
    chosen.showAsGroup = true;
    SaveGeneralSettings(
        f.app, shown, chosen, [] { return true; }, nullptr);
    EXPECT_EQ(f.Settings(), "[General]\r\nShowAsGroup=1\r\n");
    EXPECT_FALSE(f.folder.Exists("users/Alice/config.ini"));
}
