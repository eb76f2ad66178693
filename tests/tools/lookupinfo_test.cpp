// The lookup's word information: the file's lines, the forms and base words of a word, the
// suggestions for a misspelling, the phrases and marks, and the files kept between openings.

#include "dictionary/lookupinfo.h"
#include "dictionary/spellsuggest.h"
#include "lookupfixture.h"
#include "support/tempprogramfolder.h"
#include "tools/wordlookup.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace lexarion;
using lexarion::testing::Gb;
using lexarion::testing::TempProgramFolder;
using lexarion::testing::WriteSmallLookupFiles;
using lexarion::testing::WriteSmallLookupFilesWithInfo;

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TEST(WordInfoLines, ReadWhatIsWrittenAndSkipWhatIsDamaged) {
    WordInfo go;
    go.word = "go";
    go.forms = {{'p', "went"}, {'d', "gone"}, {'i', "going"}, {'3', "goes"}};
    go.tags = 67;
    go.collins = 5;
    go.oxford = true;
    go.rank = 35;
    go.phrases = {"go on", "go out"};
    const QString line = ComposeWordInfoLine(go);
    EXPECT_EQ(line, "go#p:went/d:gone/i:going/3:goes##67,5,1,35#go on,go out");
    WordInfo read;
    ASSERT_TRUE(ParseWordInfoLine(line, read));
    EXPECT_EQ(read, go);

    WordInfo went;
    went.word = "went";
    went.bases = {{"go", "p"}};
    ASSERT_TRUE(ParseWordInfoLine(ComposeWordInfoLine(went), read));
    EXPECT_EQ(read, went);

    // Damaged lines: what cannot be understood is left out, the rest is read.
    ASSERT_TRUE(ParseWordInfoLine(u"w#x:y/p:/pp/s:ok#a:zq9/:p/b#-3,99,x#,, a b ,", read));
    EXPECT_EQ(read.forms, (std::vector<WordForm>{{'s', "ok"}}));
    EXPECT_EQ(read.bases, (std::vector<BaseWord>{{"a", ""}, {"b", ""}}));
    EXPECT_EQ(read.collins, 5);
    EXPECT_EQ(read.rank, 0);
    EXPECT_EQ(read.phrases, QStringList{"a b"});
    EXPECT_FALSE(ParseWordInfoLine(u"#p:x", read));
    EXPECT_FALSE(ParseWordInfoLine(u"", read));
}

TEST(WordInfoLines, NameFormsTagsAndBands) {
    const struct {
        BaseWord base;
        const char* text;
    } bases[] = {
        {{"go", "p"}, "go 的过去式"},     {{"find", "pd"}, "find 的过去式和过去分词"},
        {{"good", "r"}, "good 的比较级"}, {{"study", "s3"}, "study 的复数和第三人称单数"},
        {{"it", ""}, "it 的变化形式"},
    };
    for (const auto& c : bases)
        EXPECT_EQ(DescribeBaseWord(c.base), U(c.text)) << c.text;
    EXPECT_EQ(ExamTagNames(0xff).join(u' '), U("中考 高考 四级 六级 考研 托福 雅思 GRE"));
    EXPECT_EQ(ExamTagNames(0x84).join(u' '), U("四级 GRE"));
    const struct {
        qint32 rank;
        const char* band;
    } bands[] = {{0, ""},
                 {1, "最常用词（前1000）"},
                 {1000, "最常用词（前1000）"},
                 {1001, "常用词（前5000）"},
                 {20000, "较常用词（前2万）"},
                 {20001, "少用词"}};
    for (const auto& c : bands)
        EXPECT_EQ(FrequencyBand(c.rank), U(c.band)) << c.rank;
    WordInfo none;
    EXPECT_EQ(MarksLine(none), QString());
}

