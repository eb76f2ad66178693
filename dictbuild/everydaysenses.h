#pragma once

// The everyday senses of phrases whose first sense in the source is a rarer one
// (dictbuild/data/everyday_senses.tsv): "grow up" explains 长大, 成长 before 成熟, 成年.

#include "dictbuild/dictionarybuilder.h"

#include <QByteArrayView>
#include <QHash>
#include <QStringList>
#include <vector>

namespace lexarion::dictbuild {

// The table: phrase -> the senses that go first. UTF-8 lines "phrase TAB sense, sense"; blank
// lines and "#" notes are skipped, and so is a line without a TAB or without senses.
QHash<QString, QStringList> ParseEverydaySenses(QByteArrayView text);

// Puts the table's senses first in each entry it names: they open the entry's first line (after
// its part-of-speech marker, if it has one) and the senses of that line that they repeat are
// dropped. The phrases of the table that are no headword are returned.
QStringList ApplyEverydaySenses(std::vector<LookupEntry>& entries,
                                const QHash<QString, QStringList>& table);

} // namespace lexarion::dictbuild
