// The progress slots over a real program folder: saving stores the list's name and the
// position, loading loads the list and restores the position and its group; the position kept
// at the window's closing loads the same way.

#include "core/appstate.h"
#include "core/settings.h"
#include "memorize/progressslots.h"
#include "support/userfixture.h"
#include "wordlist/mydict.h"
#include "wordlist/shippedlists.h"
#include "wordlist/wordentry.h"
#include "wordlist/wordlist.h"

#include <gtest/gtest.h>

using namespace lexarion;
using lexarion::testing::Gb;
using lexarion::testing::UserFixture;

namespace {

class ProgressSlotsTest : public ::testing::Test {
protected:
    ProgressSlotsTest() {
        // In alphabetical order, as the shipped lists were before they were written most
        // frequent first.
        QByteArray words;
        for (int i = 1; i <= 130; ++i)
            words += QByteArray("w") + QByteArray::number(i).rightJustified(3, '0') + "#x\r\n";
        fixture.folder.Write("Dicts/cet-4.wsl", words);
        fixture.folder.Write("Dicts/toefl.wsl", Gb("alpha#甲\r\nbeta#乙\r\ngamma#丙\r\n"));
    }
    QString Get(const char* section, const char* key) {
        return ReadSetting(app, section, key, "(missing)");
    }

    UserFixture fixture;
    AppState& app = fixture.app;
};

TEST_F(ProgressSlotsTest, AFreshSlotReadsTheDefaultList) {
    for (int n = 0; n < ProgressSlotCount; ++n)
        EXPECT_EQ(ProgressSlotCaption(app, n), QStringLiteral("进度 &%1: 四级词汇[1]").arg(n));
}

TEST_F(ProgressSlotsTest, SavingStoresListAndPositionAndGivesTheCaption) {
    app.currentWordIndex = 120;
    EXPECT_EQ(SaveProgressSlot(app, 1), u"进度 &1: 四级词汇[120]");
    EXPECT_EQ(Get("RememberSetting", "SaveLoad1"), u"120");
    EXPECT_EQ(Get("RememberSetting", "SaveDictionaryFile1"), u"cet-4.wsl");
    EXPECT_EQ(ProgressSlotCaption(app, 1), u"进度 &1: 四级词汇[120]");
    EXPECT_EQ(ProgressSlotCaption(app, 0), u"进度 &0: 四级词汇[1]");
}

struct LoadCase {
    const char* file;
    const char* position;
    const char* groupSize;
    qint32 count;
    qint32 expectedIndex;
    const char* expectedGroup;
};

class LoadSlotTest : public ProgressSlotsTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadSlotTest, LoadsTheListAndTheGroupOfThePosition) {
    const LoadCase& c = GetParam();
    WriteSetting(app, "RememberSetting", "SaveDictionaryFile2", c.file);
    WriteSetting(app, "RememberSetting", "SaveLoad2", c.position);
    WriteSetting(app, "General", "GroupSize", c.groupSize);
    LoadProgressSlot(app, 2);
    EXPECT_EQ(Get("General", "DictionaryFile"), QString::fromLatin1(c.file));
    EXPECT_EQ(app.wordList.Count(), c.count);
    EXPECT_EQ(app.currentWordIndex, c.expectedIndex);
    EXPECT_EQ(Get("General", "Group"), QString::fromLatin1(c.expectedGroup));
}

INSTANTIATE_TEST_SUITE_P(Slots, LoadSlotTest,
                         ::testing::Values(LoadCase{"cet-4.wsl", "120", "50", 130, 120, "3"},
                                           LoadCase{"cet-4.wsl", "100", "50", 130, 100, "2"},
                                           LoadCase{"toefl.wsl", "2.9", "1", 3, 3, "3"},
                                           // a position kept before any word was shown
                                           LoadCase{"toefl.wsl", "0", "1", 3, 0, "1"},
                                           // a hand-edited group size of nothing: the
                                           // default one, as the group range takes it
                                           LoadCase{"toefl.wsl", "3", "0", 3, 3, "1"}));

TEST_F(ProgressSlotsTest, TheNewWordBookIsWrittenBackAndLoadedFromTheUsersFolder) {
    fixture.folder.Write("users/Alice/MyDict.wsl", "old#1\r\n");
    WriteSetting(app, "General", "DictionaryFile", "MyDict.wsl");
    ASSERT_TRUE(LoadWordList(app, MyDictPath(app)));
    app.wordList.Append("new#2");
    WriteSetting(app, "RememberSetting", "SaveDictionaryFile0", "toefl.wsl");
    LoadProgressSlot(app, 0);
    EXPECT_TRUE(fixture.folder.Read("users/Alice/MyDict.wsl").contains("new#2"));
    EXPECT_EQ(app.wordList.Count(), 3);

    WriteSetting(app, "RememberSetting", "SaveDictionaryFile1", "mydict.WSL");
    LoadProgressSlot(app, 1);
    EXPECT_EQ(app.wordList.Count(), 2);
    EXPECT_EQ(app.wordList.Item(2), u"new#2");
}

