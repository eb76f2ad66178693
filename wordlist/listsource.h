#pragma once

// Word lists of other programs read as a table: spreadsheets' CSV and TSV, Anki's packages and
// KDE's KVTML. Each reader gives the rows with the line (or note) they came from, the names the
// source gives its columns, and the columns it suggests for the word, its explanation and its
// pronunciation; the import (listimport.h) turns the chosen columns into entries.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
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

struct SourceTable {
    QList<SourceRow> rows;
    QStringList columnNames; // empty when the source names none
    qsizetype columnCount = 0;
    ColumnChoice suggested;
    QString error; // why nothing could be read; empty when the source was read
};

// How a text file is read; anything left unset is found from the file.
enum class TextFileEncoding { Detect, Utf8, Gb18030 };
struct TextOptions {
    std::optional<char> separator;
    TextFileEncoding encoding = TextFileEncoding::Detect;
};

// Reads any of the formats, by the file's extension.
SourceTable ReadSource(const QString& path, const TextOptions& options = {});

// CSV or TSV text: a UTF-8 or UTF-16 byte-order mark, else UTF-8 when the bytes are well-formed
// UTF-8, else GB18030 (what Excel writes on a Chinese system). Anki's header lines at the top
// ("#separator:", "#html:", "#columns:", "#… column:") are understood; a first row whose cells
// name the columns (in English, Chinese or Anki's Front/Back) is taken as the header; fields
// that hold HTML (or all fields, under "#html:true") are reduced to text.
SourceTable ReadDelimitedText(QByteArrayView bytes, const TextOptions& options,
                              std::optional<char> defaultSeparator);

// The separator a name stands for, as Anki's "#separator:" and lexarion-lists' --separator give
// it: tab, comma, semicolon, pipe, colon or space, by name or as the character itself.
std::optional<char> SeparatorNamed(QStringView name);

// Which role a column name names: 0 word, 1 explanation, 2 pronunciation, -1 none.
int ColumnRoleOfName(QStringView name);
// The columns a header's names give, each role at the first column naming it; the word and the
// explanation fall back to the first columns no name claims.
ColumnChoice ChoiceFromNames(const QStringList& names);

} // namespace lexarion
