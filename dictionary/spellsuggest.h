#pragma once

// Suggestions for a keyword without an entry that no common headword begins with: the headwords
// nearest to it by edit distance, the common ones before the rare ones.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace lexarion {

class LookupFile;
class WordInfoFile;

inline constexpr int MaxSuggestedLength = 40;

// The one-word ASCII headwords of a dictionary by length, each with the set of letters it
// holds, so that a search for near words looks only at words of a near length and letters.
class SpellIndex {
public:
    explicit SpellIndex(const LookupFile& dictionary);

    struct Word {
        quint32 line;    // the line's position in the dictionary (LookupFile::Position)
        quint32 letters; // bit i set when the word holds the letter 'a' + i (any case)
    };
    const std::vector<Word>& OfLength(int length) const { return byLength_[size_t(length)]; }

private:
    std::array<std::vector<Word>, MaxSuggestedLength + 1> byLength_;
};

// The bits of SpellIndex::Word::letters for `word`.
quint32 LetterSet(QByteArrayView word);

// The edit distance (insertions, deletions, substitutions and swaps of two neighbouring letters,
// each counting one) of two ASCII words, ignoring case; any value above `limit` is given as
// limit + 1, which lets the computation stop early.
int EditDistance(QByteArrayView a, QByteArrayView b, int limit);

// At most `count` one-word headwords of `dictionary` within an edit distance of 1 (keywords of
// up to four letters) or 2 of the ASCII `keyword`, best first: ranked by the distance plus a
// weight for rarity (the frequency rank in `info`), so a common word one slip away comes before a
// rare one; a change of the first letter, which writers seldom get wrong, weighs more. None for a
// keyword of fewer than three letters or one that is not ASCII.
// `index` is the dictionary's.
QStringList SpellSuggestions(const LookupFile& dictionary, const WordInfoFile& info,
                             const SpellIndex& index, const QString& keyword, int count = 5);

} // namespace lexarion
