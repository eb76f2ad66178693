#include "wordlist/listsource.h"

#include "core/csvreader.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "wordlist/ankipackage.h"
#include "wordlist/htmltext.h"
#include "wordlist/kvtml.h"
#include "wordlist/wordentry.h"
#include "wordlist/wordlist.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <vector>

namespace lexarion {

namespace {

// The names spreadsheets, the program's own export and Anki give the three columns.
struct ColumnName {
    QStringView name;
    int role;
};
constexpr ColumnName ColumnNames[] = {
    {u"word", 0},        {u"单词", 0},     {u"英文", 0},          {u"词", 0},
    {u"front", 0},       {u"term", 0},     {u"english", 0},       {u"headword", 0},
    {u"explanation", 1}, {u"释义", 1},     {u"中文", 1},          {u"解释", 1},
    {u"意思", 1},        {u"back", 1},     {u"meaning", 1},       {u"translation", 1},
    {u"definition", 1},  {u"chinese", 1},  {u"pronunciation", 2}, {u"音标", 2},
    {u"发音", 2},        {u"phonetic", 2}, {u"ipa", 2},           {u"读音", 2},
};

} // namespace

std::optional<char> SeparatorNamed(QStringView value) {
    const QString v = value.trimmed().toString().toLower();
    if (v == u"tab" || value == u"\t" || v == u"\\t")
        return '\t';
    if (v == u"comma" || v == u",")
        return ',';
    if (v == u"semicolon" || v == u";")
        return ';';
    if (v == u"pipe" || v == u"|")
        return '|';
    if (v == u"colon" || v == u":")
        return ':';
    if (v == u"space" || value == u" ")
        return ' ';
    return std::nullopt;
}

namespace {

// The separator of text whose header says none: whichever of tab, comma and semicolon occurs
// most often outside quotes in the first lines; a tab wins a tie, then a comma.
char GuessSeparator(QByteArrayView text) {
    qsizetype counts[3] = {0, 0, 0};
    const char candidates[3] = {'\t', ',', ';'};
    bool quoted = false;
    int lines = 0;
    for (qsizetype i = 0; i < text.size() && lines < 20; ++i) {
        const char c = text[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '\n')
            ++lines;
        else if (!quoted) {
            for (int k = 0; k < 3; ++k) {
                if (c == candidates[k])
                    ++counts[k];
            }
        }
    }
    int best = 1;
    if (counts[0] >= counts[1] && counts[0] >= counts[2] && counts[0] > 0)
        best = 0;
    else if (counts[2] > counts[1])
        best = 2;
    return candidates[best];
}

// The text as UTF-8 (or as GB18030 bytes, which the separators and quotes never occur inside):
// the reader works on bytes, the cells are decoded one by one.
struct TextBytes {
    QByteArray converted; // filled when the text had to be converted
    QByteArrayView bytes;
    TextEncoding encoding = TextEncoding::Utf8;
};

TextBytes PrepareText(QByteArrayView bytes, TextFileEncoding choice) {
    TextBytes t;
    t.bytes = bytes;
    const bool utf16le = bytes.startsWith("\xFF\xFE");
    const bool utf16be = bytes.startsWith("\xFE\xFF");
    if (utf16le || utf16be) { // what Excel's "Unicode text" writes
        QStringDecoder decoder(utf16le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        t.converted = QString(decoder(bytes.sliced(2))).toUtf8();
        t.bytes = t.converted;
        return t;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        t.bytes = bytes.sliced(3);
        return t;
    }
    switch (choice) {
    case TextFileEncoding::Utf8:
        t.encoding = TextEncoding::Utf8;
        break;
    case TextFileEncoding::Gb18030:
        t.encoding = TextEncoding::Gb18030;
        break;
    case TextFileEncoding::Detect:
        t.encoding = IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Gb18030;
        break;
    }
    return t;
}

QString DecodeCell(QByteArrayView cell, TextEncoding encoding) {
    return encoding == TextEncoding::Gb18030 ? DecodeAnsi(cell) : QString::fromUtf8(cell);
}

// The entries of one of the program's own lists, as a table of three columns.
SourceTable ReadOwnList(const QString& path) {
    SourceTable table;
    WordList list;
    qint32 current = 0;
    if (!IsOrdinaryFile(path) || !LoadWordList(path, list, current)) {
        table.error = QStringLiteral("无法读取文件");
        return table;
    }
    table.columnNames = {QStringLiteral("单词"), QStringLiteral("释义"), QStringLiteral("音标")};
    table.columnCount = 3;
    qint64 position = 0;
    for (const QString& line : list.Lines()) {
        ++position;
        table.rows.append(
            {position,
             {EntryWord(line, {}), EntryExplanation(line, {}), EntryPronounce(line, {})}});
    }
    return table;
}

} // namespace

ListFormat FormatForPath(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"csv" || suffix == u"txt")
        return ListFormat::Csv;
    if (suffix == u"tsv" || suffix == u"tab")
        return ListFormat::Tsv;
    if (suffix == u"apkg" || suffix == u"colpkg")
        return ListFormat::AnkiPackage;
    if (suffix == u"kvtml")
        return ListFormat::Kvtml;
    if (suffix == u"wsl")
        return ListFormat::WordList;
    return ListFormat::Unknown;
}

int ColumnRoleOfName(QStringView name) {
    const QStringView trimmed = name.trimmed();
    for (const ColumnName& c : ColumnNames) {
        if (trimmed.compare(c.name, Qt::CaseInsensitive) == 0)
            return c.role;
    }
    return -1;
}

ColumnChoice ChoiceFromNames(const QStringList& names) {
    int roles[3] = {-1, -1, -1};
    for (int i = 0; i < names.size(); ++i) {
        const int role = ColumnRoleOfName(names[i]);
        if (role >= 0 && roles[role] < 0)
            roles[role] = i;
    }
    auto unclaimed = [&](int from) {
        for (int i = from; i < names.size(); ++i) {
            if (i != roles[0] && i != roles[1] && i != roles[2])
                return i;
        }
        return -1;
    };
    if (roles[0] < 0)
        roles[0] = unclaimed(0);
    if (roles[1] < 0)
        roles[1] = unclaimed(0);
    return {roles[0], roles[1], roles[2]};
}

SourceTable ReadDelimitedText(QByteArrayView raw, const TextOptions& options,
                              std::optional<char> defaultSeparator) {
    SourceTable table;
    const TextBytes text = PrepareText(raw, options.encoding);
    QByteArrayView bytes = text.bytes;

    // Anki's header lines, each "#key:value" on a line of its own at the top.
    std::optional<char> separator = options.separator;
    std::optional<bool> html;
    QString columnsLine;
    std::vector<int> metaColumns; // 0-based columns of note types, decks, tags and ids
    qint64 line = 1;
    while (bytes.startsWith('#')) {
        qsizetype end = 0;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        const QString header = DecodeCell(bytes.first(end), text.encoding);
        const qsizetype colon = header.indexOf(u':');
        if (colon < 0)
            break;
        const QString key = header.sliced(1, colon - 1).trimmed().toLower();
        const QString value = header.sliced(colon + 1);
        if (key == u"separator") {
            if (!separator)
                separator = SeparatorNamed(value);
        } else if (key == u"html") {
            html = value.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
        } else if (key == u"columns") {
            columnsLine = value;
        } else if (key.endsWith(u" column")) {
            bool ok = false;
            const int column = value.trimmed().toInt(&ok);
            if (ok && column >= 1)
                metaColumns.push_back(column - 1);
        } else if (!key.startsWith(u"notetype") && !key.startsWith(u"deck") &&
                   !key.startsWith(u"tags") && !key.startsWith(u"if matches")) {
            break; // not a header line: a row whose word starts with "#"
        }
        if (end < bytes.size() && bytes[end] == '\r')
            ++end;
        if (end < bytes.size() && bytes[end] == '\n')
            ++end;
        bytes = bytes.sliced(end);
        ++line;
    }
    if (!separator)
        separator = defaultSeparator ? *defaultSeparator : GuessSeparator(bytes);

    CsvReader reader(bytes, *separator);
    std::vector<QByteArrayView> fields;
    bool first = true;
    while (reader.Next(fields)) {
        SourceRow row;
        row.line = reader.RecordLine() + line - 1;
        row.cells.reserve(qsizetype(fields.size()));
        for (QByteArrayView f : fields) {
            QString cell = DecodeCell(f, text.encoding);
            if (html.value_or(false) || (!html && LooksLikeHtml(cell)))
                cell = HtmlToText(cell);
            row.cells.append(std::move(cell));
        }
        table.columnCount = std::max(table.columnCount, row.cells.size());
        if (first) {
            first = false;
            bool names = false;
            for (const QString& cell : row.cells)
                names = names || ColumnRoleOfName(cell) >= 0;
            if (names && columnsLine.isEmpty()) {
                table.columnNames = row.cells;
                continue;
            }
        }
        table.rows.append(std::move(row));
    }
    if (!columnsLine.isEmpty())
        table.columnNames = columnsLine.split(QChar::fromLatin1(*separator));

    if (!table.columnNames.isEmpty()) {
        table.suggested = ChoiceFromNames(table.columnNames);
    } else {
        // The first columns that are not Anki's note type, deck, tag or id columns.
        std::vector<int> fieldColumns;
        for (int c = 0; c < int(table.columnCount) && fieldColumns.size() < 3; ++c) {
            if (std::find(metaColumns.begin(), metaColumns.end(), c) == metaColumns.end())
                fieldColumns.push_back(c);
        }
        table.suggested = {fieldColumns.size() > 0 ? fieldColumns[0] : -1,
                           fieldColumns.size() > 1 ? fieldColumns[1] : -1,
                           fieldColumns.size() > 2 ? fieldColumns[2] : -1};
    }
    if (table.rows.isEmpty() && table.columnNames.isEmpty())
        table.error = QStringLiteral("文件中没有可读的行");
    return table;
}

SourceTable ReadSource(const QString& path, const TextOptions& options) {
    const ListFormat format = FormatForPath(path);
    if (format == ListFormat::WordList)
        return ReadOwnList(path);
    SourceTable table;
    if (!IsOrdinaryFile(path)) {
        table.error = QStringLiteral("无法读取文件");
        return table;
    }
    const std::optional<FileContents> contents = FileContents::Open(path, FileKind::WordList);
    if (!contents) {
        table.error = QStringLiteral("无法读取文件");
        return table;
    }
    const QByteArray& bytes = contents->Bytes();
    switch (format) {
    case ListFormat::AnkiPackage:
        return ReadAnkiPackage(bytes);
    case ListFormat::Kvtml:
        return ReadKvtml(bytes);
    case ListFormat::Tsv:
        return ReadDelimitedText(bytes, options, '\t');
    default:
        return ReadDelimitedText(bytes, options, std::nullopt);
    }
}

} // namespace lexarion
