#pragma once

// The questions of the daily session ("今日学习"), without a window: what kinds there are, the
// words a question may offer beside the right one, and a question of a kind made for a word.
//
// Wrong options are real words:
// - of the same part of speech as the answer (the first one its explanation names; only where
//   too few of those are left, of any),
// - of a similar frequency (the dictionary information's rank), and for the kinds that show
//   English words, close in spelling, so that the learner must know the word, not guess it;
// - for a word a learner meets (an exam's, or marked by Collins or Oxford), words a learner
//   meets, so that no option is given away by being obscure;
// - never sharing a sense with the answer (no Chinese meaning of one is a meaning of the other,
//   or holds it), so that no question has two right answers;
// - never a form of the answer, nor the answer a form of them ("went" is no wrong option for
//   "go");
// - never one of the answer's near or opposite words (近义词, 反义词: "glad" is no wrong option
//   for "happy", nor "sad");
// - four options, all different as shown.
// They are taken from the dictionary's one-word headwords that have a frequency rank, indexed
// once at the first question; without a dictionary, from the words of the current list.

#include "dictionary/lookupfiles.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace lexarion {

enum class QuestionKind : quint8 {
    Meaning,   // 看词选义: the word (spoken) and four Chinese meanings
    Word,      // 看义选词: a meaning and four English words
    Listening, // 听音辨词: the word spoken and four written words
    Dictation, // 听写: the word spoken, typed
    Spelling,  // 拼写: a meaning, the word typed
    Sentence,  // 例句填空: an English sentence with the word left out and four words
};

// "看词选义", "看义选词", "听音辨词", "听写", "拼写", "例句填空".
QString QuestionKindName(QuestionKind kind);
// The kind a name gives ("meaning", "word", "listening", "dictation", "spelling", "sentence"),
// for the command line; none for another name.
std::optional<QuestionKind> QuestionKindNamed(QStringView name);
// True for the kinds answered by typing.
bool IsTypedKind(QuestionKind kind);

struct DailyQuestion {
    QuestionKind kind = QuestionKind::Meaning;
    // The word asked for, as its list spells it.
    QString word;
    // What the question shows: the word (看词选义), a meaning (看义选词, 拼写), the sentence with
    // "____" where the word was (例句填空); empty where the word is only heard.
    QString prompt;
    // Four options for a choice; empty for a typed answer.
    QStringList options;
    // The right option, 0 to 3; -1 for a typed answer.
    int answer = -1;
    // Speak the word when the question appears (看词选义, 听音辨词, 听写).
    bool speak = false;

    bool Typed() const { return options.isEmpty(); }
    // True when `typed` is the word: letter case, spaces around it and runs of spaces inside a
    // phrase do not count.
    bool IsRightTyped(QStringView typed) const;
};

// A word as questions use it: its spelling, its explanation and its frequency rank (0: none).
struct QuizWord {
    QString word;
    QString explanation;
    qint32 rank = 0;
};

// The parts of speech an explanation names by their marks ("n.", "vt.", "a.", "prep."…):
// "vt. 放弃；n. 放任" names verbs and nouns. The first is the word's main one.
enum PartOfSpeech : quint8 {
    NoPartOfSpeech = 0,
    Noun,
    Verb,
    Adjective,
    Adverb,
    Preposition,
    Conjunction,
    Pronoun,
    Numeral,
    Interjection,
    OtherPartOfSpeech, // abbreviations, articles, prefixes and the like
};
inline constexpr int PartOfSpeechCount = OtherPartOfSpeech + 1;
// The part of speech the explanation names first; NoPartOfSpeech when it names none.
PartOfSpeech MainPartOfSpeech(QStringView explanation);
// The Chinese senses of an explanation: its pieces between commas and semicolons, without the
// parts of speech, the subject marks ("[医]") and the notes in brackets.
QStringList SensesOf(QStringView explanation);
// True when a sense of one is a sense of the other, or holds it (two characters at least).
bool ShareSense(const QStringList& a, const QStringList& b);
// The explanation as an option shows it: its first part of speech with at most three senses,
// without subject marks ("n. 银行, 堤, 岸").
QString ShortMeaning(QStringView explanation);

