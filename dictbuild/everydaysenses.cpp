/*
 * Loads a table of phrases and their everyday senses, then rewrites the first translation line of
 * each matching lookup entry so that those senses come first. ParseEverydaySenses turns the text
 * into the table, and ApplyEverydaySenses finds each phrase with HeadwordPosition, so the entries
 * must be in the order BuildLookupEntries produces.
 */
#include "dictbuild/everydaysenses.h"

#include "dictbuild/senses.h"
#include "platform/textfile.h"

namespace lexarion::dictbuild {

// Senses are split on the ASCII "," only, and everything after the first TAB is sense text. A
// blank line has no TAB and is skipped. When a phrase appears twice, `insert` keeps the later
// line.
QHash<QString, QStringList> ParseEverydaySenses(QByteArrayView text) {
    QHash<QString, QStringList> table;
    ForEachLine(text, [&table](QByteArrayView bytes) {
        const QString line = QString::fromUtf8(bytes);
        const qsizetype tab = line.indexOf(u'\t');
        if (line.startsWith(u'#') || tab < 0)
            return;
        QStringList senses;
        for (QStringView sense : QStringView(line).sliced(tab + 1).split(u',')) {
            if (!sense.trimmed().isEmpty())
                senses.append(sense.trimmed().toString());
        }
        const QString phrase = line.first(tab).trimmed();
        if (!phrase.isEmpty() && !senses.isEmpty())
            table.insert(phrase, senses);
    });
    return table;
}

// Example: a first line "v. 成熟, 成年, 长大" with the senses 长大, 成长 becomes "v. 长大, 成长, 成熟, 成年". Only
// the first line changes, and an entry with no lines gains one.
QStringList ApplyEverydaySenses(std::vector<LookupEntry>& entries,
                                const QHash<QString, QStringList>& table) {
    QStringList missing;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const qint32 at = HeadwordPosition(entries, it.key());
        if (at < 0) {
            missing.append(it.key());
            continue;
        }
        QStringList& lines = entries[size_t(at)].lines;
        const QString first = lines.value(0);
        const PartOfSpeechSplit split = SplitPartOfSpeech(first);
        QStringList senses = it.value();
        // The old senses are split on ASCII "," only, so a run joined by "，" stays one sense and
        // is kept unless it equals a table sense.
        for (QStringView sense : split.rest.split(u',')) {
            const QString trimmed = sense.trimmed().toString();
            if (!trimmed.isEmpty() && !senses.contains(trimmed))
                senses.append(trimmed);
        }
        QString line = senses.join(QStringLiteral(", "));
        if (!split.marker.isEmpty())
            line = split.marker.toString() + u' ' + line;
        if (lines.isEmpty())
            lines.append(line);
        else
            lines[0] = line;
    }
    // The hash's iteration order is unspecified, so the missing phrases are sorted to give a
    // stable report.
    missing.sort();
    return missing;
}

} // namespace lexarion::dictbuild
