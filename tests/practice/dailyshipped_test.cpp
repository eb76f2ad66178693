// The daily session's questions over the dictionary the build converted into its program folder
// (skipped when the build has not made it): for words of the CET-4 list, the wrong options of
// each kind keep the rules over the whole dictionary, and none is a near or opposite word.

#include "dictionary/lookupfiles.h"
#include "dictionary/spellsuggest.h"
#include "dictionary/wordcontext.h"
#include "memory/memorymodel.h"
#include "practice/dailyquestion.h"
#include "wordlist/listentry.h"
#include "wordlist/wordentry.h"

#include <QFileInfo>
#include <QSet>
#include <cstdio>
#include <gtest/gtest.h>

using namespace lexarion;

namespace {

// The program folder comes from a build-time macro; the converted dictionary and the CET-4 list
// are both read from its Dicts folder.
const QString ProgramFolder = QStringLiteral(LEXARION_PROGRAM_FOLDER);

TEST(ShippedDailyQuestions, WrongOptionsKeepTheRulesOverTheWholeDictionary) {
    // Only the index file decides the skip; if it exists but the rest cannot be loaded, the
    // assertions below fail instead.
    if (!QFileInfo(ProgramFolder + QStringLiteral("/Dicts/All_info.idx")).isFile())
        GTEST_SKIP() << "the build has not converted the dictionary";
    const std::shared_ptr<const LookupFiles> files = LoadLookupFiles(ProgramFolder);
    ASSERT_TRUE(files);
    const auto words = std::make_shared<QuizWords>(files);
    // More than 30000 quiz words shows that the whole dictionary was loaded.
    ASSERT_GT(words->Size(), 30000);
    const std::optional<QList<ListEntry>> list =
        ReadListEntries(ProgramFolder + QStringLiteral("/Dicts/cet-4.wsl"));
    ASSERT_TRUE(list);
    // Each kind passes its two flags to Distractors: Meaning draws by meaning, while Word and
    // Listening draw by close spelling.
    const struct {
        QuestionKind kind;
        bool closeSpelling;
        bool byMeaning;
    } kinds[] = {{QuestionKind::Meaning, false, true},
                 {QuestionKind::Word, true, false},
                 {QuestionKind::Listening, true, false}};
    // One generator with a fixed seed serves all three kinds, so every run draws the same options,
    // and a kind's draws depend on the kinds before it.
    std::mt19937 random(2026);
    for (const auto& k : kinds) {
        int asked = 0;
        int made = 0;
        int options = 0;
        int samePos = 0;
        int distance = 0;
        // Every eighth entry is asked, so a list of 4000 entries gives 500 questions per kind.
        for (qsizetype i = 0; i < list->size(); i += 8) {
            const ListEntry& entry = (*list)[i];
            const QuizWord answer{entry.word, entry.explanation, 0};
            ++asked;
            const std::vector<QuizWord> wrong =
                words->Distractors(answer, 3, k.closeSpelling, k.byMeaning, random);
            // A word with fewer than three wrong options counts as asked but not made, and gets no
            // further checks.
            if (wrong.size() < 3)
                continue;
            ++made;
            SCOPED_TRACE(entry.word.toStdString());
            const std::optional<QuizWord> known = words->Find(entry.word);
            // Senses and part of speech come from the list's explanation first; the dictionary's
            // entry adds its senses, and supplies the part of speech only when the list gives
            // none.
            QStringList senses = SensesOf(entry.explanation);
            PartOfSpeech pos = MainPartOfSpeech(entry.explanation);
            if (known) {
                senses += SensesOf(known->explanation);
                if (pos == NoPartOfSpeech)
                    pos = MainPartOfSpeech(known->explanation);
            }
            const QStringList forms = words->FormsOf(entry.word);
            // Its near and opposite words would be a second right answer, or give it away.
            QSet<QString> related;
            for (const QString& r :
                 NearWords(*files, entry.word) + OppositeWords(*files, entry.word))
                related.insert(MemoryModel::Key(r));
            // The set starts with what the answer shows, its short meaning or its key; once the
            // three wrong options are added, a size of 4 means no two options look alike.
            QSet<QString> shown{k.byMeaning ? ShortMeaning(entry.explanation)
                                            : MemoryModel::Key(entry.word)};
            for (const QuizWord& w : wrong) {
                ++options;
                samePos += MainPartOfSpeech(w.explanation) == pos;
                EXPECT_FALSE(ShareSense(senses, SensesOf(w.explanation))) << w.word.toStdString();
                EXPECT_FALSE(forms.contains(MemoryModel::Key(w.word))) << w.word.toStdString();
                EXPECT_FALSE(related.contains(MemoryModel::Key(w.word))) << w.word.toStdString();
                EXPECT_FALSE(words->FormsOf(w.word).contains(MemoryModel::Key(entry.word)))
                    << w.word.toStdString();
                shown.insert(k.byMeaning ? ShortMeaning(w.explanation) : MemoryModel::Key(w.word));
                // The answer is lowered before measuring and the wrong word is not; the sum gives
                // the mean printed for each kind.
                distance += EditDistance(entry.word.toLower().toLatin1(), w.word.toLatin1(), 20);
            }
            EXPECT_EQ(shown.size(), 4);
        }
        std::printf("%s: %d of %d words asked; %d of %d wrong options of the same part of "
                    "speech; mean edit distance %.2f\n",
                    qPrintable(QuestionKindName(k.kind)), made, asked, samePos, options,
                    options ? double(distance) / options : 0.0);
        // Integer arithmetic rounds the bound down: 500 asked needs 485 made, and 1455 options
        // need 1411 of the same part of speech.
        EXPECT_GE(made, asked * 97 / 100);
        EXPECT_GE(samePos, options * 97 / 100);
    }
}

} // namespace
