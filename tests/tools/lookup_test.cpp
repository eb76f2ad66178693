/*
 * Tests for the Chinese key encoding, for loading lookup files and binary search in them, and for
 * WordLookup as it answers keywords. Each test writes its files into a TempProgramFolder and then
 * loads them, either with LoadLookupFile or through WordLookup::Load (via the LoadedLookup
 * fixture). FindString searches a loaded file's sorted entries. WordLookup chooses its path by the
 * keyword: ASCII keywords go to the dictionary, all others to the Chinese index.
 */
#include "core/appstate.h"
#include "core/settings.h"
#include "dictionary/lookupfile.h"
#include "lookupfixture.h"
#include "support/tempprogramfolder.h"
#include "tools/wordlookup.h"
#include "wordlist/wordcompare.h"
#include "wordlist/wordlist.h"

#include <gtest/gtest.h>

using namespace lexarion;
using lexarion::testing::Gb;
using lexarion::testing::SmallDictionary;
using lexarion::testing::TempProgramFolder;
using lexarion::testing::WriteSmallLookupFiles;

namespace {

using LookupFixture = lexarion::testing::LoadedLookup;

// Every call writes the same path, so a later call in one test replaces the earlier file. The load
// result is ignored, so a failed load returns the file as it was default-constructed.
LookupFile FileOf(TempProgramFolder& folder, const QByteArray& bytes) {
    folder.Write("Dicts/t.wsl", bytes);
    LookupFile file;
    LoadLookupFile(folder.File("Dicts/t.wsl"), file);
    return file;
}

} // namespace

TEST(LookupKeys, EncodesCodePageCodesInFiveDigitGroups) {
    // Each character gives one five-digit group, so three characters give fifteen digits. An empty
    // string gives an empty key.
    EXPECT_EQ(EncodeChineseKey(u"abc"), "773127731377314");
    EXPECT_EQ(EncodeChineseKey(QString::fromUtf8("啊")), "56896"); // B0A1
    EXPECT_EQ(EncodeChineseKey(QString()), QString());
    // 放 is B7C5: -18491 + 16777215 = 16758724.
    EXPECT_EQ(EncodeChineseKey(QString::fromUtf8("放a")), "5872477312");
    // A four-byte character gives two groups.
    EXPECT_EQ(EncodeChineseKey(QString::fromUtf8("\xF0\x9F\x98\x80")).size(), 10);

    // An empty string counts as ASCII. A single non-ASCII character, Chinese or accented Latin,
    // makes the whole text fail.
    EXPECT_TRUE(IsAsciiText(u""));
    EXPECT_TRUE(IsAsciiText(u"hello world~"));
    EXPECT_FALSE(IsAsciiText(QString::fromUtf8("apple苹果")));
    EXPECT_FALSE(IsAsciiText(QString::fromUtf8("é")));
}

TEST(LookupFiles, KeepEntryLinesOnlyWhateverTheLineEndings) {
    TempProgramFolder folder;
    // Comment lines starting with ';', blank lines and lines without '#' are dropped, and CR, LF
    // and CRLF all end a line. That leaves x#1, y#2 and z#3. Line(3) is past the end and gives an
    // empty string.
    const LookupFile file = FileOf(folder, Gb(";c#omment\nx#1\r\n\r\nno hash\ry#2\rz#3"));
    ASSERT_EQ(file.Count(), 3);
    EXPECT_EQ(file.Line(0), "x#1");
    EXPECT_EQ(file.Line(2), "z#3");
    EXPECT_EQ(file.Word(1), "y");
    EXPECT_EQ(file.Line(3), QString());

    // A UTF-8 byte order mark at the start makes the Chinese headword read back as 苹果.
    const LookupFile utf8 = FileOf(folder, QByteArray("\xEF\xBB\xBF苹果#apple\r\n"));
    ASSERT_EQ(utf8.Count(), 1);
    EXPECT_EQ(utf8.Word(0), QString::fromUtf8("苹果"));

    // Only the file's own mark is dropped: a line that opens with another is an entry that
    // shows it, not a comment.
    const LookupFile marked = FileOf(folder, QByteArray("苹果#apple\n\xEF\xBB\xBF;1#A\n"));
    // The second line starts with the mark before ';', so it is neither stripped nor treated as a
    // comment.
    ASSERT_EQ(marked.Count(), 2);
    EXPECT_EQ(marked.Line(1), QString(QChar(0xFEFF)) + ";1#A");
}

