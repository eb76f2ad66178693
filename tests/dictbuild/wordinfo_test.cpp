/*
 * Tests the builder's word-info stage: parsing the source's exchange column and a lemma list,
 * writing one '#'-separated line per word that links forms, base words, marks and phrases, and
 * putting reviewed everyday senses in front of phrase translations. The tests compare whole lines,
 * so any change to field order or separators shows here.
 */
#include "dictbuild/dictionarybuilder.h"
#include "dictbuild/ecdictsource.h"
#include "dictbuild/everydaysenses.h"
#include "dictbuild/wordinfo.h"
#include "dictionary/lookupinfo.h"

#include <gtest/gtest.h>

using namespace lexarion;
using namespace lexarion::dictbuild;

namespace {

// Rank and sourceRank get the same value, and the entry gets a single translation line.
LookupEntry Entry(const char* word, qint32 rank, const char* forms = "", const char* lemma = "",
                  const char* lemmaKinds = "", const char* translation = "n. 词") {
    LookupEntry e;
    e.word = QString::fromUtf8(word);
    e.rank = e.sourceRank = rank;
    e.forms = QString::fromUtf8(forms);
    e.lemma = QString::fromUtf8(lemma);
    e.lemmaKinds = QString::fromUtf8(lemmaKinds);
    e.lines = {QString::fromUtf8(translation)};
    return e;
}

TEST(WordInfoSource, TheExchangeColumnGivesFormsAndBase) {
    SourceEntry row;
    // Only the p, d, i and 3 kinds reach forms. The unknown x kind and the empty s value are
    // dropped, and 0 and 1 fill lemma and lemmaKinds.
    ParseExchange("p:went/d:gone/i:going/3:goes/x:odd/s:/0:go/1:p", row);
    EXPECT_EQ(row.forms, "p:went/d:gone/i:going/3:goes");
    EXPECT_EQ(row.lemma, "go");
    EXPECT_EQ(row.lemmaKinds, "p");

    // The ';' line, the blank line and 'broken' (no arrow) give no group. The '/4109826' is cut
    // from the base, so two groups remain.
    const std::vector<LemmaGroup> groups =
        ParseLemmaList("; comment -> no\nbe/4109826 -> is,was, are ,'s\n\ngo -> went\nbroken\n");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].base, "be");
    EXPECT_EQ(groups[0].forms, (QStringList{"is", "was", "are", "'s"}));
    EXPECT_EQ(groups[1].base, "go");
}

TEST(WordInfoSource, LinesRelateFormsToTheirBaseWordsAndListPhrases) {
    LookupEntry be = Entry("be", 2, "p:was/3:is");
    be.definitionCounts[VerbClass] = 3;
    LookupEntry good = Entry("good", 110, "r:better/t:best");
    good.tags = 3;
    good.collins = 5;
    good.oxford = true;
    // The give phrases have 3, 1 and 4 senses, which orders give's last field as give up, give in,
    // give of.
    std::vector<LookupEntry> entries = {
        be,
        Entry("better", 452, "p:bettered", "good", "r"),
        Entry("give", 98, "p:gave/d:given"),
        Entry("give in", 9000, "", "", "", "屈服, 让步, 交上"),
        Entry("give of", 9000, "", "", "", "奉献"),
        Entry("give up", 9000, "", "", "", "放弃, 停止, 献出, 认输"),
        good,
        Entry("it", 10),
        Entry("its", 50),
        Entry("well", 80, "r:better/t:best"),
    };
    const std::vector<LemmaGroup> lemmas = {{"be", {"are", "was", "'s"}}, {"it", {"its", "they"}}};
    const QStringList lines = WordInfoLines(entries, lemmas);
    auto line = [&lines](const char* word) {
        for (const QString& l : lines) {
            // Matching the word plus '#' keeps 'give' from picking up the 'give up' line.
            if (l.startsWith(QString::fromUtf8(word) + u'#'))
                return l;
        }
        return QString();
    };
    // The form's own base first, then by frequency; forms that are no headword get a line.
    EXPECT_EQ(line("better"), "better#p:bettered#good:r/well:r#0,0,0,452#");
    // best is no headword: its bases go by rank, well (80) before good (110), and its marks field
    // is all zeros.
    EXPECT_EQ(line("best"), "best##well:t/good:t#0,0,0,0#");
    EXPECT_EQ(line("gave"), "gave##give:p#0,0,0,0#");
    // The fourth field is tags, Collins stars, Oxford as 0 or 1, then rank.
    EXPECT_EQ(line("good"), "good#r:better/t:best##3,5,1,110#");
    // The lemma list fills in a verb's forms, and a pronoun's only when they look alike.
    EXPECT_EQ(line("are"), "are##be:#0,0,0,0#");
    EXPECT_EQ(line("its"), "its##it:#0,0,0,50#");
    EXPECT_EQ(line("they"), QString());
    // Phrasal verbs with more everyday senses first.
    EXPECT_EQ(line("give"), "give#p:gave/d:given##0,0,0,98#give up,give in,give of");
    // Sorted as the program searches.
    for (qsizetype i = 1; i < lines.size(); ++i)
        EXPECT_LT(lines[i - 1].section(u'#', 0, 0).toLower(),
                  lines[i].section(u'#', 0, 0).toLower());
}

} // namespace

namespace {

TEST(EverydaySenses, GoFirstAndAreNotRepeated) {
    const QHash<QString, QStringList> table = ParseEverydaySenses(
        "# note\tnot a row\ngrow up\t\xe9\x95\xbf\xe5\xa4\xa7, \xe6\x88\x90\xe7\x86\x9f\n"
        "no tab\ncall off\t \n");
    // The '#' row, the row without a tab and the row with a blank sense are skipped.
    ASSERT_EQ(table.size(), 1);
    std::vector<LookupEntry> entries = {
        Entry("grow up", 9000, "", "", "", "成熟, 成年, 发展"),
        Entry("log in", 9000, "", "", "", "vi. [计] 注册"),
    };
    entries[0].lines.append(QStringLiteral("[网络] 长大"));
    EXPECT_EQ(ApplyEverydaySenses(entries, table), QStringList());
    EXPECT_EQ(entries[0].lines, (QStringList{QString::fromUtf8("长大, 成熟, 成年, 发展"),
                                             QString::fromUtf8("[网络] 长大")}));
    // The part-of-speech marker stays in front; a phrase that is no headword is named.
    const QHash<QString, QStringList> more = {{"log in", {QString::fromUtf8("登录")}},
                                              {"zzz up", {QString::fromUtf8("无")}}};
    // A phrase with no entry comes back by name while the other rows still apply.
    EXPECT_EQ(ApplyEverydaySenses(entries, more), QStringList{"zzz up"});
    EXPECT_EQ(entries[1].lines.value(0), QString::fromUtf8("vi. 登录, [计] 注册"));
}

} // namespace
