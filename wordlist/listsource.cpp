#include "wordlist/listsource.h"

#include "core/csvreader.h"
#include "platform/filefault.h"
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

std::optional<char> ChosenSeparatorNamed(QStringView name) {
    const std::optional<char> separator = SeparatorNamed(name);
    if (separator == '\t' || separator == ',' || separator == ';')
        return separator;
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

// Malformed sequences of `bytes` read as UTF-8 and as GB18030, each counted once where decoding
// starts again after it (at the next byte).
struct MalformedCounts {
    qsizetype utf8 = 0;
    qsizetype gb18030 = 0;
};

qsizetype MalformedUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const auto* end = p + bytes.size();
    qsizetype bad = 0;
    while (p < end) {
        const uchar c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        // The second byte's range depends on the first (no overlongs, surrogates or values past
        // U+10FFFF); the others are plain continuation bytes.
        int extra = 0;
        uchar low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        }
        bool ok = extra > 0 && end - p > extra && p[1] >= low && p[1] <= high;
        for (int i = 2; ok && i <= extra; ++i)
            ok = (p[i] & 0xC0) == 0x80;
        if (!ok) {
            ++bad;
            ++p;
            continue;
        }
        p += extra + 1;
    }
    return bad;
}

qsizetype MalformedGb18030(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const auto* end = p + bytes.size();
    qsizetype bad = 0;
    const auto lead = [](uchar b) { return b >= 0x81 && b <= 0xFE; };
    const auto digit = [](uchar b) { return b >= 0x30 && b <= 0x39; };
    while (p < end) {
        const uchar c = *p;
        if (c < 0x80) {
            ++p;
        } else if (lead(c) && end - p >= 2 &&
                   ((p[1] >= 0x40 && p[1] <= 0x7E) || (p[1] >= 0x80 && p[1] <= 0xFE))) {
            p += 2;
        } else if (lead(c) && end - p >= 4 && digit(p[1]) && lead(p[2]) && digit(p[3])) {
            p += 4;
        } else {
            ++bad;
            ++p;
        }
    }
    return bad;
}

// The text as UTF-8 (or as GB18030 bytes, which the separators and quotes never occur inside):
// the reader works on bytes, the cells are decoded one by one.
struct TextBytes {
    QByteArray converted; // filled when the text had to be converted
    QByteArrayView bytes;
    TextEncoding encoding = TextEncoding::Utf8;
    QString note;
};

