#pragma once

// Generated word-list entries for the list benchmarks: distinct random words with Chinese
// explanations and IPA, some with characters beyond the BMP, quotes and separators.

#include "bench/benchdata.h"
#include "platform/textfile.h"
#include "wordlist/listentry.h"

#include <QList>

namespace lexarion::bench {

inline QString RandomIpa(QRandomGenerator& rng) {
    static const QString symbols = QString::fromUtf8("əæɪʊʌɒɔːˈˌθðʃʒŋɜɑeiaoukstnmlrdbpg");
    const int n = int(rng.bounded(3, 12));
    QString s = u"["_qs;
    for (int i = 0; i < n; ++i)
        s += symbols[rng.bounded(symbols.size())];
    return s + u']';
}

// Distinct entries: random words (every 50th with a character beyond the BMP, every 30th with a
// quote or separator), Chinese explanations with punctuation, IPA.
inline QList<ListEntry> MakeEntries(int count, quint32 seed) {
    QRandomGenerator rng(seed);
    const QStringList words = SortedWords(rng, count, 3, 12);
    static const QString rare[] = {u"𠀀"_qs, u"𪚥"_qs, u"𡃁"_qs, u"𩸽"_qs};
    static const QString marks[] = {u"\""_qs, u","_qs, u";"_qs, u"\t"_qs, u"<b>"_qs, u"&amp;"_qs};
    QList<ListEntry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString word = words[i];
        if (i % 50 == 0)
            word += rare[i / 50 % 4];
        QString explanation =
            u"n. "_qs + RandomChinese(rng, 2, 6) + u"，"_qs + RandomChinese(rng, 1, 4);
        if (i % 30 == 0)
            explanation += marks[i / 30 % 6] + RandomChinese(rng, 1, 2);
        entries.append({word, explanation, i % 7 == 0 ? QString() : RandomIpa(rng)});
    }
    return entries;
}

// `entries` written as a list file in GB18030, as the program writes lists.
inline void WriteListFile(const QList<ListEntry>& entries, const QString& path) {
    QStringList lines;
    lines.reserve(entries.size());
    for (const ListEntry& e : entries)
        lines.append(EntryLine(e));
    WriteFileAtomically(path, EncodeLines(lines, TextEncoding::Gb18030));
}

} // namespace lexarion::bench
