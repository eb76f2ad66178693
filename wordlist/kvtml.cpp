/*
 * Reads and writes KVTML, the XML vocabulary format that KWordQuiz saves. Before any parsing,
 * ReadKvtml has EntityExpansion scan the internal DTD subset and count what references to its
 * declared entities would expand into, with EntityTable caching each entity's length and catching
 * cycles. A file whose count passes MaxEntityExpansion of its size is refused. A QXmlStreamReader
 * then gathers the identifiers and the filled entries, and the table gets one text column per
 * identifier, then one pronunciation column per identifier, both in id order. WriteKvtml writes a
 * two-identifier file that this reader reads back as four columns.
 */
#include "wordlist/kvtml.h"

#include <QHash>
#include <QMap>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

namespace lexarion {

namespace {

// One entry's texts and pronunciations keyed by translation id, and the line its <entry> started
// on; QMap keeps the ids sorted.
struct KvtmlEntry {
    qint64 line = 0;
    QMap<int, QString> texts;
    QMap<int, QString> pronunciations;
};

// Reads the text of the current element, whatever it holds (KWordQuiz writes plain text).
QString ElementText(QXmlStreamReader& xml) {
    // IncludeChildElements keeps the text of nested elements instead of stopping with an error on
    // them.
    return xml.readElementText(QXmlStreamReader::IncludeChildElements);
}

void ReadTranslation(QXmlStreamReader& xml, KvtmlEntry& entry) {
    bool ok = false;
    // An id that is no number leaves ok false, and every child of the translation is then skipped.
    // A second <text> under the same id replaces the first.
    const int id = xml.attributes().value(QStringLiteral("id")).toInt(&ok);
    while (xml.readNextStartElement()) {
        if (ok && xml.name() == u"text")
            entry.texts[id] = ElementText(xml);
        else if (ok && xml.name() == u"pronunciation")
            entry.pronunciations[id] = ElementText(xml);
        else
            xml.skipCurrentElement();
    }
}

bool IsNameByte(char c) {
    // Bytes of 0x80 and up count as name bytes, so a UTF-8 name is scanned whole without decoding
    // it.
    const auto u = uchar(c);
    return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= '0' && c <= '9') || c == '_' || c == ':' || c == '-' || c == '.';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The declared general entities of an internal subset and the length each expands into.
class EntityTable {
public:
    explicit EntityTable(qint64 limit) : limit_(limit) {}

    void Declare(QByteArrayView name, QByteArrayView value) {
        // The first declaration of a name binds, as XML has it.
        const QByteArray key = name.toByteArray();
        if (!entities_.contains(key))
            entities_.insert(key, Entity{value.toByteArray(), -1, false});
    }
    bool Declared(QByteArrayView name) const { return entities_.contains(name.toByteArray()); }

    // The characters `text` expands into, its references to declared entities expanded;
    // past `limit_` the count stops there.
    qint64 TextLength(QByteArrayView text, int depth = 0) {
        qint64 length = 0;
        // Each byte outside a reference counts one, and the loop quits as soon as the count passes
        // limit_, so a huge value is never walked to its end.
        for (qsizetype i = 0; i < text.size() && length <= limit_;) {
            if (text[i] != '&') {
                ++length;
                ++i;
                continue;
            }
            qsizetype end = i + 1;
            while (end < text.size() && IsNameByte(text[end]))
                ++end;
            // Only "&name;" with a non-empty name is a reference. A declared one adds its whole
            // expansion; an undeclared one, such as "&amp;", counts one, and so does a bare "&".
            if (end < text.size() && text[end] == ';' && end > i + 1) {
                const QByteArrayView name = text.sliced(i + 1, end - i - 1);
                length += Declared(name) ? Length(name, depth + 1) : 1;
                i = end + 1;
            } else {
                ++length;
                ++i;
            }
        }
        // Clamped, so every result past the limit is the same value, limit_ + 1.
        return std::min(length, limit_ + 1);
    }

