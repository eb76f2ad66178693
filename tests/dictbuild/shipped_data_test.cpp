// Checks of the data the build installed into its program folder: the converted dictionary, its
// Chinese index, the study lists and the tips, read through the program's own loaders.

#include "dictionary/lookupfiles.h"
#include "dictionary/spellsuggest.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "support/tempprogramfolder.h"
#include "tools/wordlookup.h"
#include "wordlist/shippedlists.h"
#include "wordlist/wordentry.h"
#include "wordlist/wordlist.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

using namespace lexarion;

namespace {

const QString ProgramFolder = QStringLiteral(LEXARION_PROGRAM_FOLDER);

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The rows of a UTF-8 table of TAB-separated fields; blank lines and "#" notes are skipped.
std::vector<QStringList> TableRows(const char* path) {
    const std::optional<QByteArray> table =
        ReadFileBytes(QString::fromUtf8(path), FileKind::BuildInput).bytes;
    EXPECT_TRUE(table) << path;
    std::vector<QStringList> rows;
    for (const QString& line : QString::fromUtf8(table.value_or(QByteArray())).split(u'\n')) {
        if (!line.trimmed().isEmpty() && !line.startsWith(u'#'))
            rows.push_back(line.trimmed().split(u'\t'));
    }
    return rows;
}

// Prints a table's hit rate and its misses, records it, and returns it in per cent.
double ReportHits(const char* what, int found, int total, const QStringList& misses) {
    const double share = total > 0 ? 100.0 * found / total : 0.0;
    std::printf("%s: %d of %d (%.1f %%)\n", what, found, total, share);
    for (const QString& miss : misses)
        std::printf("  missed %s\n", qPrintable(miss));
    ::testing::Test::RecordProperty(std::string(what) + " found", found);
    ::testing::Test::RecordProperty(std::string(what) + " total", total);
    return share;
}

class ShippedDictionary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        lookup = new WordLookup;
        if (!lookup->Load(ProgramFolder)) {
            delete lookup;
            lookup = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete lookup;
        lookup = nullptr;
    }
    void SetUp() override {
        if (!lookup)
            GTEST_SKIP() << "no converted dictionary in " << ProgramFolder.toStdString();
    }
    static WordLookup* lookup;
};
WordLookup* ShippedDictionary::lookup = nullptr;

