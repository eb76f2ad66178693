#pragma once

// The lines of Dicts/All_ex.idx (format in dictionary/wordcontext.h): for each headword, the
// example sentences of WordNet that use it, best first, and the common headwords WordNet gives as
// its synonyms and antonyms.

#include "dictbuild/dictionarybuilder.h"
#include "dictbuild/wordnet.h"
#include "dictionary/wordcontext.h"

#include <QStringList>
#include <vector>

namespace lexarion::dictbuild {

// An example longer than this many characters is no short sentence and is not kept.
inline constexpr int LongestSentence = 110;
// Nor one of fewer words than this.
inline constexpr int FewestSentenceWords = 3;
// At most this many near and opposite words are listed, from the word's first NearSenses senses.
inline constexpr int NearWordsPerWord = 8;
inline constexpr int OppositeWordsPerWord = 5;
inline constexpr int NearSenses = 3;

// True when an example reads as a whole sentence (a subject and a finite verb) rather than a
// phrase: it has at least four words, and a pronoun, or after its first word a form of "be",
// "have", "do" or a modal or a past tense (a word of five letters or more ending in "ed"); or
// it starts with a capital and ends with ".", "!" or "?".
bool IsWholeSentence(QStringView example);

// The example as shown: a whole sentence starts with a capital letter and ends with a stop.
QString ShownExample(const QString& example, bool whole);

// The sentences of each entry, with the word marked: the examples of WordNet that use the
// headword or one of its inflected forms (as whole words, written as the source writes them,
// but for the capital that begins a sentence: "aid" is used by "Aid was sent", not by "AIDS"
// nor by a proper noun), short ones only (see
// LongestSentence), in this order: those of the word's own senses before those of other
// synsets that happen to use it, whole sentences before fragments, the word's more frequent
// senses before its others, shorter before longer. At most SentencesPerWord, no two alike.
std::vector<std::vector<ExampleSentence>> ChooseSentences(const std::vector<LookupEntry>& entries,
                                                          const WordNet& wordnet);

// The common headwords (EverydayWords::CommonRank, or an exam tag) among the other words of the
// entry's first NearSenses senses of the part of speech of its most frequent one, and among the
// words its senses' antonym pointers lead to.
QStringList NearWordsOf(const std::vector<LookupEntry>& entries, qint32 entry,
                        const WordNet& wordnet);
QStringList OppositeWordsOf(const std::vector<LookupEntry>& entries, qint32 entry,
                            const WordNet& wordnet);

// The lines, in the entries' order (sorted by CompareWords), for the entries that have a
// sentence or a related word. `coverage`, when given, receives per entry whether it has a
// sentence.
QStringList WordContextLines(const std::vector<LookupEntry>& entries, const WordNet& wordnet,
                             std::vector<bool>* coverage = nullptr);

} // namespace lexarion::dictbuild