    // What a reference to the entity expands into; past the limit for one that refers to
    // itself, or through a chain of entities deeper than any reader follows.
    qint64 Length(QByteArrayView name, int depth = 0) {
        // Callers pass only declared names, so this finds an existing entry rather than adding
        // one.
        Entity& entity = entities_[name.toByteArray()];
        // Cached: with ten entities each referring ten times to the one before, each entity is
        // counted once, while the total still grows tenfold per level until it passes the limit.
        if (entity.length >= 0)
            return entity.length;
        // Example: an entity a declared as "&a;" is marked visiting; counting its value calls
        // Length(a) again, which returns limit_ + 1, and the count stops there.
        if (entity.visiting || depth > MaxDepth)
            return limit_ + 1;
        entity.visiting = true;
        const QByteArray value = entity.value;
        const qint64 length = TextLength(value, depth);
        // Looked up again rather than reusing entity, since the nested counting works on the same
        // hash in between.
        Entity& same = entities_[name.toByteArray()];
        // The result is cached whatever it is, a length past the limit included, so a later
        // reference returns at once.
        same.visiting = false;
        same.length = length;
        return length;
    }

private:
    static constexpr int MaxDepth = 64;
    // visiting marks an entity whose value is being counted, so meeting that entity again means a
    // cycle.
    struct Entity {
        QByteArray value;
        qint64 length = -1; // -1 until counted
        bool visiting = false;
    };
    QHash<QByteArray, Entity> entities_;
    qint64 limit_;
};

// The end of a quoted literal starting at `at` (its quote), or -1.
qsizetype LiteralEnd(QByteArrayView text, qsizetype at) {
    // Looks for the same quote character that opened the literal; the literal's contents are not
    // examined.
    const qsizetype close = text.indexOf(text[at], at + 1);
    return close;
}

// The ">" that ends the declaration going on at `from`, passing over its quoted literals; -1
// when there is none.
qsizetype MarkupClose(QByteArrayView text, qsizetype from) {
    // A quote inside a literal of the other kind is passed over with that literal: in 'a"b' the
    // double quote opens nothing.
    for (qsizetype k = from; k < text.size(); ++k) {
        if (text[k] == '"' || text[k] == '\'') {
            k = LiteralEnd(text, k);
            if (k < 0)
                return -1;
        } else if (text[k] == '>') {
            return k;
        }
    }
    return -1;
}

} // namespace

qint64 MaxEntityExpansion(qint64 size) {
    // At least 1 MiB, else four times the file, never over 16 MiB: a 100 KB file may expand to 1
    // MiB, a 2 MiB file to 8 MiB, and a 10 MiB file only to 16 MiB.
    return std::min<qint64>(std::max<qint64>(qint64(1) << 20, 4 * size), qint64(16) << 20);
}

qint64 EntityExpansion(QByteArrayView raw, qint64 limit) {
    // The scan looks for ASCII markup, which UTF-16 spreads over two bytes.
    QByteArray converted;
    QByteArrayView text = raw;
    // UTF-16 is recognised by its byte order mark or by a leading "<" whose other byte is zero;
    // any other encoding is scanned byte by byte as it stands.
    const bool utf16le = raw.startsWith("\xFF\xFE") || raw.startsWith(QByteArrayView("<\0", 2));
    const bool utf16be = raw.startsWith("\xFE\xFF") || raw.startsWith(QByteArrayView("\0<", 2));
    if (utf16le || utf16be) {
        QStringDecoder decoder(utf16le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        converted = QString(decoder(raw)).toUtf8();
        text = converted;
    }
    const qsizetype doctype = text.indexOf("<!DOCTYPE");
    if (doctype < 0)
        return 0; // no declarations: only XML's own entities, which are not counted
    // The internal subset: from the "[" to the "]" that ends it, skipping quoted literals.
    qsizetype i = doctype + 9;
    // Passes over the root name and any public or system id, skipping quoted ones so that a "[" or
    // ">" inside an id is not taken.
    while (i < text.size() && text[i] != '[' && text[i] != '>') {
        if (text[i] == '"' || text[i] == '\'') {
            i = LiteralEnd(text, i);
            // An unclosed literal, comment or declaration anywhere in the scan ends it with 0,
            // leaving such a file to the XML reader.
            if (i < 0)
                return 0;
        }
        ++i;
    }
    // A DOCTYPE without a "[" declares no entities, so nothing counts.
    if (i >= text.size() || text[i] == '>')
        return 0;
    ++i;
    EntityTable entities(limit);
    while (i < text.size() && text[i] != ']') {
        if (IsBlank(text[i])) {
            ++i;
        } else if (text.sliced(i).startsWith("<!--")) {
            const qsizetype close = text.indexOf("-->", i + 4);
            if (close < 0)
                return 0;
            i = close + 3;
        } else if (text.sliced(i).startsWith("<!ENTITY")) {
            qsizetype k = i + 8;
            while (k < text.size() && IsBlank(text[k]))
                ++k;
            // A parameter entity's declaration counts the whole file as past the limit, whatever
            // the entity holds.
            if (k < text.size() && text[k] == '%')
                return limit + 1;
            const qsizetype nameStart = k;
            while (k < text.size() && IsNameByte(text[k]))
                ++k;
            const QByteArrayView name = text.sliced(nameStart, k - nameStart);
            while (k < text.size() && IsBlank(text[k]))
                ++k;
            // Only an internal entity's quoted value is recorded, under the name read up to the
            // first byte that is no name byte.
            if (k < text.size() && (text[k] == '"' || text[k] == '\'')) {
                const qsizetype close = LiteralEnd(text, k);
                if (close < 0)
                    return 0;
                entities.Declare(name, text.sliced(k + 1, close - k - 1));
                k = close + 1;
            }
            // An external entity (SYSTEM or PUBLIC) is never fetched, so never expanded.
            k = MarkupClose(text, k);
            if (k < 0)
                return 0;
            i = k + 1;
        } else if (text[i] == '%') {
            return limit + 1; // a parameter entity's reference
        } else if (text[i] == '<') {
            // Another declaration or a processing instruction, to its ">".
            const qsizetype k = MarkupClose(text, i + 1);
            if (k < 0)
                return 0;
            i = k + 1;
        } else {
            ++i;
        }
    }
    // The document after the subset: every reference to a declared entity counts, in text and
    // in attribute values alike, outside comments and CDATA sections.
    qint64 total = 0;
    // Each branch leaves i on the last character it used (the ">" of "-->" or "]]>", a reference's
    // ";"), and the loop's ++i steps past it; the scan also stops once the total passes the limit.
    for (; i < text.size() && total <= limit; ++i) {
        const char c = text[i];
        if (c == '<' && text.sliced(i).startsWith("<!--")) {
            const qsizetype close = text.indexOf("-->", i + 4);
            i = close < 0 ? text.size() : close + 2;
        } else if (c == '<' && text.sliced(i).startsWith("<![CDATA[")) {
            const qsizetype close = text.indexOf("]]>", i + 9);
            i = close < 0 ? text.size() : close + 2;
        } else if (c == '&') {
            qsizetype end = i + 1;
            while (end < text.size() && IsNameByte(text[end]))
                ++end;
            if (end < text.size() && text[end] == ';' && end > i + 1) {
                const QByteArrayView name = text.sliced(i + 1, end - i - 1);
                // Undeclared names, XML's own "&lt;" and the like, and character references add
                // nothing.
                if (entities.Declared(name))
                    total += entities.Length(name);
                i = end;
            }
        }
    }
    return std::min(total, limit + 1);
}

SourceTable ReadKvtml(QByteArrayView bytes, const RowSink& sink) {
    SourceTable table;
    const qint64 limit = MaxEntityExpansion(bytes.size());
    // The scan runs first, on the raw bytes, so that a file built to expand past the limit never
    // reaches the stream reader.
    if (EntityExpansion(bytes, limit) > limit) {
        // The message gives the limit and the size in units of ten thousand, the size rounded up:
        // a limit of 1,048,576 shows 104, and a 5,000-byte file shows 1.
        table.error = QStringLiteral("文件中的实体引用展开后会超过 %1 万个字符，远远多于文件本身"
                                     "（%2 万字节），可能是蓄意构造的文件，没有读取。")
                          .arg(limit / 10000)
                          .arg((bytes.size() + 9999) / 10000);
        return table;
    }
    // The reader works on the bytes where they are (a mapped file), without a copy.
    QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), bytes.size()));
    QMap<int, QString> identifiers;
    QList<KvtmlEntry> entries;
    bool isKvtml = false;
    // Start elements are examined at any depth, so once a <kvtml> has been seen, identifiers and
    // entries are taken wherever they stand.
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"kvtml") {
            isKvtml = true;
        } else if (isKvtml && xml.name() == u"identifier") {
            bool ok = false;
            const int id = xml.attributes().value(QStringLiteral("id")).toInt(&ok);
            QString name;
            while (xml.readNextStartElement()) {
                if (xml.name() == u"name")
                    name = ElementText(xml);
                else
                    xml.skipCurrentElement();
            }
            // Ids outside 0 to 999, or not numbers, are dropped; a later identifier with the same
            // id replaces the earlier name.
            if (ok && id >= 0 && id < 1000)
                identifiers[id] = name;
        } else if (isKvtml && xml.name() == u"entry" &&
                   xml.attributes().hasAttribute(QStringLiteral("id")) &&
                   !xml.attributes().hasAttribute(QStringLiteral("deleted"))) {
            KvtmlEntry entry;
            // The line of the <entry> start tag, kept as the row's line.
            entry.line = xml.lineNumber();
            bool hasTranslation = false;
            while (xml.readNextStartElement()) {
                if (xml.name() == u"translation") {
                    hasTranslation = true;
                    ReadTranslation(xml, entry);
                } else {
                    xml.skipCurrentElement();
                }
            }
            // A lesson's <entry id=".."/> refers to an entry and holds no translation; KWordQuiz
            // saves the empty rows of its grid as entries of empty translations. Neither is a row.
            const auto filled = [](const QMap<int, QString>& texts) {
                return std::any_of(texts.begin(), texts.end(),
                                   [](const QString& t) { return !t.trimmed().isEmpty(); });
            };
            if (hasTranslation && (filled(entry.texts) || filled(entry.pronunciations)))
                entries.append(std::move(entry));
        }
    }
    // A file broken partway still yields the entries read before the break; only with none is it
    // refused. A KVTML file with no filled entries and no error gives an empty table without an
    // error.
    if (!isKvtml || (xml.hasError() && entries.isEmpty())) {
        table.error = QStringLiteral("不是 KVTML 词汇文件");
        return table;
    }
    // Identifiers the header leaves out but translations use still get a column.
    for (const KvtmlEntry& e : entries) {
        // Only the ids of texts add columns here, within the same 0 to 999 range.
        for (auto it = e.texts.keyBegin(); it != e.texts.keyEnd(); ++it) {
            if (*it >= 0 && *it < 1000 && !identifiers.contains(*it))
                identifiers[*it] = QString();
        }
    }
    // QMap's keys come sorted, so columns follow id order: ids 0 and 2 give text columns 0 and 1,
    // and pronunciation columns 2 and 3.
    const QList<int> ids = identifiers.keys();
    for (int id : ids) {
        // An identifier without a name gets a numbered placeholder from id + 1 instead.
        const QString name = identifiers[id];
        table.columnNames.append(name.isEmpty() ? QStringLiteral("语言 %1").arg(id + 1) : name);
    }
    for (int id : ids) {
        const QString name = identifiers[id];
        table.columnNames.append((name.isEmpty() ? QStringLiteral("语言 %1").arg(id + 1) : name) +
                                 QStringLiteral(" 发音"));
    }
    const int n = int(ids.size());
    table.columnCount = 2 * n;
    // The first pronunciation given decides the suggested column, before any row goes out.
    int pronunciationColumn = -1;
    for (const KvtmlEntry& e : entries) {
        for (int k = 0; k < n && pronunciationColumn < 0; ++k) {
            if (!e.pronunciations.value(ids[k]).isEmpty())
                pronunciationColumn = n + k;
        }
        if (pronunciationColumn >= 0)
            break;
    }
    // Word and meaning default to the first two identifiers' texts. Example: with ids 0 and 1,
    // where the first entry with a pronunciation has it under id 1, this gives {0, 1, 3}; with no
    // pronunciation anywhere, the third is n, the first pronunciation column.
    table.suggested = {n > 0 ? 0 : -1, n > 1 ? 1 : -1,
                       pronunciationColumn >= 0 ? pronunciationColumn : (n > 0 ? n : -1)};
    // The error is kept alongside the rows read before the break, which still go out.
    if (xml.hasError())
        table.error =
            QStringLiteral("文件在第 %1 行损坏：%2").arg(xml.lineNumber()).arg(xml.errorString());
    qsizetype given = 0;
    for (KvtmlEntry& e : entries) {
        SourceRow row;
        row.line = e.line;
        // Each row has 2n cells; an id the entry lacks gives an empty cell.
        for (int id : ids)
            row.cells.append(e.texts.value(id));
        for (int id : ids)
            row.cells.append(e.pronunciations.value(id));
        // Each entry is released once its row is built, so the read data is not held twice.
        e = {};
        table.progress = double(++given) / double(entries.size());
        // Without a sink the rows collect in the table; a sink takes each row and stops the
        // reading by returning false.
        if (!sink)
            table.rows.append(std::move(row));
        else if (!sink(table, std::move(row)))
            break;
    }
    return table;
}

