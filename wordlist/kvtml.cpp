#include "wordlist/kvtml.h"

#include <QMap>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

namespace lexarion {

namespace {

struct KvtmlEntry {
    qint64 line = 0;
    QMap<int, QString> texts;
    QMap<int, QString> pronunciations;
};

// Reads the text of the current element, whatever it holds (KWordQuiz writes plain text).
QString ElementText(QXmlStreamReader& xml) {
    return xml.readElementText(QXmlStreamReader::IncludeChildElements);
}

void ReadTranslation(QXmlStreamReader& xml, KvtmlEntry& entry) {
    bool ok = false;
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

} // namespace

SourceTable ReadKvtml(QByteArrayView bytes) {
    SourceTable table;
    QXmlStreamReader xml(bytes.toByteArray());
    QMap<int, QString> identifiers;
    QList<KvtmlEntry> entries;
    bool isKvtml = false;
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
            if (ok && id >= 0 && id < 1000)
                identifiers[id] = name;
        } else if (isKvtml && xml.name() == u"entry" &&
                   xml.attributes().hasAttribute(QStringLiteral("id")) &&
                   !xml.attributes().hasAttribute(QStringLiteral("deleted"))) {
            KvtmlEntry entry;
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
    if (!isKvtml || (xml.hasError() && entries.isEmpty())) {
        table.error = QStringLiteral("不是 KVTML 词汇文件");
        return table;
    }
    // Identifiers the header leaves out but translations use still get a column.
    for (const KvtmlEntry& e : entries) {
        for (auto it = e.texts.keyBegin(); it != e.texts.keyEnd(); ++it) {
            if (*it >= 0 && *it < 1000 && !identifiers.contains(*it))
                identifiers[*it] = QString();
        }
    }
    const QList<int> ids = identifiers.keys();
    for (int id : ids) {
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
    int pronunciationColumn = -1;
    for (const KvtmlEntry& e : entries) {
        SourceRow row;
        row.line = e.line;
        for (int id : ids)
            row.cells.append(e.texts.value(id));
        for (int k = 0; k < n; ++k) {
            row.cells.append(e.pronunciations.value(ids[k]));
            if (pronunciationColumn < 0 && !row.cells.last().isEmpty())
                pronunciationColumn = n + k;
        }
        table.rows.append(std::move(row));
    }
    table.suggested = {n > 0 ? 0 : -1, n > 1 ? 1 : -1,
                       pronunciationColumn >= 0 ? pronunciationColumn : (n > 0 ? n : -1)};
    if (xml.hasError())
        table.error =
            QStringLiteral("文件在第 %1 行损坏: %2").arg(xml.lineNumber()).arg(xml.errorString());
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
        xml.writeAttribute(QStringLiteral("id"), QString::number(i));
        xml.writeStartElement(QStringLiteral("translation"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("0"));
        xml.writeTextElement(QStringLiteral("text"), e.word);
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
