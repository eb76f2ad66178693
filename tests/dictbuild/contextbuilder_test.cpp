// The words in context: WordNet's files read, the sentences chosen for a headword and their
// order, the near and opposite words, and the file the converter writes, read back by the
// program's reader. The WordNet files in data/wordnet are a few lines in WordNet's own format.

#include "dictbuild/contextbuilder.h"
#include "dictbuild/converter.h"
#include "dictbuild/wordnet.h"
#include "dictionary/lookupfiles.h"
#include "dictionary/wordcontext.h"
#include "support/tempprogramfolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace lexarion;
using namespace lexarion::dictbuild;
using lexarion::testing::TempProgramFolder;

namespace {

const QString WordNetFolder = QStringLiteral(LEXARION_WORDNET_FIXTURE);

WordNet FixtureWordNet() {
    WordNet wordnet;
    QString error;
    EXPECT_TRUE(ReadWordNet(WordNetFolder, wordnet, &error)) << error.toStdString();
    return wordnet;
}

LookupEntry Entry(const char* word, qint32 rank, const char* forms = "") {
    LookupEntry e;
    e.word = QString::fromUtf8(word);
    e.rank = e.sourceRank = rank;
    e.forms = QString::fromUtf8(forms);
    e.lines = {QStringLiteral("n. 词")};
    return e;
}

// The headwords of the fixture, sorted as the converter sorts them.
std::vector<LookupEntry> FixtureEntries() {
    return {Entry("dash", 4000),
            Entry("fast", 800, "r:faster/t:fastest"),
            Entry("give", 98, "p:gave"),
            Entry("give up", 9000),
            Entry("quick", 900),
            Entry("quit", 2000),
            Entry("run", 300, "p:ran/d:run/i:running/3:runs"),
            Entry("slow", 1000),
            Entry("speedy", 50000)};
}

// The sentences of an entry with the marked stretch in braces, as the file writes them.
QStringList Marked(const std::vector<ExampleSentence>& sentences) {
    QStringList texts;
    for (const ExampleSentence& s : sentences) {
        texts.append(s.text.left(s.markStart) + u'{' + s.Marked().toString() + u'}' +
                     s.text.sliced(s.markStart + s.markLength));
    }
    return texts;
}

TEST(WordNetFiles, SynsetsExamplesAndSensesInOrderOfFrequency) {
    const WordNet wordnet = FixtureWordNet();
    ASSERT_EQ(wordnet.synsets.size(), 7u); // the licence lines are passed over
    EXPECT_EQ(GlossExamples(u"stop doing; \"she gave up smoking\"; \"give up alcohol\" - Anon"),
              (QStringList{"she gave up smoking", "give up alcohol"}));

    // run: the verb's sense was tagged more often than the noun's, so it comes first.
    const std::vector<WordNetSense>* run = wordnet.SensesOf("Run");
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->size(), 2u);
    EXPECT_EQ(wordnet.synsets[size_t((*run)[0].synset)].pos, WordNetPos::Verb);
    EXPECT_EQ((*run)[0].tagCount, 20);
    EXPECT_EQ(wordnet.synsets[size_t((*run)[1].synset)].pos, WordNetPos::Noun);
    // A compound's words are joined by a space.
    const std::vector<WordNetSense>* giveUp = wordnet.SensesOf("give up");
    ASSERT_NE(giveUp, nullptr);
    EXPECT_EQ(wordnet.synsets[size_t(giveUp->front().synset)].words,
              (QStringList{"give up", "quit"}));
    // fast: the adjective (tagged) before the adverb (not).
    const std::vector<WordNetSense>* fast = wordnet.SensesOf("fast");
    ASSERT_NE(fast, nullptr);
    ASSERT_EQ(fast->size(), 2u);
    EXPECT_EQ(wordnet.synsets[size_t(fast->front().synset)].pos, WordNetPos::Adjective);
    EXPECT_EQ(wordnet.synsets[size_t(fast->front().synset)].antonyms.size(), 1u);
}

TEST(WordNetFiles, AMissingFileIsAnError) {
    TempProgramFolder folder;
    WordNet wordnet;
    QString error;
    EXPECT_FALSE(ReadWordNet(folder.Path(), wordnet, &error));
    EXPECT_TRUE(error.contains("data.noun"));
}

