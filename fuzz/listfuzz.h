#pragma once

// What the fuzz targets of the list readers check on every table they read: the import plan
// accounts for every row, each entry it keeps survives the list file's line, and the export
// to the same format reads back as the same entries.

#include "fuzzsupport.h"
#include "wordlist/listexport.h"
#include "wordlist/listimport.h"
#include "wordlist/listsource.h"
#include "wordlist/wordentry.h"
#include "wordlist/wordlist.h"

namespace lexarion::fuzz {

inline void CheckTable(const SourceTable& table, ListFormat format,
                       SourceTable (*read)(QByteArrayView)) {
    for (const SourceRow& row : table.rows)
        FUZZ_CHECK(row.cells.size() <= table.columnCount);
    // Rows of other programs' formats are cut at the column limit (KVTML's two columns a
    // language, its languages numbered below a thousand, stay within twice that).
    FUZZ_CHECK(table.columnCount <= 2 * MaxSourceColumns);
    const ImportPlan plan = PlanImport(table, table.suggested);
    FUZZ_CHECK(plan.entries.size() + plan.rejected.size() == table.rows.size());
    QList<ListEntry> entries;
    for (const ImportedEntry& e : plan.entries) {
        const QString line = EntryLine(e.entry);
        FUZZ_CHECK(IsEntryLine(line));
        FUZZ_CHECK(EntryWord(line, {}) == e.entry.word);
        FUZZ_CHECK(EntryExplanation(line, {}) == e.entry.explanation);
        FUZZ_CHECK(EntryPronounce(line, {}) == e.entry.pronunciation);
        entries.append(e.entry);
    }
    AnkiExportOptions anki;
    anki.nowMilliseconds = 1700000000000;
    const QByteArray written = ExportBytes(entries, format, anki);
    const SourceTable again = read(written);
    const ImportPlan back = PlanImport(again, again.suggested);
    FUZZ_CHECK(back.rejected.isEmpty());
    FUZZ_CHECK(back.entries.size() == entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        FUZZ_CHECK(back.entries[i].entry == entries[i]);
}

} // namespace lexarion::fuzz
