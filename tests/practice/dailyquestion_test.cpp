// The questions of the daily session over a small dictionary in the shipped format: a table of
// words and kinds, each question checked against the rules of its wrong options.

#include "memory/memorymodel.h"
#include "practice/dailyfixture.h"
#include "practice/dailyquestion.h"

#include <gtest/gtest.h>

using namespace lexarion;
using namespace lexarion::testing;

namespace {

struct Loaded {
    TempProgramFolder folder;
    std::shared_ptr<const LookupFiles> files;
    std::shared_ptr<const QuizWords> words;
    Loaded() {
        WriteFixtureDictionary(folder);
        files = LoadLookupFiles(folder.Path());
        words = std::make_shared<QuizWords>(files);
    }
};

const FixtureWord* FixtureOf(const QString& word) {
    for (const FixtureWord& w : FixtureWords()) {
        if (QString::fromUtf8(w.word) == word)
            return &w;
    }
    return nullptr;
}

// The fixture word an option shows (its word, or its short meaning).
const FixtureWord* FixtureOfOption(const QString& option, bool byMeaning) {
    for (const FixtureWord& w : FixtureWords()) {
        const QString shown =
            byMeaning ? ShortMeaning(QString::fromUtf8(w.explanation)) : QString::fromUtf8(w.word);
        if (shown == option)
            return &w;
    }
    return nullptr;
}

// Every word with a rank, asked each kind of choice under several draws: four different
// options, the right one where the question says, and each wrong one a real word of the
// answer's part of speech that shares no sense with it and is no form of it.
TEST(DailyQuestionTest, WrongOptionsKeepTheRules) {
    Loaded loaded;
    const QuestionMaker maker(loaded.words);
    int asked = 0;
    for (const FixtureWord& w : FixtureWords()) {
        if (w.rank == 0)
            continue;
        const QuizWord answer{QString::fromUtf8(w.word), QString::fromUtf8(w.explanation), 0};
        for (const QuestionKind kind :
             {QuestionKind::Meaning, QuestionKind::Word, QuestionKind::Listening}) {
            const bool byMeaning = kind == QuestionKind::Meaning;
            for (quint32 seed = 1; seed <= 6; ++seed) {
                SCOPED_TRACE(QStringLiteral("%1 %2 seed %3")
                                 .arg(answer.word, QuestionKindName(kind))
                                 .arg(seed)
                                 .toStdString());
                std::mt19937 random(seed);
                const std::optional<DailyQuestion> q = maker.Make(kind, answer, random);
                ASSERT_TRUE(q);
                ++asked;
                ASSERT_EQ(q->options.size(), 4);
                EXPECT_EQ(QSet<QString>(q->options.begin(), q->options.end()).size(), 4);
                ASSERT_GE(q->answer, 0);
                ASSERT_LT(q->answer, 4);
                EXPECT_EQ(q->options[q->answer],
                          byMeaning ? ShortMeaning(answer.explanation) : answer.word);
                const QStringList forms = loaded.words->FormsOf(answer.word);
                for (int i = 0; i < 4; ++i) {
                    if (i == q->answer)
                        continue;
                    const FixtureWord* wrong = FixtureOfOption(q->options[i], byMeaning);
                    ASSERT_TRUE(wrong) << q->options[i].toStdString();
                    const QString explanation = QString::fromUtf8(wrong->explanation);
                    EXPECT_EQ(MainPartOfSpeech(explanation), MainPartOfSpeech(answer.explanation));
                    EXPECT_FALSE(ShareSense(SensesOf(explanation), SensesOf(answer.explanation)));
                    EXPECT_FALSE(forms.contains(MemoryModel::Key(QString::fromUtf8(wrong->word))));
                }
            }
        }
    }
    EXPECT_GT(asked, 100);
}

// The words that must never meet: bank is never asked beside shore (岸) or banker (银行家),
// go never beside its forms went and gone, nor walk (走); happy never beside glad (快乐的).
TEST(DailyQuestionTest, NoSecondRightAnswerAndNoFormOfTheAnswer) {
    Loaded loaded;
    const QuestionMaker maker(loaded.words);
    const struct {
        const char* word;
        QStringList never;
    } cases[] = {
        {"bank", {u"shore"_qs, u"banker"_qs}},
        {"go", {u"went"_qs, u"gone"_qs, u"walk"_qs}},
        {"happy", {u"glad"_qs}},
    };
    for (const auto& c : cases) {
        const FixtureWord* w = FixtureOf(QString::fromUtf8(c.word));
        const QuizWord answer{QString::fromUtf8(w->word), QString::fromUtf8(w->explanation), 0};
        for (quint32 seed = 1; seed <= 30; ++seed) {
            std::mt19937 random(seed);
            for (const QuestionKind kind : {QuestionKind::Word, QuestionKind::Listening}) {
                const std::optional<DailyQuestion> q = maker.Make(kind, answer, random);
                ASSERT_TRUE(q);
                for (const QString& never : c.never)
                    EXPECT_FALSE(q->options.contains(never)) << c.word << " " << seed;
            }
        }
    }
}

// A word a learner meets is asked beside words a learner meets: the rare nouns nearest in rank
// to apple and bread never stand beside them while common ones are there.
TEST(DailyQuestionTest, CommonWordsBesideCommonWords) {
    Loaded loaded;
    const QuestionMaker maker(loaded.words);
    for (const char* word : {"apple", "bread"}) {
        const FixtureWord* w = FixtureOf(QString::fromUtf8(word));
        const QuizWord answer{QString::fromUtf8(w->word), QString::fromUtf8(w->explanation), 0};
        for (quint32 seed = 1; seed <= 20; ++seed) {
            std::mt19937 random(seed);
            for (const QuestionKind kind : {QuestionKind::Word, QuestionKind::Listening}) {
                const std::optional<DailyQuestion> q = maker.Make(kind, answer, random);
                ASSERT_TRUE(q);
                EXPECT_FALSE(q->options.contains(u"abbe"_qs)) << word << " " << seed;
                EXPECT_FALSE(q->options.contains(u"marabou"_qs)) << word << " " << seed;
            }
        }
    }
}

// 例句填空 takes the word out of a sentence (the marked stretch, else the word or a form of it
// found whole) and offers four words; without a sentence that holds the word it is not asked.
TEST(DailyQuestionTest, SentencesLeaveTheWordOut) {
    Loaded loaded;
    const QuestionMaker maker(loaded.words, [](const QString& word) {
        if (word == u"apple")
            return QStringList{u"No fruit here."_qs, u"She ate two {apples} at noon."_qs};
        if (word == u"go")
            return QStringList{u"They went home early."_qs};
        if (word == u"bread")
            return QStringList{u"Breadcrumbs are not bread-like."_qs};
        return QStringList{};
    });
    const struct {
        const char* word;
        const char* prompt;
    } cases[] = {
        {"apple", "She ate two ____ at noon."},
        {"go", "They ____ home early."},
        {"bread", "Breadcrumbs are not ____-like."},
        {"table", nullptr},
    };
    for (const auto& c : cases) {
        const FixtureWord* w = FixtureOf(QString::fromUtf8(c.word));
        const QuizWord answer{QString::fromUtf8(w->word), QString::fromUtf8(w->explanation), 0};
        std::mt19937 random(3);
        const std::optional<DailyQuestion> q = maker.Make(QuestionKind::Sentence, answer, random);
        if (!c.prompt) {
            EXPECT_FALSE(q) << c.word;
            continue;
        }
        ASSERT_TRUE(q) << c.word;
        EXPECT_EQ(q->prompt, QString::fromUtf8(c.prompt));
        ASSERT_EQ(q->options.size(), 4);
        EXPECT_EQ(q->options[q->answer], answer.word);
        EXPECT_FALSE(q->speak);
    }
    std::mt19937 random(3);
    EXPECT_FALSE(QuestionMaker(loaded.words)
                     .Make(QuestionKind::Sentence, {u"apple"_qs, u"n. 苹果"_qs, 0}, random));
}

// The senses of an explanation and its short form as options show it.
TEST(DailyQuestionTest, ExplanationsReadIntoSenses) {
    const struct {
        const char* explanation;
        PartOfSpeech pos;
        QStringList senses;
        const char* shortMeaning;
    } cases[] = {
        {"n. 银行, 堤, 岸；[医] 库",
         Noun,
         {u"银行"_qs, u"堤"_qs, u"岸"_qs, u"库"_qs},
         "n. 银行, 堤, 岸"},
        {"vt. 放弃, 抛弃, 遗弃, 使屈从；n. 放任",
         Verb,
         {u"放弃"_qs, u"抛弃"_qs, u"遗弃"_qs, u"使屈从"_qs, u"放任"_qs},
         "vt. 放弃, 抛弃, 遗弃"},
        {"(defective 的复数) a. 有缺陷的", Adjective, {u"有缺陷的"_qs}, "a. 有缺陷的"},
        {"能力，才干", NoPartOfSpeech, {u"能力"_qs, u"才干"_qs}, "能力, 才干"},
        {"abbr. 美国, 美利坚合众国",
         OtherPartOfSpeech,
         {u"美国"_qs, u"美利坚合众国"_qs},
         "abbr. 美国, 美利坚合众国"},
        {"prep. 在...之上", Preposition, {u"在...之上"_qs}, "prep. 在...之上"},
    };
    for (const auto& c : cases) {
        const QString explanation = QString::fromUtf8(c.explanation);
        EXPECT_EQ(MainPartOfSpeech(explanation), c.pos) << c.explanation;
        EXPECT_EQ(SensesOf(explanation), c.senses) << c.explanation;
        EXPECT_EQ(ShortMeaning(explanation), QString::fromUtf8(c.shortMeaning)) << c.explanation;
    }
    EXPECT_TRUE(ShareSense({u"银行"_qs}, {u"银行家"_qs}));
    EXPECT_TRUE(ShareSense({u"岸"_qs, u"堤"_qs}, {u"海岸"_qs, u"岸"_qs}));
    EXPECT_FALSE(ShareSense({u"岸"_qs}, {u"海岸"_qs})); // one character is no sense held
    EXPECT_FALSE(ShareSense({u"苹果"_qs}, {u"面包"_qs}));
}

} // namespace
