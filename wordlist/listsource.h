#pragma once

// Word lists of other programs read as a table: spreadsheets' CSV and TSV, Anki's packages and
// KDE's KVTML. Each reader gives the rows with the line (or note) they came from, the names the
// source gives its columns, and the columns it suggests for the word, its explanation and its
// pronunciation; the import (listimport.h) turns the chosen columns into entries.

#include "platform/textfile.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace lexarion {

enum class ListFormat { Unknown, Csv, Tsv, AnkiPackage, Kvtml, WordList };

// The format a file's extension names: .csv and .txt (separator found from the text), .tsv,
// .apkg and .colpkg, .kvtml, .wsl.
ListFormat FormatForPath(const QString& path);

// The columns that become the word, the explanation and the pronunciation; -1 for none.
struct ColumnChoice {
    int word = 0;
    int explanation = 1;
    int pronunciation = 2;
    bool operator==(const ColumnChoice&) const = default;
};

struct SourceRow {
    qint64 line = 0; // the 1-based line of a text file, the note's or entry's place otherwise
    QStringList cells;
};

// The most columns a row is read with: a crafted line or note of a million fields would
// otherwise take memory and a column chooser of a million items; the rest are left out, and
// said so.
inline constexpr int MaxSourceColumns = 1000;

struct SourceTable {
    QList<SourceRow> rows;
    QStringList columnNames; // empty when the source names none
    qsizetype columnCount = 0;
    ColumnChoice suggested;
    // Why nothing could be read, or (with rows) why the rest could not; empty when the source
    // was read.
    QString error;
    // What the reader decided or left out that the learner should know, though the rows were
    // read: the encoding of a text that was not plainly one, fields past MaxSourceColumns.
    QStringList notes;
    // The share of the source read so far, from 0 to 1, as a sink sees it with each row.
    double progress = 0;
};

// Takes each row as it is read instead of keeping it in the table, so that a large file is
// brought in without holding its whole table: `head` is the table without rows, its column
// names and suggested choice already as the rest of the file leaves them (a choice of a column
// no row reaches still reads empty cells until it is set to -1 at the end). The sink returns
// false to stop the reading there: the table returned then tells what was read up to that row.
using RowSink = std::function<bool(const SourceTable& head, SourceRow&& row)>;

// How a text file is read; anything left unset is found from the file.
enum class TextFileEncoding { Detect, Utf8, Gb18030 };
struct TextOptions {
    std::optional<char> separator;
    TextFileEncoding encoding = TextFileEncoding::Detect;
};

// The bytes of a file to read from, up to what the program reads of a list; nothing, with
// `error` saying why, when they cannot be read.
std::optional<FileContents> ReadSourceFile(const QString& path, QString* error);

// Reads any of the formats, by the file's extension; with a `sink`, the rows go to it as they
// are read and the table returned holds none.
SourceTable ReadSource(const QString& path, const TextOptions& options = {},
                       const RowSink& sink = {});

// CSV or TSV text: a UTF-8 or UTF-16 byte-order mark, else the encoding the whole text bears
// out (see ChooseTextEncoding). Anki's header lines at the top ("#separator:", "#html:",
// "#columns:", "#… column:") are understood; a first row whose cells name the columns (in
// English, Chinese or Anki's Front/Back) is taken as the header; fields that hold HTML (or all
// fields, under "#html:true") are reduced to text.
SourceTable ReadDelimitedText(QByteArrayView bytes, const TextOptions& options,
                              std::optional<char> defaultSeparator, const RowSink& sink = {});

// How text without a byte-order mark is read when no encoding is chosen: UTF-8 when its bytes
// are well-formed UTF-8 throughout; GB18030 when they are well-formed GB18030 and not UTF-8;
// otherwise whichever has fewer malformed sequences (GB18030 on a tie, as Excel writes on a
// Chinese system), the malformed bytes read as U+FFFD. The last is a close call the learner is
// told of: `note` then says which encoding was used and how many sequences it could not read.
struct TextEncodingChoice {
    bool utf8 = true;
    QString note; // empty unless it was a close call
};
TextEncodingChoice ChooseTextEncoding(QByteArrayView bytes);

// The separator a name stands for, as Anki's "#separator:" and lexarion-lists' --separator give
// it: tab, comma, semicolon, pipe, colon or space, by name or as the character itself.
std::optional<char> SeparatorNamed(QStringView name);
// The separators a learner chooses for a file (lexarion-lists' --separator, the import window's
// choices): tab, comma or semicolon, by name or as the character itself. Any other name, even
// one Anki's header understands, is no choice: a pipe given for a file of commas would read
// every line as one word.
std::optional<char> ChosenSeparatorNamed(QStringView name);

// Which role a column name names: 0 word, 1 explanation, 2 pronunciation, -1 none.
int ColumnRoleOfName(QStringView name);
// The columns a header's names give, each role at the first column naming it; the word and the
// explanation fall back to the first columns no name claims.
ColumnChoice ChoiceFromNames(const QStringList& names);

} // namespace lexarion