// The first load creates the missing file inside the existing Dicts folder but still reports
// failure. A second load of the now-empty file succeeds with zero entries.
TEST(LookupFiles, MissingFileIsCreatedEmptyAndFails) {
    TempProgramFolder folder;
    LookupFile file;
    EXPECT_FALSE(LoadLookupFile(folder.File("Dicts/All.wsl"), file));
    EXPECT_TRUE(folder.Exists("Dicts/All.wsl"));
    EXPECT_TRUE(LoadLookupFile(folder.File("Dicts/All.wsl"), file));
    EXPECT_EQ(file.Count(), 0);
    // Where the folder itself is absent, the load fails.
    EXPECT_FALSE(LoadLookupFile(folder.File("NoDicts/All.wsl"), file));
}

// Positions in the small dictionary are 0 a, 1 abandon, 2 abbey, 3 ability, 4 able, 5 apple, 6
// Computer and 7 zoo. The range is inclusive at both ends, and case does not matter ("ABILITY"
// finds 3).
TEST(LookupFiles, BinarySearchFollowsTheListOrder) {
    TempProgramFolder folder;
    const LookupFile dict = FileOf(folder, SmallDictionary()); // 8 entries
    struct Case {
        const char* key;
        bool exact;
        qint32 expected;
    };
    // An exact miss gives -1, while an inexact search gives a nearby position. For example, "abc"
    // falls between abbey and ability and gives 2, and "b" falls between apple and Computer and
    // gives 5.
    const Case cases[] = {
        {"a", true, 0},        {"abandon", true, 1}, {"ABILITY", true, 3}, {"zoo", true, 7},
        {"computer", true, 6}, {"abc", true, -1},    {"abc", false, 2},    {"b", false, 5},
        {"zzz", false, 6}, // beyond the last word: the second-to-last position
        {"", false, 0},        {" apple", false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindString(dict, 0, dict.Count() - 1, c.key, c.exact), c.expected) << c.key;

    // Ranges the search refuses.
    EXPECT_EQ(FindString(dict, 0, dict.Count(), "a", true), -1);
    EXPECT_EQ(FindString(dict, -1, 3, "a", true), -1);
    EXPECT_EQ(FindString(dict, 4, 3, "a", false), -1);
    LookupFile empty;
    // An empty file searched over 0..-1 has first > last and is refused the same way.
    EXPECT_EQ(FindString(empty, 0, -1, "a", false), -1);
}

TEST(LookupFiles, SearchTerminatesOnEveryRange) {
    TempProgramFolder folder;
    // With a one-entry range, an inexact search returns 0 even for a key that does not match.
    const LookupFile one = FileOf(folder, "only#one\r\n");
    EXPECT_EQ(FindString(one, 0, 0, "only", true), 0);
    EXPECT_EQ(FindString(one, 0, 0, "ONLY", false), 0);
    EXPECT_EQ(FindString(one, 0, 0, "other", true), -1);
    EXPECT_EQ(FindString(one, 0, 0, "other", false), 0);

    const LookupFile dict = FileOf(folder, SmallDictionary());
    // Every word is found exactly, the first one included.
    for (qint32 i = 0; i < dict.Count(); ++i)
        EXPECT_EQ(FindString(dict, 0, dict.Count() - 1, dict.Word(i), true), i) << i;
    // Every sub-range is tried with every key. An inexact result must stay within [first, last],
    // and an exact hit must compare equal to the key under CompareWords.
    const char* keys[] = {"", "a", "b", "zzzz", "able", "~"};
    for (qint32 first = 0; first < dict.Count(); ++first) {
        for (qint32 last = first; last < dict.Count(); ++last) {
            for (const char* key : keys) {
                const qint32 inexact = FindString(dict, first, last, key, false);
                EXPECT_GE(inexact, first);
                EXPECT_LE(inexact, last);
                const qint32 exact = FindString(dict, first, last, key, true);
                if (exact >= 0) {
                    EXPECT_EQ(CompareWords(dict.Word(exact), QString::fromLatin1(key)), 0);
                }
            }
        }
    }
}

TEST(WordLookup, EnglishKeywordShowsTheEntryAndItsNeighbourhood) {
    LookupFixture f;
    EXPECT_EQ(f.lookup.Display(), LookupDisplay());
    // The keyword matches regardless of case. With only eight entries, the neighbourhood list
    // holds the whole dictionary.
    f.lookup.KeywordChanged("ABANDON");
    EXPECT_EQ(f.lookup.Display().word, "abandon");
    EXPECT_EQ(f.lookup.Display().explanation, QString::fromUtf8("vt. 放弃, 抛弃；n. 放任"));
    EXPECT_EQ(f.lookup.Display().pronounce, QString::fromUtf8("/əˈbændən/"));
    EXPECT_TRUE(f.lookup.CopyEnabled());
    EXPECT_TRUE(f.lookup.AddEnabled());
    EXPECT_EQ(f.lookup.ListItems(), (QStringList{"a", "abandon", "abbey", "ability", "able",
                                                 "apple", "Computer", "zoo"}));
    EXPECT_EQ(f.lookup.ListIndex(), 1);
    // The copied head is the keyword as typed, "ABANDON", not the headword. The three parts are
    // joined by CRLF.
    EXPECT_EQ(f.lookup.CopyText(),
              QString::fromUtf8("ABANDON\r\n/əˈbændən/\r\nvt. 放弃, 抛弃；n. 放任"));
}

TEST(WordLookup, NearMissesListTheNeighbourhoodAndResetTheDisplay) {
    LookupFixture f;
    // A keyword without an entry says so in place of the prompt.
    const auto none = [](const char* explanation) {
        LookupDisplay display;
        display.explanation = QString::fromUtf8(explanation);
        return display;
    };
    // Without a match the display keeps only the explanation and adding is disabled. The list
    // still shows the neighbourhood.
    f.lookup.KeywordChanged(" apple"); // a leading space never matches
    EXPECT_EQ(f.lookup.Display(), none("词典里没有“ apple”。"));
    EXPECT_FALSE(f.lookup.AddEnabled());
    EXPECT_EQ(f.lookup.ListItems().size(), 8);

    f.lookup.KeywordChanged("abi"); // a prefix selects the first item that starts with it
    EXPECT_EQ(f.lookup.Display(), none("词典里没有“abi”，以它开头的词见左边的列表。"));
    EXPECT_EQ(f.lookup.ListIndex(), 3);

    f.lookup.KeywordChanged("apple");
    ASSERT_TRUE(f.lookup.AddEnabled());
    // Clearing resets the display but leaves AddEnabled as "apple" set it. NewWordLine is empty
    // because nothing is on show.
    f.lookup.KeywordChanged(""); // clearing resets the display only
    EXPECT_EQ(f.lookup.Display(), LookupDisplay());
    EXPECT_TRUE(f.lookup.AddEnabled());
    EXPECT_EQ(f.lookup.ListItems().size(), 8);
    EXPECT_FALSE(f.lookup.NewWordLine().has_value());
}

// A hundred headwords w000 to w099 are written, with an empty index so that Load succeeds.
TEST(WordLookup, AKeywordPastTheLastWordListsTheLast22Words) {
    TempProgramFolder folder;
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines.append(QString("w%1#x").arg(i, 3, 10, QChar(u'0')));
    folder.Write("Dicts/All.wsl", lines.join("\r\n").toLatin1());
    folder.Write("Dicts/All_cn.idx", "");
    WordLookup lookup;
    ASSERT_TRUE(lookup.Load(folder.Path()));
    // Past the end the list holds the last 22 words, w078 to w099 (99 - 78 + 1 = 22).
    lookup.KeywordChanged("zzz");
    ASSERT_EQ(lookup.ListItems().size(), 22);
    EXPECT_EQ(lookup.ListItems().first(), "w078");
    EXPECT_EQ(lookup.ListItems().last(), "w099");
    // w050 gets 20 words on each side, w030 to w070, which makes 41 items with w050 at index 20.
    lookup.KeywordChanged("w050");
    EXPECT_EQ(lookup.ListItems().size(), 41);
    EXPECT_EQ(lookup.ListItems().first(), "w030");
    EXPECT_EQ(lookup.ListIndex(), 20);
}

TEST(WordLookup, ChineseKeywordListsTheWordsOfTheIndex) {
    LookupFixture f;
    f.lookup.KeywordChanged("apple");
    f.lookup.KeywordChanged(QString::fromUtf8("放弃"));
    // The index line "abandon, give up ,quit" is split at commas and trimmed into three items.
    EXPECT_EQ(f.lookup.ListItems(), (QStringList{"abandon", "give up", "quit"}));
    EXPECT_EQ(f.lookup.TopIndex(), 0);
    EXPECT_EQ(f.lookup.Display().word, "abandon"); // the first word's entry

    f.lookup.ItemSelected(0);
    EXPECT_EQ(f.lookup.Keyword(), "abandon");
    EXPECT_EQ(f.lookup.Display().word, "abandon");
    EXPECT_EQ(f.lookup.ListItems().size(), 3); // the list stays

    // The text is not ASCII, so the whole of it becomes one index key. That key has no line, so
    // the list is empty and adding is disabled.
    f.lookup.KeywordChanged(QString::fromUtf8("苹果 apple")); // mixed: the index, whole
    EXPECT_TRUE(f.lookup.ListItems().isEmpty());
    EXPECT_EQ(f.lookup.Display().explanation, QString::fromUtf8("词典里没有“苹果 apple”。"));
    EXPECT_FALSE(f.lookup.AddEnabled());

    f.lookup.KeywordChanged(QString::fromUtf8("电脑"));
    f.lookup.ItemSelected(0); // computer: found although the dictionary spells it Computer
    EXPECT_EQ(f.lookup.Display().word, "Computer");
}

TEST(WordLookup, EnterSearchesForTheSelectedCaption) {
    LookupFixture f;
    // "abi" selects ability at index 3, and Enter turns that caption into the keyword.
    f.lookup.KeywordChanged("abi");
    f.lookup.EnterPressed();
    EXPECT_EQ(f.lookup.Keyword(), "ability");
    EXPECT_EQ(f.lookup.Display().word, "ability");

    f.lookup.KeywordChanged(QString::fromUtf8("没有")); // empties the list
    // The Chinese keyword empties the list, so no item is selected and Enter sets an empty
    // keyword.
    f.lookup.EnterPressed();                            // index outside: an empty keyword
    EXPECT_EQ(f.lookup.Keyword(), QString());
}

TEST(WordLookup, AddsToTheBookOrToTheLoadedBook) {
    LookupFixture f;
    AppState app(f.folder.Path());
    app.currentUser = "Alice";
    // The user's folder must exist for the book to be written under it.
    f.folder.MakeFolder("users/Alice");

    f.lookup.KeywordChanged("abbey"); // no pronunciation: "//" shown, not written
    EXPECT_EQ(f.lookup.Display().pronounce, "//");
    f.lookup.AddToNewWordBook(app);
    f.lookup.KeywordChanged("able");
    f.lookup.AddToNewWordBook(app);
    // With no book named in the settings, each word is appended to users/Alice/MyDict.wsl with
    // CRLF. An empty pronunciation field is left out, so abbey has two fields.
    EXPECT_EQ(f.folder.Read("users/Alice/MyDict.wsl"),
              Gb("abbey#n. 修道院\r\nable#adj. 能够的#/ˈeɪbl/\r\n"));

    // Once the book is named and loaded, an added word joins app.wordList as its third item and is
    // also written to the file straight away.
    WriteSetting(app, "General", "DictionaryFile", "MyDict.wsl");
    ASSERT_TRUE(LoadWordList(app, f.folder.File("users/Alice/MyDict.wsl")));
    f.lookup.KeywordChanged("zoo");
    f.lookup.AddToNewWordBook(app);
    EXPECT_EQ(app.wordList.Count(), 3);
    EXPECT_EQ(app.wordList.Item(3), QString::fromUtf8("zoo#n. 动物园#/zuː/"));
    EXPECT_EQ(f.folder.Read("users/Alice/MyDict.wsl").count('\n'), 3); // written at once
}

TEST(WordLookup, LoadFailsWhenEitherFileIsMissing) {
    TempProgramFolder folder;
    folder.Write("Dicts/All.wsl", SmallDictionary());
    WordLookup lookup;
    // The dictionary alone is not enough: the missing index makes Load fail but is created empty.
    // The next Load succeeds, and an index with no lines lists nothing.
    EXPECT_FALSE(lookup.Load(folder.Path()));
    EXPECT_TRUE(folder.Exists("Dicts/All_cn.idx")); // created empty
    EXPECT_TRUE(lookup.Load(folder.Path()));
    lookup.KeywordChanged(QString::fromUtf8("放弃"));
    EXPECT_TRUE(lookup.ListItems().isEmpty());
}