// UTF-16 to UTF-8 a piece at a time, so the text is never held as UTF-16 and UTF-8 at once.
QByteArray Utf16ToUtf8(QByteArrayView bytes, bool littleEndian) {
    QStringDecoder decoder(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    QByteArray out;
    out.reserve(bytes.size() / 2 * 3 / 2);
    constexpr qsizetype Piece = qsizetype(1) << 20;
    for (qsizetype at = 0; at < bytes.size(); at += Piece)
        out += QString(decoder(bytes.sliced(at, std::min(Piece, bytes.size() - at)))).toUtf8();
    out += QString(decoder(QByteArrayView())).toUtf8();
    return out;
}

TextBytes PrepareText(QByteArrayView bytes, TextFileEncoding choice) {
    TextBytes t;
    t.bytes = bytes;
    const bool utf16le = bytes.startsWith("\xFF\xFE");
    const bool utf16be = bytes.startsWith("\xFE\xFF");
    if (utf16le || utf16be) { // what Excel's "Unicode text" writes
        t.converted = Utf16ToUtf8(bytes.sliced(2), utf16le);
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
    case TextFileEncoding::Detect: {
        const TextEncodingChoice detected = ChooseTextEncoding(bytes);
        t.encoding = detected.utf8 ? TextEncoding::Utf8 : TextEncoding::Gb18030;
        t.note = detected.note;
        break;
    }
    }
    return t;
}

QString DecodeCell(QByteArrayView cell, TextEncoding encoding) {
    return encoding == TextEncoding::Gb18030 ? DecodeAnsi(cell) : QString::fromUtf8(cell);
}

// Hands a row to the sink, or keeps it in the table; false when the sink asks to stop.
bool Emit(SourceTable& table, const RowSink& sink, SourceRow&& row) {
    if (sink)
        return sink(table, std::move(row));
    table.rows.append(std::move(row));
    return true;
}

double Share(qint64 part, qint64 whole) {
    return whole > 0 ? std::min(1.0, double(part) / double(whole)) : 1.0;
}

// The entries of one of the program's own lists, as a table of three columns.
SourceTable ReadOwnList(const QString& path, const RowSink& sink) {
    SourceTable table;
    WordList list;
    qint32 current = 0;
    if (const QString why = ReadFailureReason(path, MaxFileBytes(FileKind::WordList));
        !why.isEmpty()) {
        table.error = QStringLiteral("无法读取文件：") + why;
        return table;
    }
    if (!LoadWordList(path, list, current)) {
        table.error = QStringLiteral("无法读取文件：读取时出错。");
        return table;
    }
    table.columnNames = {QStringLiteral("单词"), QStringLiteral("释义"), QStringLiteral("音标")};
    table.columnCount = 3;
    table.suggested = {0, 1, 2};
    qint64 position = 0;
    const QStringList& lines = list.Lines();
    for (const QString& line : lines) {
        table.progress = Share(++position, lines.size());
        if (!Emit(table, sink,
                  {position,
                   {EntryWord(line, {}), EntryExplanation(line, {}), EntryPronounce(line, {})}}))
            break;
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

TextEncodingChoice ChooseTextEncoding(QByteArrayView bytes) {
    const qsizetype utf8 = MalformedUtf8(bytes);
    if (utf8 == 0)
        return {true, {}};
    const qsizetype gb18030 = MalformedGb18030(bytes);
    if (gb18030 == 0)
        return {false, {}};
    // Neither reads the whole file: a stray byte of another code page in a UTF-8 file (a few
    // malformed sequences against the many a UTF-8 text gives when read as GB18030), or a
    // damaged GB18030 one.
    const bool useUtf8 = utf8 < gb18030;
    const qsizetype bad = useUtf8 ? utf8 : gb18030;
    return {
        useUtf8,
        QStringLiteral("文件的编码不能完全确定：按 %1 读取，其中 %2 处无法识别的字节已换成“\uFFFD”"
                       "（另一种编码 %3 无法识别 %4 处）。如果文字不对，请在“编码”中选择。")
            .arg(useUtf8 ? QStringLiteral("UTF-8") : QStringLiteral("GB18030"))
            .arg(bad)
            .arg(useUtf8 ? QStringLiteral("GB18030") : QStringLiteral("UTF-8"))
            .arg(useUtf8 ? gb18030 : utf8)};
}

SourceTable ReadDelimitedText(QByteArrayView raw, const TextOptions& options,
                              std::optional<char> defaultSeparator, const RowSink& sink) {
    SourceTable table;
    const TextBytes text = PrepareText(raw, options.encoding);
    if (!text.note.isEmpty())
        table.notes.append(text.note);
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

    // The choice is made before the first row goes out, so that a sink can place every row:
    // by the names of "#columns:" or of a header row, else the first columns that are not
    // Anki's note type, deck, tag or id columns (set to -1 at the end where no row has them).
    if (!columnsLine.isEmpty()) {
        table.columnNames = columnsLine.split(QChar::fromLatin1(*separator));
        table.suggested = ChoiceFromNames(table.columnNames);
    }
    std::vector<int> fieldColumns;
    for (int c = 0; fieldColumns.size() < 3; ++c) {
        if (std::find(metaColumns.begin(), metaColumns.end(), c) == metaColumns.end())
            fieldColumns.push_back(c);
    }
    const bool named = !table.columnNames.isEmpty();
    if (!named)
        table.suggested = {fieldColumns[0], fieldColumns[1], fieldColumns[2]};

    CsvReader reader(bytes, *separator);
    reader.SetFieldLimit(MaxSourceColumns);
    std::vector<QByteArrayView> fields;
    bool first = true;
    qsizetype rows = 0;
    qsizetype wideRows = 0;
    qint64 firstWideLine = 0;
    while (reader.Next(fields)) {
        SourceRow row;
        row.line = reader.RecordLine() + line - 1;
        if (reader.DroppedFields() > 0 && wideRows++ == 0)
            firstWideLine = row.line;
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
            if (names && !named) {
                table.columnNames = row.cells;
                table.suggested = ChoiceFromNames(table.columnNames);
                continue;
            }
        }
        ++rows;
        table.progress = Share(reader.Position(), bytes.size());
        if (!Emit(table, sink, std::move(row)))
            break;
    }
    if (wideRows > 0)
        table.notes.append(
            QStringLiteral("%1 行的列超过 %2 列（第一处在第 %3 行），多出的列没有读取。")
                .arg(wideRows)
                .arg(MaxSourceColumns)
                .arg(firstWideLine));
    if (table.columnNames.isEmpty()) {
        for (int* column : {&table.suggested.word, &table.suggested.explanation,
                            &table.suggested.pronunciation}) {
            if (*column >= table.columnCount)
                *column = -1;
        }
    }
    if (rows == 0 && table.columnNames.isEmpty())
        table.error = QStringLiteral("文件中没有可读的行。");
    return table;
}

std::optional<FileContents> ReadSourceFile(const QString& path, QString* error) {
    const qint64 limit = MaxFileBytes(FileKind::WordList);
    if (const QString why = ReadFailureReason(path, limit); !why.isEmpty()) {
        *error = QStringLiteral("无法读取文件：") + why;
        return std::nullopt;
    }
    std::optional<FileContents> contents = FileContents::Open(path, FileKind::WordList);
    if (!contents) {
        const QString why = ReadFailureReason(path, limit);
        *error = QStringLiteral("无法读取文件：") +
                 (why.isEmpty() ? QStringLiteral("读取时出错。") : why);
    }
    return contents;
}

SourceTable ReadSource(const QString& path, const TextOptions& options, const RowSink& sink) {
    const ListFormat format = FormatForPath(path);
    if (format == ListFormat::WordList)
        return ReadOwnList(path, sink);
    SourceTable table;
    const std::optional<FileContents> contents = ReadSourceFile(path, &table.error);
    if (!contents)
        return table;
    const QByteArray& bytes = contents->Bytes();
    switch (format) {
    case ListFormat::AnkiPackage:
        return ReadAnkiPackage(bytes, sink);
    case ListFormat::Kvtml:
        return ReadKvtml(bytes, sink);
    case ListFormat::Tsv:
        return ReadDelimitedText(bytes, options, '\t', sink);
    default:
        return ReadDelimitedText(bytes, options, std::nullopt, sink);
    }
}

} // namespace lexarion