TEST(ExampleSentences, WholeSentencesFirstThenTheMoreFrequentSenseThenTheShorter) {
    const std::vector<LookupEntry> entries = FixtureEntries();
    const auto chosen = ChooseSentences(entries, FixtureWordNet());
    // run: the whole sentences of its verb sense, then of its noun sense; then the fragments of
    // the verb sense, shorter first, and of the noun sense. Its forms count (ran, running). The
    // sentence of another synset that uses it ("he is running in the race") comes after all of
    // the word's own and is left out at five; the one of over 110 characters and the one of two
    // words are no short sentences.
    EXPECT_EQ(Marked(chosen[6]), (QStringList{
                                     "Don't {run}--you'll be out of breath.",
                                     "She won the {run} easily after a long race across the town.",
                                     "{running} a mile every day",
                                     "the children {ran} to the store",
                                     "the half-mile {run}",
                                 }));
    // A compound is found with its first word's forms; the whole sentence first.
    EXPECT_EQ(Marked(chosen[3]),
              (QStringList{"She {gave up} smoking last year.", "{give up} alcohol"}));
    // fast: its own senses' examples ("the fastest runner" by the form), then the examples of
    // other synsets that use it.
    EXPECT_EQ(Marked(chosen[1]), (QStringList{"a {fast} car", "the {fastest} runner on the team",
                                              "he ran {fast}", "not {fast}"})
                                     .mid(0, 3));
    // A word no example uses has none; "dash" is in run's synsets but no example uses it.
    EXPECT_TRUE(chosen[0].empty());
    EXPECT_TRUE(chosen[8].empty());
}

// A sentence uses a word as a learner reads it: written as the word is, or with the capital
// that begins a sentence; an acronym or a proper noun spelled with the same letters is another
// word.
TEST(ExampleSentences, AWordMatchesAsItIsWrittenOrWithASentencesCapital) {
    const struct {
        const char* word;
        const char* forms;
        const char* example;
        const char* marked; // the sentence as chosen with the word in braces; "" for none
    } cases[] = {
        {"aid", "3:aids", "people with AIDS need care", ""},
        {"aid", "3:aids", "Aid was sent to the region", "{Aid} was sent to the region."},
        {"aid", "3:aids", "they sent aid to the region", "They sent {aid} to the region."},
        {"aid", "3:aids", "she aids the poor", "She {aids} the poor."},
        {"aid", "3:aids", "the AID office was closed", ""},
        {"aid", "", "the war ended. Aid came at last", "The war ended. {Aid} came at last."},
        {"aid", "", "\"Aid came,\" she said", "\"{Aid} came,\" she said."},
        {"aid", "", "the Aid Society met today", ""},
        {"us", "", "the US army landed there", ""},
        {"us", "", "give us a break", "give {us} a break"},
        {"it", "", "IT workers earn well", ""},
        {"polish", "", "the Polish border was closed", ""},
        {"polish", "", "Polish the silver before dinner", "{Polish} the silver before dinner"},
        {"march", "", "they met in March last year", ""},
        {"march", "", "the soldiers march north", "the soldiers {march} north"},
        {"AIDS", "", "people with AIDS need care", "people with {AIDS} need care"},
        {"AIDS", "", "she aids the poor", ""},
        {"Paris", "", "we flew to Paris in May", "We flew to {Paris} in May."},
        {"Paris", "", "the paris of the soul", ""},
        {"give up", "", "the day came. Give up smoking now", "the day came. {Give up} smoking now"},
        {"give up", "", "Give Up Smoking was the show", ""},
    };
    for (const auto& c : cases) {
        WordNet wordnet;
        WordNetSynset synset;
        synset.examples = {QString::fromUtf8(c.example)};
        wordnet.synsets.push_back(synset);
        const auto chosen = ChooseSentences({Entry(c.word, 100, c.forms)}, wordnet);
        const QStringList expected =
            *c.marked ? QStringList{QString::fromUtf8(c.marked)} : QStringList();
        EXPECT_EQ(Marked(chosen[0]), expected) << c.word << ": " << c.example;
    }
}