TEST(EditDistance, CountsInsertionsDeletionsChangesAndSwaps) {
    const struct {
        const char* a;
        const char* b;
        int distance; // with the limit 2; 3 stands for "more than 2"
    } cases[] = {
        {"recieve", "receive", 1},
        {"acommodate", "accommodate", 1},
        {"seperate", "separate", 1},
        {"Apple", "apple", 0},
        {"tounge", "tongue", 2},
        {"definately", "definitely", 1},
        {"abc", "xyz", 3},
        {"a", "abcd", 3},
        {"", "ab", 2},
        {"kitten", "sitting", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditDistance(c.a, c.b, 2), c.distance) << c.a << " " << c.b;
}

struct InfoFixture : lexarion::testing::LoadedLookup {
    InfoFixture() : LoadedLookup(true) {}
};

TEST(WordLookupForms, AFormLeadsToItsBaseWord) {
    InfoFixture f;
    // Table: keyword, the word shown, the base words named.
    const struct {
        const char* keyword;
        const char* shown;
        const char* bases;
    } cases[] = {
        {"abandoned", "abandon", "abandon 的过去式和过去分词"}, // from the file
        {"APPLES", "apple", "apple 的复数"},
        {"abilities", "ability", "ability 的变化形式"}, // by the endings' rules
        {"zoos", "zoo", "zoo 的变化形式"},
        {"abbeys", "abbey", "abbey 的变化形式"},
        {"abandon", "abandon", ""}, // a headword of its own
        {"applesauces", "-", ""},   // no rule leads to a headword
    };
    for (const auto& c : cases) {
        f.lookup.KeywordChanged(c.keyword);
        QStringList named;
        for (const BaseWord& base : f.lookup.Extras().bases)
            named.append(DescribeBaseWord(base));
        EXPECT_EQ(named.join(u';'), U(c.bases)) << c.keyword;
        if (QByteArrayView(c.shown) != "-") {
            EXPECT_EQ(f.lookup.Display().word, c.shown) << c.keyword;
            EXPECT_TRUE(f.lookup.AddEnabled()) << c.keyword;
        }
    }
}

TEST(WordLookupForms, AWordShowsItsFormsMarksAndPhrases) {
    InfoFixture f;
    f.lookup.KeywordChanged("apple");
    const LookupExtras& extras = f.lookup.Extras();
    EXPECT_EQ(extras.forms, (std::vector<WordForm>{{'s', "apples"}}));
    EXPECT_EQ(extras.marks, U("中考  高考  柯林斯★★  牛津3000  常用词（前5000）"));
    EXPECT_EQ(extras.phrases, (QStringList{"apple pie", "apple of one's eye"}));
    EXPECT_TRUE(extras.bases.empty());
    EXPECT_TRUE(extras.suggestions.isEmpty());
    // Clearing the keyword clears them with the display.
    f.lookup.KeywordChanged("");
    EXPECT_EQ(f.lookup.Extras(), LookupExtras());
}

TEST(WordLookupForms, WorksWithoutTheInformationFile) {
    TempProgramFolder folder;
    WriteSmallLookupFiles(folder);
    WordLookup lookup;
    ASSERT_TRUE(lookup.Load(folder.Path()));
    EXPECT_FALSE(QFile::exists(folder.File("Dicts/All_info.idx")));
    lookup.KeywordChanged("apple");
    EXPECT_EQ(lookup.Display().word, "apple");
    EXPECT_TRUE(lookup.Extras().marks.isEmpty());
    lookup.KeywordChanged("zoos"); // the rules still apply
    EXPECT_EQ(lookup.Display().word, "zoo");
}

// A headword the information names a misspelling shows the entry of the word meant, with a
// line naming the misspelling; the word meant is what is spoken, copied and added.
TEST(WordLookupMisspellings, LeadToTheWordMeantFirst) {
    TempProgramFolder folder;
    lexarion::testing::WriteLookupFilesWithMisspelling(folder);
    WordLookup lookup;
    ASSERT_TRUE(lookup.Load(folder.Path()));
    lookup.KeywordChanged("Computor");
    EXPECT_EQ(lookup.Display().word, "Computer");
    EXPECT_EQ(lookup.Display().explanation, U("n. 电脑"));
    EXPECT_EQ(lookup.Extras().misspelling, "computor");
    EXPECT_EQ(lookup.Extras().meant, "Computer");
    EXPECT_EQ(lookup.ListItems().value(lookup.ListIndex()), "Computer"); // selected in the list
    EXPECT_TRUE(lookup.AddEnabled());
    EXPECT_EQ(lookup.HeadText(), "Computer");
    EXPECT_EQ(lookup.CopyText(), U("Computer\r\n/kəmˈpjuːtə/\r\nn. 电脑"));
    EXPECT_EQ(lookup.NewWordLine(), U("Computer#n. 电脑#/kəmˈpjuːtə/"));
    EXPECT_EQ(lookup.SettleEntry(), "Computer");
    EXPECT_EQ(LookupExtrasHtml(lookup.Keyword(), lookup.Extras()).section("<br>", 0, 0),
              U("<b>computor</b> 是错误或不规范的拼写，应写作 "
                "<a href=\"lookup:Computer\">Computer</a>"));
    // The word itself, and a word the information names no misspelling, are as they were.
    lookup.KeywordChanged("computer");
    EXPECT_TRUE(lookup.Extras().misspelling.isEmpty());
    EXPECT_EQ(lookup.HeadText(), "computer");

    // A file written before misspellings were recorded shows the headword's own entry.
    folder.Write("Dicts/All_info.idx", lexarion::testing::SmallInfo());
    ASSERT_TRUE(lookup.Load(folder.Path()));
    lookup.KeywordChanged("computor");
    EXPECT_EQ(lookup.Display().word, "computor");
    EXPECT_EQ(lookup.Display().explanation, U("n. 电脑, 计算机"));
    EXPECT_TRUE(lookup.Extras().misspelling.isEmpty());
}

TEST(WordInfoLines, TheWordMeantIsASixthFieldThatOlderLinesLack) {
    WordInfo info;
    info.word = "begining";
    info.tags = 4;
    info.meant = "beginning";
    const QString line = ComposeWordInfoLine(info);
    EXPECT_EQ(line, "begining###4,0,0,0##beginning");
    WordInfo read;
    ASSERT_TRUE(ParseWordInfoLine(line, read));
    EXPECT_EQ(read, info);
    // The first five fields read as before.
    ASSERT_TRUE(ParseWordInfoLine(u"go#p:went##67,5,1,35#go on,go out", read));
    EXPECT_EQ(read.phrases, (QStringList{"go on", "go out"}));
    EXPECT_TRUE(read.meant.isEmpty());
}

// A keyword that shows no entry says why, in place of the prompt that asks for a keyword.
TEST(WordLookupDisplay, AKeywordWithoutAnEntryIsToldSo) {
    lexarion::testing::LoadedLookup f(true);
    const struct {
        const char* keyword;
        const char* explanation;
    } cases[] = {
        {"", "请输入你要查找的单词的关键字"},
        {"appel", "词典里没有“appel”。"}, // suggestions below
        {"abi", "词典里没有“abi”，以它开头的词见左边的列表。"},
        {"zzz", "词典里没有“zzz”。"},
        {"没有", "词典里没有“没有”。"},
        {" ", "请输入你要查找的单词的关键字"},
    };
    for (const auto& c : cases) {
        f.lookup.KeywordChanged("apple");
        f.lookup.KeywordChanged(U(c.keyword));
        EXPECT_EQ(f.lookup.Display().word, "-") << c.keyword;
        EXPECT_EQ(f.lookup.Display().explanation, U(c.explanation)) << c.keyword;
        EXPECT_FALSE(f.lookup.NewWordLine()) << c.keyword;
        EXPECT_FALSE(f.lookup.EntryOnShow()) << c.keyword;
        // Only clearing the keyword leaves the buttons as they were.
        EXPECT_EQ(f.lookup.AddEnabled(), QByteArrayView(c.keyword).isEmpty()) << c.keyword;
    }
}

// A Chinese keyword shows the entry of its first word, selected in the list, as an English
// keyword shows its own.
TEST(WordLookupDisplay, AChineseKeywordShowsItsFirstWord) {
    lexarion::testing::LoadedLookup f(true);
    f.lookup.KeywordChanged("apple");
    f.lookup.KeywordChanged(U("放弃"));
    EXPECT_EQ(f.lookup.ListItems(), (QStringList{"abandon", "give up", "quit"}));
    EXPECT_EQ(f.lookup.Display().word, "abandon");
    EXPECT_EQ(f.lookup.Display().explanation, U("vt. 放弃, 抛弃；n. 放任"));
    EXPECT_TRUE(f.lookup.HasSelection());
    EXPECT_EQ(f.lookup.ListIndex(), 0);
    EXPECT_TRUE(f.lookup.AddEnabled());
    EXPECT_EQ(f.lookup.Extras().marks, U("四级  六级  柯林斯★★★  牛津3000  较常用词（前2万）"));
    // Spoken, copied and added as the English word.
    EXPECT_EQ(f.lookup.HeadText(), "abandon");
    EXPECT_EQ(f.lookup.CopyText(), U("abandon\r\n/əˈbændən/\r\nvt. 放弃, 抛弃；n. 放任"));
    EXPECT_EQ(f.lookup.NewWordLine(), U("abandon#vt. 放弃, 抛弃；n. 放任#/əˈbændən/"));
    // Enter takes the selected word.
    f.lookup.EnterPressed();
    EXPECT_EQ(f.lookup.Keyword(), "abandon");

    // The first listed word the dictionary holds, when the first is not there.
    f.folder.Write("Dicts/All_cn.idx",
                   (EncodeChineseKey(U("认输")) + "#give up, quit, able\r\n").toLatin1());
    ASSERT_TRUE(f.lookup.Load(f.folder.Path()));
    f.lookup.KeywordChanged(U("认输"));
    EXPECT_EQ(f.lookup.Display().word, "able");
    EXPECT_EQ(f.lookup.ListIndex(), 2);
}

// The entries that flash by while a word is typed are no lookups: a word is looked up once the
// learner settles on its entry, and once only while it stays the word settled on last.
TEST(WordLookupDisplay, SettlingOnAnEntryLooksItUpOnce) {
    lexarion::testing::LoadedLookup f;
    EXPECT_FALSE(f.lookup.SettleEntry()); // nothing on show
    f.lookup.KeywordChanged("a");
    EXPECT_EQ(f.lookup.EntryOnShow(), "a");
    f.lookup.KeywordChanged("ab");
    EXPECT_FALSE(f.lookup.EntryOnShow());
    EXPECT_FALSE(f.lookup.SettleEntry());
    f.lookup.KeywordChanged("able");
    EXPECT_EQ(f.lookup.SettleEntry(), "able");
    EXPECT_FALSE(f.lookup.SettleEntry());
    f.lookup.KeywordChanged("abl");
    f.lookup.KeywordChanged("ABLE");
    EXPECT_FALSE(f.lookup.SettleEntry()); // the same word again
    f.lookup.KeywordChanged(U("苹果"));
    EXPECT_EQ(f.lookup.SettleEntry(), "apple");
    f.lookup.KeywordChanged("able");
    EXPECT_EQ(f.lookup.SettleEntry(), "able"); // another lookup since
    f.lookup.Release();
    EXPECT_FALSE(f.lookup.SettleEntry());
}

TEST(Suggestions, OfferTheNearestHeadwordsWhenNothingBeginsWithTheKeyword) {
    InfoFixture f;
    const struct {
        const char* keyword;
        const char* suggestions;
    } cases[] = {
        {"appel", "apple"},     // swapped letters
        {"abilty", "ability"},  // a letter left out
        {"abel", "able"},       // up to four letters: one slip only
        {"abandun", "abandon"}, // with marks and rank: before the unranked
        {"qqqqqq", ""},         // nothing near
        {"ab", ""},             // too short to guess
    };
    for (const auto& c : cases) {
        f.lookup.KeywordChanged(c.keyword);
        EXPECT_EQ(f.lookup.Extras().suggestions.join(u','), c.suggestions) << c.keyword;
        EXPECT_EQ(f.lookup.Display().word, "-") << c.keyword;
    }
    // Something begins with the keyword: no suggestions, only the neighbourhood.
    f.lookup.KeywordChanged("abl");
    EXPECT_TRUE(f.lookup.Extras().suggestions.isEmpty());
    // The common word comes first among equally near ones.
    EXPECT_EQ(SpellSuggestions(f.lookup.Dictionary(), f.lookup.Files().info,
                               f.lookup.Files().Spelling(), "abbe", 5),
              (QStringList{"able", "abbey"}));
}

TEST(LookupFilesCache, KeepsTheFilesUntilOneChanges) {
    TempProgramFolder folder;
    WriteSmallLookupFilesWithInfo(folder);
    LookupFilesCache cache;
    const std::shared_ptr<const LookupFiles> first = cache.Load(folder.Path());
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.Load(folder.Path()), first);
    WordLookup a;
    WordLookup b;
    ASSERT_TRUE(a.Load(folder.Path(), &cache));
    ASSERT_TRUE(b.Load(folder.Path(), &cache));
    EXPECT_EQ(&a.Dictionary(), &b.Dictionary());
    a.Release(); // one window closing leaves the other's files alone
    b.KeywordChanged("apple");
    EXPECT_EQ(b.Display().word, "apple");

    // A changed file is loaded anew.
    folder.Write("Dicts/All.wsl", Gb("apple#n. 苹果\r\nzebra#n. 斑马\r\n"));
    const std::shared_ptr<const LookupFiles> second = cache.Load(folder.Path());
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->dictionary.Count(), 2);

    // A missing file fails as at the first opening (it is created empty), and nothing is kept.
    QFile::remove(folder.File("Dicts/All_cn.idx"));
    EXPECT_FALSE(cache.Load(folder.Path()));
    EXPECT_TRUE(QFile::exists(folder.File("Dicts/All_cn.idx")));
    EXPECT_TRUE(cache.Load(folder.Path())); // the next opening has an empty index
}

} // namespace
