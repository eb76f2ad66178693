// The words in context (Dicts/All_ex.idx): the file's lines read back, the marked word, and the
// sentences and related words found for a word through the loaded lookup files.

#include "dictionary/lookupfiles.h"
#include "dictionary/wordcontext.h"
#include "lookupfixture.h"
#include "support/tempprogramfolder.h"

#include <gtest/gtest.h>

using namespace lexarion;
using lexarion::testing::Gb;
using lexarion::testing::TempProgramFolder;

namespace {

TEST(WordContextLines, ReadWhatIsWrittenAndSkipWhatIsDamaged) {
    WordContext apple;
    apple.word = "apple";
    apple.sentences = {{"She ate an apple.", 11, 5}, {"apples and pears", 0, 6}};
    apple.nearWords = {"fruit"};
    const QString line = ComposeWordContextLine(apple);
    EXPECT_EQ(line, "apple#She ate an {apple}.|{apples} and pears#fruit#");
    WordContext read;
    ASSERT_TRUE(ParseWordContextLine(line, read));
    EXPECT_EQ(read, apple);

    // A brace without its partner marks nothing; empty parts and missing fields are left out.
    ASSERT_TRUE(ParseWordContextLine(u"x|y#a {x| |b}#, ,", read));
    ASSERT_EQ(read.sentences.size(), 2u);
    EXPECT_EQ(read.sentences[0].text, "a x");
    EXPECT_EQ(read.sentences[0].markLength, 0);
    EXPECT_EQ(read.sentences[1].text, "b");
    EXPECT_TRUE(read.nearWords.isEmpty());
    EXPECT_TRUE(read.oppositeWords.isEmpty());
    EXPECT_FALSE(ParseWordContextLine(u"#{a}", read));
}

TEST(WordContextLines, TheMarkedWordIsBoldAndTheRestEscaped) {
    EXPECT_EQ(MarkedSentenceHtml({"Tom & I <ran> home", 9, 3}),
              "Tom &amp; I &lt;<b>ran</b>&gt; home");
    EXPECT_EQ(MarkedSentenceHtml({"a < b", 0, 0}), "a &lt; b");
}

TEST(WordContextFile, FoundForAWordOrItsBaseWordAndOptional) {
    TempProgramFolder folder;
    lexarion::testing::WriteSmallLookupFilesWithInfo(folder);
    {
        // Without the file the lookup works and finds nothing in context.
        const std::shared_ptr<const LookupFiles> files = LoadLookupFiles(folder.Path());
        ASSERT_TRUE(files);
        EXPECT_TRUE(ExampleSentences(*files, "apple").empty());
    }
    folder.Write("Dicts/All_ex.idx", Gb(";例句\r\n"
                                        "abandon#We {abandoned} the old car.#give up#\r\n"
                                        "apple#She ate an {apple}.|{apples} and pears#fruit#\r\n"
                                        "zoo##park#\r\n"));
    LookupFilesCache cache;
    const std::shared_ptr<const LookupFiles> files = cache.Load(folder.Path());
    ASSERT_TRUE(files);
    const std::vector<ExampleSentence> apple = ExampleSentences(*files, " apple ");
    ASSERT_EQ(apple.size(), 2u);
    EXPECT_EQ(apple[0].Marked(), u"apple");
    // "apples" and "abandoned" are forms: their base word's context.
    EXPECT_EQ(ExampleSentences(*files, "apples"), apple);
    EXPECT_EQ(NearWords(*files, "abandoned"), QStringList{"give up"});
    EXPECT_EQ(NearWords(*files, "zoo"), QStringList{"park"});
    EXPECT_TRUE(ExampleSentences(*files, "zoo").empty());
    EXPECT_TRUE(OppositeWords(*files, "apple").isEmpty());
}

} // namespace
