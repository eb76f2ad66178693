/*
 * Turns entries into the bytes of an export format and writes them over the target path.
 * FormatForPath picks the format from the path. ExportBytes dispatches either to the CSV/TSV
 * writer here or to the Anki and KVTML writers. ExportEntries refuses unknown types and treats an
 * empty result as a failure.
 */
#include "wordlist/listexport.h"

#include "core/csvreader.h"
#include "platform/filefault.h"
#include "platform/textfile.h"
#include "wordlist/htmltext.h"
#include "wordlist/kvtml.h"

#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace lexarion {

namespace {

// CSV gets the UTF-8 byte order mark and a comma as separator, TSV no mark and a tab; both write
// every field as UTF-8 through AppendCsvRecord.
QByteArray DelimitedText(const QList<ListEntry>& entries, char separator, bool byteOrderMark) {
    QByteArray out;
    if (byteOrderMark)
        out += "\xEF\xBB\xBF";
    // Text that an importer would take for HTML is declared as text in Anki's header line.
    const bool htmlLike = std::any_of(entries.begin(), entries.end(), [](const ListEntry& e) {
        return LooksLikeHtml(e.word) || LooksLikeHtml(e.explanation) ||
               LooksLikeHtml(e.pronunciation);
    });
    if (htmlLike)
        out += "#html:false\r\n";
    // The header row is written even for an empty list, so these two formats never produce empty
    // bytes.
    const QByteArray header[3] = {QStringLiteral("单词").toUtf8(), QStringLiteral("释义").toUtf8(),
                                  QStringLiteral("音标").toUtf8()};
    AppendCsvRecord(out, {header[0], header[1], header[2]}, separator);
    for (const ListEntry& e : entries) {
        const QByteArray fields[3] = {e.word.toUtf8(), e.explanation.toUtf8(),
                                      e.pronunciation.toUtf8()};
        AppendCsvRecord(out, {fields[0], fields[1], fields[2]}, separator);
    }
    return out;
}

} // namespace

// The Anki deck name also serves as the KVTML title; a format not listed yields empty bytes, which
// ExportEntries reports as content it cannot produce.
QByteArray ExportBytes(const QList<ListEntry>& entries, ListFormat format,
                       const AnkiExportOptions& anki) {
    switch (format) {
    case ListFormat::Csv:
        return DelimitedText(entries, ',', true);
    case ListFormat::Tsv:
        return DelimitedText(entries, '\t', false);
    case ListFormat::AnkiPackage:
        return WriteAnkiPackage(entries, anki);
    case ListFormat::Kvtml:
        return WriteKvtml(entries, anki.deckName);
    default:
        return {};
    }
}

bool ExportEntries(const QList<ListEntry>& entries, const QString& path,
                   const AnkiExportOptions& anki, QString* error) {
    const ListFormat format = FormatForPath(path);
    if (format == ListFormat::Unknown || format == ListFormat::WordList) {
        if (error)
            *error = QStringLiteral("不认识的文件类型：%1（可导出 .csv .tsv .apkg .kvtml）")
                         .arg(QFileInfo(path).fileName());
        return false;
    }
    // A blank deck name falls back to the file's complete base name, so "cet-4.backup.apkg" gives
    // "cet-4.backup".
    AnkiExportOptions options = anki;
    if (options.deckName.isEmpty())
        options.deckName = QFileInfo(path).completeBaseName();
    const QByteArray bytes = ExportBytes(entries, format, options);
    // Empty bytes are never written, so a file already at the path is left as it was.
    const SaveFault fault = bytes.isEmpty() ? SaveFault::Failed : ReplaceFile(path, bytes);
    if (fault != SaveFault::None) {
        if (error)
            *error = QStringLiteral("无法写入文件 %1：%2")
                         .arg(path, bytes.isEmpty() ? QStringLiteral("无法生成这种格式的内容。")
                                                    : SaveFaultText(fault));
        return false;
    }
    return true;
}

} // namespace lexarion
