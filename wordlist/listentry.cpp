/*
 * Converts between a ListEntry and the one-line form a word-list file stores, and reads a whole
 * list file into entries field by field.
 */
#include "wordlist/listentry.h"

#include "platform/textfile.h"
#include "wordlist/wordentry.h"
#include "wordlist/wordlist.h"

namespace lexarion {

// An empty explanation still leaves its separator: {"apple", "", ""} gives "apple#".
QString EntryLine(const ListEntry& entry) {
    QString line = entry.word + u'#' + entry.explanation;
    if (!entry.pronunciation.isEmpty())
        line += u'#' + entry.pronunciation;
    return line;
}

// Only ordinary files are read; the position LoadWordList reports in `current` is not used.
std::optional<QList<ListEntry>> ReadListEntries(const QString& path) {
    if (!IsOrdinaryFile(path))
        return std::nullopt;
    WordList list;
    qint32 current = 0;
    if (!LoadWordList(path, list, current))
        return std::nullopt;
    QList<ListEntry> entries;
    entries.reserve(list.Count());
    for (const QString& line : list.Lines())
        entries.append({EntryWord(line, {}), EntryExplanation(line, {}), EntryPronounce(line, {})});
    return entries;
}

} // namespace lexarion