QByteArray WriteKvtml(const QList<ListEntry>& entries, const QString& title) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral(
        R"(<!DOCTYPE kvtml PUBLIC "kvtml2.dtd" "http://edu.kde.org/kvtml/kvtml2.dtd">)"));
    xml.writeStartElement(QStringLiteral("kvtml"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("information"));
    xml.writeTextElement(QStringLiteral("generator"), QStringLiteral("Lexarion"));
    xml.writeTextElement(QStringLiteral("title"), title);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("identifiers"));
    // Identifier 0 holds the words and their pronunciations, identifier 1 the explanations;
    // ReadKvtml reads such a file back with the suggested columns 0, 1 and 2.
    const QString languages[2][2] = {{QStringLiteral("English"), QStringLiteral("en")},
                                     {QStringLiteral("中文"), QStringLiteral("zh_CN")}};
    for (int id = 0; id < 2; ++id) {
        xml.writeStartElement(QStringLiteral("identifier"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(id));
        xml.writeTextElement(QStringLiteral("name"), languages[id][0]);
        xml.writeTextElement(QStringLiteral("locale"), languages[id][1]);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("entries"));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const ListEntry& e = entries[i];
        xml.writeStartElement(QStringLiteral("entry"));
        // Entries are numbered from 0 in list order; ReadKvtml takes only entries with an id
        // attribute, and drops again one whose word, explanation and pronunciation are all empty.
        xml.writeAttribute(QStringLiteral("id"), QString::number(i));
        xml.writeStartElement(QStringLiteral("translation"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("0"));
        xml.writeTextElement(QStringLiteral("text"), e.word);
        // The pronunciation element is written only when there is one, since the reader treats an
        // empty one as absent.
        if (!e.pronunciation.isEmpty())
            xml.writeTextElement(QStringLiteral("pronunciation"), e.pronunciation);
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("translation"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("1"));
        xml.writeTextElement(QStringLiteral("text"), e.explanation);
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace lexarion