TEST(ExampleSentences, WholeSentencesAreToldFromFragments) {
    const struct {
        const char* text;
        bool whole;
    } cases[] = {
        {"the dog barked all night", true},         // a past tense after the subject
        {"she is a real dog", true},                // a pronoun
        {"was a big tipper", false},                // a verb without a subject
        {"had a big shock", false},                 // the same
        {"a fast car", false},                      // too short
        {"the rise of the stock market", false},    // a phrase
        {"Nothing ventured, nothing gained.", true} // written as a sentence
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWholeSentence(QString::fromUtf8(c.text)), c.whole) << c.text;
    EXPECT_EQ(ShownExample("the dog barked", true), "The dog barked.");
    EXPECT_EQ(ShownExample("is it late?", true), "Is it late?");
    EXPECT_EQ(ShownExample("a fast car", false), "a fast car");
}

TEST(RelatedWords, CommonHeadwordsOfTheMainSensesAndTheAntonyms) {
    const std::vector<LookupEntry> entries = FixtureEntries();
    const WordNet wordnet = FixtureWordNet();
    // fast: quick, not speedy (no common headword); slow is its antonym and the other way round.
    EXPECT_EQ(NearWordsOf(entries, 1, wordnet), QStringList{"quick"});
    EXPECT_EQ(OppositeWordsOf(entries, 1, wordnet), QStringList{"slow"});
    EXPECT_EQ(OppositeWordsOf(entries, 7, wordnet), QStringList{"fast"});
    EXPECT_EQ(NearWordsOf(entries, 3, wordnet), QStringList{"quit"});
    // run's verb sense: dash; the noun sense shares it and adds nothing.
    EXPECT_EQ(NearWordsOf(entries, 6, wordnet), QStringList{"dash"});
    EXPECT_TRUE(OppositeWordsOf(entries, 6, wordnet).isEmpty());
}

TEST(WordContextFile, TheConverterWritesWhatTheReaderFinds) {
    TempProgramFolder folder;
    folder.Write("ecdict.csv",
                 "word,phonetic,definition,translation,pos,collins,oxford,tag,bnc,frq,exchange,"
                 "detail,audio\n"
                 "fast,fa:st,,a. 快的,,,,cet4,800,800,r:faster/t:fastest,,\n"
                 "quick,kwik,,a. 快的,,,,cet4,900,900,,,\n"
                 "run,rʌn,,v. 跑,,,,cet4,300,300,p:ran/d:run/i:running/3:runs,,\n"
                 "ran,ræn,,v. run的过去式,,,,,5000,5000,0:run/1:p,,\n"
                 "slow,slәu,,a. 慢的,,,,cet4,1000,1000,,,\n");
    folder.Write("LICENSE", "MIT License\n");
    ConversionOptions options;
    options.csvPath = folder.File("ecdict.csv");
    options.licencePath = folder.File("LICENSE");
    options.outputFolder = folder.File("Dicts");
    options.wordnetFolder = WordNetFolder;
    options.wordnetLicencePath = WordNetFolder + QStringLiteral("/LICENSE");
    QString error;
    ASSERT_TRUE(ConvertEcdict(options, nullptr, &error)) << error.toStdString();
    EXPECT_TRUE(folder.Read("Dicts/WORDNET-LICENSE.txt").contains("Princeton University"));

    const std::shared_ptr<const LookupFiles> files = LoadLookupFiles(folder.Path());
    ASSERT_TRUE(files);
    EXPECT_EQ(files->context.Count(), 5); // fast, quick, ran, run, slow
    const std::vector<ExampleSentence> run = ExampleSentences(*files, "run");
    ASSERT_EQ(run.size(), 5u);
    EXPECT_EQ(run[0].text, "Don't run--you'll be out of breath.");
    EXPECT_EQ(run[0].Marked(), u"run");
    // A form that is a headword has sentences of its own; one that is not has its base word's.
    const std::vector<ExampleSentence> ran = ExampleSentences(*files, "ran");
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[0].Marked(), u"ran");
    EXPECT_EQ(ExampleSentences(*files, "runs"), run);
    EXPECT_EQ(NearWords(*files, "fast"), QStringList{"quick"});
    EXPECT_EQ(OppositeWords(*files, "fast"), QStringList{"slow"});
    EXPECT_TRUE(ExampleSentences(*files, "zebra").empty());
}

} // namespace