TEST_F(ShippedDictionary, HasTheSizeOfADesktopDictionary) {
    EXPECT_GT(lookup->Dictionary().Count(), 350'000);
    EXPECT_GT(lookup->ChineseIndex().Count(), 300'000);
}

TEST_F(ShippedDictionary, FindsEnglishWordsWithTheirIpa) {
    lookup->KeywordChanged("Abandon");
    EXPECT_EQ(lookup->Display().word, "abandon");
    EXPECT_EQ(lookup->Display().pronounce, U("/əˈbændən/"));
    EXPECT_TRUE(lookup->Display().explanation.startsWith(U("vt. 放弃, 抛弃")));
}

TEST_F(ShippedDictionary, ChineseTermsListTheirCommonWordsFirst) {
    const struct {
        const char* term;
        const char* first;
        const char* leftOut; // a misspelling or an inflected form of the first word
    } cases[] = {
        {"放弃", "abandon", nullptr},
        {"苹果", "apple", nullptr},
        {"电脑", "computer", "comput"},
        {"重要", "important", "inportant"},
        {"钱", "money", nullptr},
        {"快乐", "happy", nullptr},
        {"美丽", "beautiful", "beau-ti-ful"},
        {"吃", "eat", "ated"},
    };
    for (const auto& c : cases) {
        lookup->KeywordChanged(U(c.term));
        const QStringList words = lookup->ListItems();
        EXPECT_LE(words.size(), 20) << c.term;
        EXPECT_EQ(words.value(0), c.first) << c.term << ": " << words.join(", ").toStdString();
        if (c.leftOut) {
            EXPECT_FALSE(words.contains(c.leftOut)) << c.term;
        }
    }
}

TEST_F(ShippedDictionary, HoldsEverydayPhrases) {
    for (const char* phrase :
         {"give up", "take off", "carry out", "a lot of", "in front of", "look after", "put off"}) {
        lookup->KeywordChanged(phrase);
        EXPECT_EQ(lookup->Display().word, phrase);
        EXPECT_FALSE(lookup->Display().explanation.isEmpty()) << phrase;
    }
    // Technical terms of several words stay out.
    for (const char* term : {"dinitrosalicylic acid reagent", "duodenal smear", "toll line"}) {
        lookup->KeywordChanged(term);
        EXPECT_NE(lookup->Display().word, term);
    }
}

// The everyday keyword table: how many keywords list an expected word among the first three
// words, as the lookup window shows them.
TEST_F(ShippedDictionary, EverydayKeywordsListAnExpectedWordAmongTheFirstThree) {
    int keywords = 0;
    int found = 0;
    QStringList misses;
    for (const QStringList& fields : TableRows(LEXARION_KEYWORD_TABLE)) {
        ASSERT_EQ(fields.size(), 2) << fields.join(u' ').toStdString();
        const QStringList expected = fields[1].split(u'|');
        lookup->KeywordChanged(fields[0]);
        const QStringList firstThree = lookup->ListItems().mid(0, 3);
        ++keywords;
        const bool hit = std::any_of(expected.begin(), expected.end(), [&](const QString& w) {
            return firstThree.contains(w, Qt::CaseInsensitive);
        });
        if (hit)
            ++found;
        else
            misses.append(fields[0] + QStringLiteral(": ") + firstThree.join(QStringLiteral(", ")));
    }
    ASSERT_GE(keywords, 60);
    const double share = ReportHits("everyday keywords with an expected word among the first three",
                                    found, keywords, misses);
    EXPECT_GE(share, 90.0);
}

// The inflected forms of running text: typing the form shows the base word a learner expects,
// named as its form ("went": go 的过去式), or the form's own entry with the base word beside it.
TEST_F(ShippedDictionary, InflectedFormsOfRunningTextLeadToTheirBaseWord) {
    int forms = 0;
    int found = 0;
    int first = 0;
    QStringList misses;
    for (const QStringList& fields : TableRows(LEXARION_WORDFORM_TABLE)) {
        ASSERT_EQ(fields.size(), 2) << fields.join(u' ').toStdString();
        lookup->KeywordChanged(fields[0]);
        ++forms;
        QStringList bases;
        for (const BaseWord& base : lookup->Extras().bases)
            bases.append(base.word);
        if (bases.contains(fields[1]))
            ++found;
        else
            misses.append(fields[0] + QStringLiteral(" -> ") + bases.join(QStringLiteral(", ")));
        first += bases.value(0) == fields[1];
    }
    ASSERT_EQ(forms, 200);
    ReportHits("inflected forms whose base word is named first", first, forms, {});
    EXPECT_GE(ReportHits("inflected forms leading to the expected base word", found, forms, misses),
              98.0);

    // A form shows its base word's forms named; a form that is no headword shows the base's
    // entry.
    lookup->KeywordChanged("went");
    ASSERT_FALSE(lookup->Extras().bases.empty());
    EXPECT_EQ(DescribeBaseWord(lookup->Extras().bases.front()), U("go 的过去式"));
    lookup->KeywordChanged("go");
    EXPECT_NE(std::find(lookup->Extras().forms.begin(), lookup->Extras().forms.end(),
                        WordForm{'p', "went"}),
              lookup->Extras().forms.end());
}

// Common misspellings: the word meant is among the first three suggestions; typed into the
// lookup, a misspelling leads to the word meant first (a misspelt headword shows the entry of the
// word meant, any other keyword suggests it first).
TEST_F(ShippedDictionary, MisspellingsLeadToTheWordMeant) {
    int words = 0;
    int found = 0;
    int first = 0;
    int headwords = 0;
    QStringList misses;
    QStringList notFirst;
    for (const QStringList& fields : TableRows(LEXARION_MISSPELLING_TABLE)) {
        ASSERT_EQ(fields.size(), 2) << fields.join(u' ').toStdString();
        ++words;
        const QStringList suggested = SpellSuggestions(lookup->Dictionary(), lookup->Files().info,
                                                       lookup->Files().Spelling(), fields[0], 3);
        if (suggested.contains(fields[1]))
            ++found;
        else
            misses.append(fields[0] + QStringLiteral(": ") + suggested.join(QStringLiteral(", ")));

        lookup->KeywordChanged(fields[0]);
        const LookupExtras& extras = lookup->Extras();
        const bool misspelt = !extras.misspelling.isEmpty();
        headwords += misspelt;
        EXPECT_NE(lookup->Display().explanation, QString::fromUtf16(LookupPrompt))
            << fields[0].toStdString();
        const QString shown = misspelt ? lookup->Display().word : extras.suggestions.value(0);
        if (shown == fields[1])
            ++first;
        else
            notFirst.append(fields[0] + QStringLiteral(": ") + shown);
    }
    ASSERT_EQ(words, 50);
    EXPECT_GE(ReportHits("misspellings with the word meant among the first three suggestions",
                         found, words, misses),
              90.0);
    ReportHits("misspellings the lookup shows as the word meant", headwords, words, {});
    // The others are words of their own in the source ("calender", "wich") or suggest a nearer
    // word first ("basicly": basic).
    EXPECT_GE(ReportHits("misspellings leading to the word meant first", first, words, notFirst),
              66.0);

    // The misspelt headwords learners met.
    for (const char* misspelling : {"begining", "untill", "accomodate", "arguement"}) {
        lookup->KeywordChanged(misspelling);
        EXPECT_EQ(lookup->Extras().misspelling, misspelling);
        EXPECT_EQ(lookup->Display().word, lookup->Extras().meant) << misspelling;
    }
    lookup->KeywordChanged("begining");
    EXPECT_EQ(lookup->Display().word, "beginning");
    // Words of their own, regional spellings and forms that look like slips are left alone.
    for (const char* word : {"calender", "regnal", "phosphite", "deprecation", "stabile", "odour",
                             "colour", "travelled", "opens", "realise", "centre", "jewellery"}) {
        lookup->KeywordChanged(word);
        EXPECT_EQ(lookup->Extras().misspelling, QString()) << word;
    }
}

// Common phrasal verbs explain their everyday sense first ("grow up": 长大), as the reviewed
// table gives it.
TEST_F(ShippedDictionary, PhrasalVerbsExplainTheirEverydaySenseFirst) {
    int phrases = 0;
    for (const QStringList& fields : TableRows(LEXARION_EVERYDAY_SENSES)) {
        ASSERT_EQ(fields.size(), 2) << fields.join(u' ').toStdString();
        ++phrases;
        lookup->KeywordChanged(fields[0]);
        const QString first = fields[1].section(u',', 0, 0).trimmed();
        EXPECT_TRUE(lookup->Display().explanation.startsWith(first))
            << fields[0].toStdString() << ": " << lookup->Display().explanation.toStdString();
    }
    EXPECT_GE(phrases, 30);
    lookup->KeywordChanged("grow up");
    EXPECT_TRUE(lookup->Display().explanation.startsWith(U("长大, 成长, 成熟")))
        << lookup->Display().explanation.toStdString();
}

// Under a word, its common phrases; beside it, its exam tags, Collins stars and Oxford mark.
TEST_F(ShippedDictionary, WordsShowTheirPhrasesAndMarks) {
    lookup->KeywordChanged("give");
    const QStringList phrases = lookup->Extras().phrases;
    for (const char* phrase : {"give up", "give in", "give away"})
        EXPECT_TRUE(phrases.contains(phrase)) << phrase << ": " << phrases.join(", ").toStdString();
    const QString marks = lookup->Extras().marks;
    for (const char* mark : {"中考", "高考", "雅思", "柯林斯★★★★★", "牛津3000", "最常用词"})
        EXPECT_TRUE(marks.contains(U(mark))) << mark << ": " << marks.toStdString();
    // A keyword nothing begins with is offered the nearest headwords.
    lookup->KeywordChanged("recieve");
    EXPECT_EQ(lookup->Extras().suggestions.value(0), "receive");
    EXPECT_EQ(lookup->Display().word, "-");
}

TEST(ShippedStudyLists, EachHasItsDescriptionAndShortExplanations) {
    const char* files[] = {"cet-4.wsl",  "cet-6.wsl", "zhongkao.wsl", "gaokao.wsl",
                           "kaoyan.wsl", "toefl.wsl", "ielts.wsl",    "gre.wsl"};
    if (!QFileInfo::exists(ProgramFolder + "/Dicts/cet-4.wsl"))
        GTEST_SKIP() << "no study lists in " << ProgramFolder.toStdString();
    for (const char* file : files) {
        const QString path = ProgramFolder + "/Dicts/" + file;
        WordList list;
        qint32 current = 0;
        ASSERT_TRUE(LoadWordList(path, list, current)) << file;
        EXPECT_GT(list.Count(), 1000) << file;
        EXPECT_FALSE(ReadWordListDescription(path).value_or(QString()).isEmpty()) << file;
        qint32 withIpa = 0;
        QSet<QString> words;   // folded, to find duplicates
        QSet<QString> written; // as written
        for (qint32 i = 1; i <= list.Count(); ++i) {
            const QString line = list.Item(i);
            EXPECT_LE(EntryExplanation(line, QString()).size(), 40) << line.toStdString();
            withIpa += EntryPronounce(line, QString()).startsWith(u'/');
            const QString word = EntryWord(line, QString());
            EXPECT_FALSE(words.contains(word.toLower())) << file << ": " << word.toStdString();
            words.insert(word.toLower());
            written.insert(word);
        }
        EXPECT_GE(withIpa * 100, list.Count() * 95) << file;
        // Neither misspellings nor ordinary words in capitals ("CORE" for core).
        for (const char* wrong : {"reservior", "uptodate", "CORE", "FAX"})
            EXPECT_FALSE(written.contains(wrong)) << file << ": " << wrong;
    }
}

TEST(ShippedStudyLists, ExplanationsBeginWithTheMainSense) {
    const QString path = ProgramFolder + "/Dicts/cet-4.wsl";
    if (!QFileInfo::exists(path))
        GTEST_SKIP() << "no study lists in " << ProgramFolder.toStdString();
    WordList list;
    qint32 current = 0;
    ASSERT_TRUE(LoadWordList(path, list, current));
    QHash<QString, QString> explanations;
    for (qint32 i = 1; i <= list.Count(); ++i)
        explanations.insert(EntryWord(list.Item(i), QString()), EntryExplanation(list.Item(i), {}));
    const struct {
        const char* word;
        const char* begins;
    } cases[] = {
        {"convert", "vt. "}, {"core", "n. 核心"}, {"reservoir", "n. "}, {"abandon", "vt. 放弃"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(explanations.contains(c.word)) << c.word;
        EXPECT_TRUE(explanations.value(c.word).startsWith(U(c.begins)))
            << c.word << ": " << explanations.value(c.word).toStdString();
    }
}

// The lists most frequent first; the whole list holds the school words the exam assumes; the
// share of each list's words with an example sentence (printed, and at least 90 % for cet-4).
TEST(ShippedStudyLists, MostFrequentFirstWithSentencesAndWholeLists) {
    if (!QFileInfo::exists(ProgramFolder + "/Dicts/cet-4-full.wsl") ||
        !QFileInfo::exists(ProgramFolder + "/Dicts/All_ex.idx"))
        GTEST_SKIP() << "no whole lists or sentences in " << ProgramFolder.toStdString();
    const std::shared_ptr<const LookupFiles> files = LoadLookupFiles(ProgramFolder);
    ASSERT_TRUE(files);
    auto load = [](const char* file) {
        WordList list;
        qint32 current = 0;
        EXPECT_TRUE(LoadWordList(ProgramFolder + "/Dicts/" + file, list, current)) << file;
        return list;
    };
    const WordList cet4 = load("cet-4.wsl");
    QStringList first;
    for (qint32 i = 1; i <= 5; ++i)
        first.append(EntryWord(cet4.Item(i), QString()));
    std::printf("cet-4.wsl begins: %s\n", qPrintable(first.join(", ")));
    const std::optional<WordInfo> top = files->info.Find(first.first());
    ASSERT_TRUE(top);
    EXPECT_LE(top->rank, 200) << first.first().toStdString();

    const WordList whole = load("cet-4-full.wsl");
    QHash<QString, QString> explanations;
    for (qint32 i = 1; i <= whole.Count(); ++i)
        explanations.insert(EntryWord(whole.Item(i), {}), EntryExplanation(whole.Item(i), {}));
    EXPECT_GT(whole.Count(), cet4.Count());
    for (const char* word : {"receive", "study", "important"})
        EXPECT_TRUE(explanations.value(word).endsWith(SchoolWordMark)) << word;
    EXPECT_FALSE(explanations.value("abandon").endsWith(SchoolWordMark));

    for (const ShippedList& shipped : ShippedLists()) {
        if (shipped.whole)
            continue;
        const WordList list = load(shipped.fileName);
        qint32 covered = 0;
        for (qint32 i = 1; i <= list.Count(); ++i)
            covered += !ExampleSentences(*files, EntryWord(list.Item(i), {})).empty();
        const double share = 100.0 * covered / std::max(1, list.Count());
        std::printf("%-14s %5d of %5d words with a sentence (%.1f %%)\n", shipped.fileName, covered,
                    list.Count(), share);
        if (QByteArrayView(shipped.fileName) == "cet-4.wsl") {
            EXPECT_GE(share, 90.0);
        }
    }
}

TEST(ShippedTips, FortyShortTipsInTheCodePage) {
    const QDir tips(ProgramFolder + "/Tips");
    if (!tips.exists())
        GTEST_SKIP() << "no Tips folder in " << ProgramFolder.toStdString();
    const QStringList names = tips.entryList(QDir::Files, QDir::Name);
    EXPECT_GE(names.size(), 40);
    for (const QString& name : names) {
        const std::optional<QByteArray> bytes =
            ReadFileBytes(tips.filePath(name), FileKind::BuildInput).bytes;
        ASSERT_TRUE(bytes) << name.toStdString();
        EXPECT_EQ(DetectEncoding(*bytes), TextEncoding::Gb18030) << name.toStdString();
        EXPECT_EQ(bytes->count("\n"), bytes->count("\r\n")) << name.toStdString();
        const QString text = DecodeAnsi(*bytes);
        EXPECT_LE(text.count(u"\r\n"), 15) << name.toStdString();
        EXPECT_FALSE(text.contains(QChar(0xFFFD))) << name.toStdString();
    }
}

} // namespace
