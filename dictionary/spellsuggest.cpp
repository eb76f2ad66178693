/*
 * Suggests spellings for a keyword that has no entry. SpellIndex walks the dictionary once and
 * files each one-word ASCII headword under its length, with a bit set of its letters.
 * SpellSuggestions looks only at lengths within the edit limit of the keyword and skips words
 * whose letter sets differ by more than the limit. It runs a bounded edit distance on the words
 * that remain, then ranks each match by distance plus a rarity weight from WordInfoFile, with
 * extra weight for a different first letter or any capital. The index stores line positions, so it
 * must be built from the same LookupFile that is later passed with it.
 */
#include "dictionary/spellsuggest.h"

#include "dictionary/lookupfile.h"
#include "dictionary/lookupinfo.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace lexarion {

namespace {

// The rows in EditDistance are fixed arrays of this size plus one, so a longer word is not
// compared.
constexpr int MaxWordLength = MaxSuggestedLength;

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The weight of a word's rarity: 0.3 for the most common words, growing with the logarithm of
// the frequency rank to 1.3 at rank 100,000; a word the source gives no rank weighs 1.5.
double RarityWeight(qint32 rank) {
    // Ranks below 10 count as 10. For example, rank 5 weighs 0.5, rank 1000 weighs 0.9 and rank
    // 100000 weighs 1.3.
    if (rank <= 0)
        return 1.5;
    return 0.3 + std::log10(double(std::max(rank, 10))) / 5.0;
}

constexpr double FirstLetterWeight = 0.6;
constexpr double CapitalWeight = 0.5;

} // namespace

int EditDistance(QByteArrayView a, QByteArrayView b, int limit) {
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    // A difference in length alone needs that many insertions or deletions.
    if (std::abs(n - m) > limit)
        return limit + 1;
    if (n > MaxWordLength || m > MaxWordLength)
        return limit + 1;
    // Three rows of the optimal-string-alignment table.
    std::array<int, MaxWordLength + 1> before{}, previous{}, current{};
    // Turning the empty prefix of a into the first j letters of b takes j insertions.
    for (qsizetype j = 0; j <= m; ++j)
        previous[size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        current[0] = int(i);
        int rowMin = current[0];
        const char ai = Lower(a[i - 1]);
        for (qsizetype j = 1; j <= m; ++j) {
            const char bj = Lower(b[j - 1]);
            // The cheapest of deleting, inserting, or substituting, where a matching letter
            // substitutes for free.
            int d = std::min({previous[size_t(j)] + 1, current[size_t(j - 1)] + 1,
                              previous[size_t(j - 1)] + (ai == bj ? 0 : 1)});
            // A swap of two neighbouring letters reaches back two rows, so "teh" against "the"
            // comes out as 1 and not 2.
            if (i > 1 && j > 1 && ai == Lower(b[j - 2]) && Lower(a[i - 2]) == bj)
                d = std::min(d, before[size_t(j - 2)] + 1);
            current[size_t(j)] = d;
            rowMin = std::min(rowMin, d);
        }
        // No cell of a later row can be smaller than the least cell of this row, so once that
        // exceeds the limit the result must too.
        if (rowMin > limit)
            return limit + 1;
        before = previous;
        previous = current;
    }
    // A final value above the limit is reported as limit + 1, the same value the early exits give.
    return std::min(previous[size_t(m)], limit + 1);
}

// Non-letters are ignored. A repeated letter sets the same bit, so "leter" and "letter" have equal
// sets.
quint32 LetterSet(QByteArrayView word) {
    quint32 set = 0;
    for (char c : word) {
        const char l = Lower(c);
        if (l >= 'a' && l <= 'z')
            set |= 1u << (l - 'a');
    }
    return set;
}

SpellIndex::SpellIndex(const LookupFile& dictionary) {
    dictionary.ReadAheadAll();
    for (LookupFile::Position at = dictionary.First(); at != LookupFile::NoLine;
         at = dictionary.Next(at)) {
        const QByteArrayView line = dictionary.RawLineAt(at);
        // The headword is the bytes before the first '#'. A line without one is skipped.
        const void* hash = std::memchr(line.data(), '#', size_t(line.size()));
        if (!hash)
            continue;
        const QByteArrayView word = line.first(static_cast<const char*>(hash) - line.data());
        // byLength_ has slots 0 to MaxSuggestedLength, so a longer word has nowhere to go.
        if (word.isEmpty() || word.size() > MaxSuggestedLength)
            continue;
        // One-word ASCII headwords only: the byte test also rejects GB18030 lead bytes.
        bool plain = true;
        for (char c : word)
            plain = plain && c != ' ' && uchar(c) < 0x80;
        if (plain)
            byLength_[size_t(word.size())].push_back({quint32(at), LetterSet(word)});
    }
    for (std::vector<Word>& words : byLength_)
        words.shrink_to_fit();
}

QStringList SpellSuggestions(const LookupFile& dictionary, const WordInfoFile& info,
                             const SpellIndex& index, const QString& keyword, int count) {
    if (!IsAsciiText(keyword))
        return {};
    const QByteArray typed = keyword.trimmed().toLatin1();
    if (typed.size() < 3 || typed.size() > MaxSuggestedLength)
        return {};
    // Keywords of three or four letters allow one edit, and longer ones allow two.
    const int limit = typed.size() <= 4 ? 1 : 2;
    const quint32 typedLetters = LetterSet(typed);
    struct Candidate {
        LookupFile::Position line;
        int distance;
        double cost = 0;
    };
    std::vector<Candidate> candidates;
    // The length window runs from limit below to limit above the keyword. For "recieve" (7
    // letters, limit 2) that is lengths 5 to 9, capped at 1 and MaxSuggestedLength.
    const int shortest = std::max(1, int(typed.size()) - limit);
    const int longest = std::min(MaxSuggestedLength, int(typed.size()) + limit);
    for (int length = shortest; length <= longest; ++length) {
        for (const SpellIndex::Word& word : index.OfLength(length)) {
            // Each letter the one has and the other lacks takes an edit of its own.
            if (std::popcount(typedLetters & ~word.letters) > limit ||
                std::popcount(word.letters & ~typedLetters) > limit)
                continue;
            // The word's bytes are the first `length` bytes of its line, since the index placed it
            // by the position of its '#'.
            const QByteArrayView bytes = dictionary.RawLineAt(word.line).first(length);
            const int distance = EditDistance(typed, bytes, limit);
            // A distance of 0 is the keyword itself, ignoring case, so it is not suggested.
            if (distance <= limit && distance > 0)
                candidates.push_back({word.line, distance});
        }
    }
    for (Candidate& c : candidates) {
        const QString word = dictionary.WordAt(c.line);
        const std::optional<WordInfo> about = info.Find(word);
        // A word one edit away at rank 1000 costs 1.9. The same word with a different first letter
        // costs 2.5, as does an unranked word one edit away.
        c.cost = c.distance + RarityWeight(about ? about->rank : 0);
        // word is never empty here, because the index skips empty headwords.
        if (word.at(0).toLower() != QChar::fromLatin1(typed.at(0)).toLower())
            c.cost += FirstLetterWeight;
        if (word != word.toLower())
            c.cost += CapitalWeight;
    }
    // Equal costs in dictionary order.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        // Ties go by line position, which is dictionary order because the file is sorted.
        return a.cost != b.cost ? a.cost < b.cost : a.line < b.line;
    });
    QStringList words;
    for (const Candidate& c : candidates) {
        // A count of zero or less gives an empty list.
        if (words.size() >= count)
            break;
        words.append(dictionary.WordAt(c.line));
    }
    return words;
}

} // namespace lexarion