TEST_F(ProgressSlotsTest, ThePositionKeptAtClosingLoadsAsTheLastProgress) {
    WriteSetting(app, "General", "DictionaryFile", "toefl.wsl");
    app.currentWordIndex = 3;
    SaveLastProgress(app);
    EXPECT_EQ(Get("RememberSetting", "SaveLastDictionaryFile"), u"toefl.wsl");
    EXPECT_EQ(Get("RememberSetting", "SaveLast"), u"3");

    WriteSetting(app, "General", "DictionaryFile", "cet-4.wsl");
    app.currentWordIndex = 77;
    LoadLastProgress(app);
    EXPECT_EQ(Get("General", "DictionaryFile"), u"toefl.wsl");
    EXPECT_EQ(app.wordList.Count(), 3);
    EXPECT_EQ(app.currentWordIndex, 3);
}

// A shipped list written most frequent first, and the same words in alphabetical order.
class ListOrderTest : public ProgressSlotsTest {
protected:
    ListOrderTest() {
        fixture.folder.Write(
            "Dicts/toefl.wsl",
            Gb(";托福\r\nthe#这\r\nof#的\r\nand#和\r\nabout#关于\r\nzoo#动物园\r\n"));
        fixture.folder.Write("Dicts/mine.wsl", Gb("the#这\r\nof#的\r\nand#和\r\n"));
    }
    void Order(const char* order) { WriteSetting(app, "General", "ListOrder", order); }
    QString Current() const { return EntryWord(app.wordList.Item(app.currentWordIndex), {}); }
    QStringList Words() const {
        QStringList words;
        for (qint32 i = 1; i <= app.wordList.Count(); ++i)
            words.append(EntryWord(app.wordList.Item(i), {}));
        return words;
    }
};

TEST_F(ListOrderTest, ShippedListsMostFrequentFirstOrAlphabeticalOthersAsWritten) {
    EXPECT_EQ(ReadListOrder(app), ListOrder::Frequency);
    ASSERT_TRUE(LoadWordList(app, WordListPathForName(app, "toefl.wsl")));
    EXPECT_EQ(Words(), (QStringList{"the", "of", "and", "about", "zoo"}));
    Order("1");
    ASSERT_TRUE(LoadWordList(app, WordListPathForName(app, "toefl.wsl")));
    EXPECT_EQ(Words(), (QStringList{"about", "and", "of", "the", "zoo"}));
    // A list of the learner's own keeps the order of its file.
    ASSERT_TRUE(LoadWordList(app, WordListPathForName(app, "mine.wsl")));
    EXPECT_EQ(Words(), (QStringList{"the", "of", "and"}));
    EXPECT_EQ(ListDisplayName(u"TOEFL.wsl"), u"托福词汇");
    EXPECT_EQ(ListDisplayName(u"mine.wsl"), u"mine.wsl");
}

TEST_F(ListOrderTest, StoredPositionsFollowTheirWordWhenTheOrderChanges) {
    WriteSetting(app, "General", "DictionaryFile", "toefl.wsl");
    ASSERT_TRUE(LoadWordList(app, WordListPathForName(app, "toefl.wsl")));
    app.currentWordIndex = 2; // "of"
    SaveProgressSlot(app, 1);
    app.currentWordIndex = 4; // "about"
    SaveLastProgress(app);
    EXPECT_EQ(Get("RememberSetting", "SaveLoadWord1"), u"of");
    EXPECT_EQ(Get("RememberSetting", "SaveLastWord"), u"about");

    Order("1");
    LoadProgressSlot(app, 1);
    EXPECT_EQ(app.currentWordIndex, 3);
    EXPECT_EQ(Current(), u"of");
    EXPECT_EQ(ProgressSlotCaption(app, 1), u"进度 &1: 托福词汇[2]");
    LoadLastProgress(app);
    EXPECT_EQ(app.currentWordIndex, 1);
    EXPECT_EQ(Current(), u"about");

    // Changing the order with the list loaded keeps the word, and its group.
    WriteSetting(app, "General", "GroupSize", "2");
    app.currentWordIndex = 5; // "zoo" stays last
    Order("0");
    ReloadInListOrder(app);
    EXPECT_EQ(Current(), u"zoo");
    app.currentWordIndex = 1; // "the"
    Order("1");
    ReloadInListOrder(app);
    EXPECT_EQ(Words(), (QStringList{"about", "and", "of", "the", "zoo"}));
    EXPECT_EQ(Current(), u"the");
    EXPECT_EQ(Get("General", "Group"), u"2");
}

// A slot saved before the word was kept holds a position in the alphabetical order the shipped
// lists had then: it goes on pointing at that word.
TEST_F(ListOrderTest, APositionSavedWithoutItsWordIsTakenAsAlphabetical) {
    WriteSetting(app, "RememberSetting", "SaveDictionaryFile0", "toefl.wsl");
    WriteSetting(app, "RememberSetting", "SaveLoad0", "2"); // "and" in alphabetical order
    LoadProgressSlot(app, 0);
    EXPECT_EQ(Current(), u"and");
    EXPECT_EQ(app.currentWordIndex, 3);
    // In alphabetical order the position stands as it is.
    Order("1");
    LoadProgressSlot(app, 0);
    EXPECT_EQ(app.currentWordIndex, 2);
    EXPECT_EQ(Current(), u"and");
    // A list of the learner's own is as it was written.
    WriteSetting(app, "RememberSetting", "SaveDictionaryFile0", "mine.wsl");
    Order("0");
    LoadProgressSlot(app, 0);
    EXPECT_EQ(Current(), u"of");
}

} // namespace