// English example sentences holding a word, for 例句填空, best first; none while the dictionary
// has none. A sentence may mark the word (or the form of it it uses) between "{" and "}", as
// the dictionary's sentences do; an unmarked one is searched for the word and its forms.
using SentenceFinder = std::function<QStringList(const QString& word)>;

// The words wrong options are taken from, indexed at the first question: the dictionary's
// one-word headwords with a frequency rank (their explanation, rank and forms), or, without a
// dictionary, the entries of a list. Shared by the sessions of a program run.
class QuizWords {
public:
    // The dictionary's words; `fallbackLines` (entry lines of a list) stand in when `files` is
    // null or its dictionary holds no ranked word.
    QuizWords(std::shared_ptr<const LookupFiles> files, QStringList fallbackLines = {});

    // The word as the dictionary (or the list) has it: its explanation and rank; none for a
    // word it does not hold.
    std::optional<QuizWord> Find(const QString& word) const;
    // The dictionary's entry line of the headword `word`; empty without one (or without a
    // dictionary).
    QString DictionaryLine(const QString& word) const;
    // The spellings `word` may take or come from: its forms and the words it is a form of, by
    // key (MemoryModel::Key), the word's own included.
    QStringList FormsOf(const QString& word) const;

    // Up to `count` wrong options for `answer` under the rules above, the nearest in rank (and
    // in spelling when `closeSpelling`) first, drawn by `random` among the best. Their shown
    // texts (the word, or ShortMeaning when `byMeaning`) differ from each other and from the
    // answer's.
    std::vector<QuizWord> Distractors(const QuizWord& answer, int count, bool closeSpelling,
                                      bool byMeaning, std::mt19937& random) const;

    // True when there is a dictionary or a list to take words from.
    bool HasSource() const { return files_ || !fallbackLines_.isEmpty(); }
    // Makes the index now (about a fifth of a second over the shipped dictionary), so that the
    // first question does not wait for it: for the program to call once it is idle.
    void Prepare() const { Index(); }
    // The number of words indexed (the index is made by this call if not yet).
    int Size() const;

private:
    struct Entry {
        QString word;
        QString explanation;
        qint32 rank = 0;
        PartOfSpeech pos = NoPartOfSpeech;
        quint32 letters = 0;
        // An exam's word, or marked by Collins or Oxford: one a learner meets.
        bool common = false;
        QStringList forms;
    };
    void Index() const;
    void IndexDictionary() const;
    void IndexLines() const;
    // The entries of one part of speech (or of all, for NoPartOfSpeech), by rank.
    const std::vector<int>& ByRank(PartOfSpeech pos) const;
    // The entries of `list` in the order they are weighed as wrong options for `word` of
    // `rank`: the nearest in rank first; for `closeSpelling`, the near in spelling before them.
    std::vector<int> CandidateOrder(const std::vector<int>& list, qint32 rank, const QString& word,
                                    bool closeSpelling) const;

    std::shared_ptr<const LookupFiles> files_;
    QStringList fallbackLines_;
    mutable bool indexed_ = false;
    mutable std::vector<Entry> entries_;
    mutable QHash<QString, int> byKey_;
    // Index 0: every entry; then one per part of speech, by rank (unranked last).
    mutable std::array<std::vector<int>, PartOfSpeechCount> byRank_;
};

// Makes a question of a kind for a word; none when the kind cannot be asked of it (a choice
// without three wrong options, 例句填空 without a sentence).
class QuestionMaker {
public:
    explicit QuestionMaker(std::shared_ptr<const QuizWords> words, SentenceFinder sentences = {});

    // `answer` is the word with the explanation of its entry (the list's); `random` places the
    // right option and draws the wrong ones.
    std::optional<DailyQuestion> Make(QuestionKind kind, const QuizWord& answer,
                                      std::mt19937& random) const;
    bool HasSentences() const { return bool(sentences_); }
    const QuizWords& Words() const { return *words_; }

private:
    std::shared_ptr<const QuizWords> words_;
    SentenceFinder sentences_;
};

// Up to `count` questions of `kind` on words of `words`, each word asked once, the words drawn
// (and the questions made) by a generator seeded with `seed`, so that the same seed asks the
// same; a word the kind cannot be asked of is passed over.
std::vector<DailyQuestion> DrawQuestions(const QuestionMaker& maker,
                                         const std::vector<QuizWord>& words, QuestionKind kind,
                                         int count, quint32 seed);

} // namespace lexarion
