#pragma once

// Writing a list's entries for other programs, the format by the file's extension: CSV (UTF-8
// with a byte-order mark, so spreadsheets on a Chinese system read it as such) and TSV (UTF-8),
// both headed by 单词, 释义, 音标 (and by Anki's "#html:false" when a field would look like HTML to
// an importer); an Anki package (.apkg); KVTML 2 (.kvtml).

#include "wordlist/ankipackage.h"
#include "wordlist/listentry.h"

#include <QByteArray>
#include <QString>

namespace lexarion {

// The file's bytes; empty when the format cannot be written (an unknown extension, or the Anki
// package failed).
QByteArray ExportBytes(const QList<ListEntry>& entries, ListFormat format,
                       const AnkiExportOptions& anki);
// Writes the file at `path` atomically; `error` says why when it fails.
bool ExportEntries(const QList<ListEntry>& entries, const QString& path,
                   const AnkiExportOptions& anki, QString* error);

} // namespace lexarion
