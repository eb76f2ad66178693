/*
 * Reads and writes Anki packages: zip archives holding an SQLite collection, in the older schema
 * (collection.anki2 or collection.anki21) or the newer zstd-compressed one (collection.anki21b).
 * OpenAnkiCollection unpacks the collection for both readers. ReadAnkiPackage turns each note into
 * a source row of its fields as plain text, named after the first note's note type.
 * WriteAnkiPackage builds a Schema11 collection with one deck, one three-field note type, a note
 * and a card per list entry, and review cards and review-log rows for entries with a memory state.
 * ReadAnkiReviews later reads that log back for the notes such an export made, which it recognises
 * by note type name or by the word-derived guid AnkiNoteGuid gives.
 */
#include "wordlist/ankipackage.h"

#include "platform/compression.h"
#include "platform/formatlibraries.h"
#include "platform/sqlitedatabase.h"
#include "platform/ziparchive.h"
#include "wordlist/htmltext.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>

namespace lexarion {

namespace {

// Separates a note's fields inside the flds column: notes are split on it when read and joined
// with it when written.
constexpr QChar FieldSeparator = QChar(0x1F);
// Anki's starting ease; its FSRS ignores the column, its older scheduler needs a sound value.
constexpr int ReviewFactor = 2500;

// A note type's name and the names of its fields, in order.
struct NoteType {
    QString name;
    QStringList fields;
};

// The note types by their ids: from the notetypes and fields tables of the current schema, or
// from the JSON of the older one.
QHash<qint64, NoteType> NoteTypes(SqliteDatabase& db) {
    QHash<qint64, NoteType> types;
    // Keyed by (note type id, field ord), so walking the map yields each type's fields grouped and
    // in ord order whatever order the rows arrive in; rows (5, 1, "Back") and (5, 0, "Front") give
    // type 5 the fields Front, Back.
    std::map<std::pair<qint64, qint64>, QString> ordered;
    // A false result (no fields table, or a failed query) sends the reading to the JSON in the col
    // table instead.
    const bool table = db.Run(QStringLiteral("SELECT ntid, ord, name FROM fields"), {},
                              [&](const QVariantList& row) {
                                  ordered[{row.value(0).toLongLong(), row.value(1).toLongLong()}] =
                                      row.value(2).toString();
                                  // Returning false stops the row loop, so at most 100000 field
                                  // rows are gathered.
                                  return ordered.size() < 100000;
                              });
    if (table) {
        for (const auto& [key, name] : ordered)
            types[key.first].fields.append(name);
        // Names are added after fields: a type with fields but no notetypes row keeps an empty
        // name, and a notetypes row without fields gives a type with no fields.
        db.Run(QStringLiteral("SELECT id, name FROM notetypes"), {}, [&](const QVariantList& row) {
            types[row.value(0).toLongLong()].name = row.value(1).toString();
            return types.size() < 100000;
        });
        return types;
    }
    // In the older schema the models column holds one JSON object of every note type, keyed by its
    // id as text.
    db.Run(QStringLiteral("SELECT models FROM col"), {}, [&](const QVariantList& row) {
        const QJsonObject models =
            QJsonDocument::fromJson(row.value(0).toString().toUtf8()).object();
        for (auto it = models.begin(); it != models.end(); ++it) {
            const QJsonObject model = it.value().toObject();
            const QJsonArray flds = model.value(u"flds").toArray();
            // Orders fields by their "ord" value, falling back to the array position when it is
            // missing; of two fields with the same ord, the later one's name stays.
            std::map<int, QString> byOrder;
            for (qsizetype i = 0; i < flds.size(); ++i) {
                const QJsonObject f = flds[i].toObject();
                byOrder[f.value(u"ord").toInt(int(i))] = f.value(u"name").toString();
            }
            NoteType type{model.value(u"name").toString(), {}};
            for (const auto& [order, name] : byOrder)
                type.fields.append(name);
            // Stored under the model's own "id" and again under its object key when that parses as
            // a number, so a note's mid finds the type through either.
            types[model.value(u"id").toVariant().toLongLong()] = type;
            bool ok = false;
            const qint64 key = it.key().toLongLong(&ok);
            if (ok)
                types[key] = type;
        }
        // Only the first col row is read.
        return false;
    });
    return types;
}

QString Sha1Hex(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Anki's checksum of a note's first field: the first 32 bits of the SHA-1 of its text.
qint64 FieldChecksum(const QString& text) {
    // The first eight hex digits are the first 32 bits, read as base 16, so the result is never
    // negative; a hash text beginning "0000012f" gives 303.
    return Sha1Hex(text).first(8).toLongLong(nullptr, 16);
}

// A global id of ten or eleven characters from Anki's alphabet, derived from `seed`.
QString GuidOf(const QString& seed) {
    // 62 letters and digits plus 29 punctuation marks, so the id is the number written in base 91.
    static const QByteArray alphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
        "!#$%&()*+,-./:;<=>?@[]^_`{|}~";
    const QByteArray digest = QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Sha1);
    quint64 value = 0;
    // The first eight bytes of the digest, taken most significant first, make a 64-bit number.
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | quint8(digest[i]);
    QString guid;
    // Repeated division gives the base-91 digits from the lowest up; prepending puts the highest
    // first. Nothing pads the result, so smaller numbers give shorter ids.
    while (value > 0) {
        guid.prepend(QChar::fromLatin1(alphabet[int(value % quint64(alphabet.size()))]));
        value /= quint64(alphabet.size());
    }
    return guid;
}

// A deck entry for the col table's decks JSON; the "today" pairs are zeroed counters, and conf 1
// points at the options group DeckOptionsJson writes under id 1.
QJsonObject DeckJson(qint64 id, const QString& name, qint64 seconds) {
    const QJsonArray today{0, 0};
    return QJsonObject{{"id", id},           {"name", name},
                       {"mod", seconds},     {"usn", -1},
                       {"lrnToday", today},  {"revToday", today},
                       {"newToday", today},  {"timeToday", today},
                       {"collapsed", false}, {"browserCollapsed", false},
                       {"desc", ""},         {"dyn", 0},
                       {"conf", 1},          {"extendNew", 0},
                       {"extendRev", 0}};
}

QJsonObject DeckOptionsJson(qint64 seconds) {
    return QJsonObject{
        {"id", 1},
        {"name", "Default"},
        {"mod", seconds},
        {"usn", -1},
        {"maxTaken", 60},
        {"autoplay", true},
        {"timer", 0},
        {"replayq", true},
        {"dyn", false},
        {"new", QJsonObject{{"delays", QJsonArray{1.0, 10.0}},
                            {"ints", QJsonArray{1, 4, 0}},
                            {"initialFactor", 2500},
                            {"order", 1},
                            {"perDay", 20},
                            {"bury", false}}},
        {"rev", QJsonObject{{"perDay", 200},
                            {"ease4", 1.3},
                            {"ivlFct", 1.0},
                            {"maxIvl", 36500},
                            {"hardFactor", 1.2},
                            {"bury", false}}},
        {"lapse", QJsonObject{{"delays", QJsonArray{10.0}},
                              {"mult", 0.0},
                              {"minInt", 1},
                              {"leechFails", 8},
                              {"leechAction", 1}}},
    };
}

// The three fields are the word, explanation and pronunciation, in the order WriteAnkiPackage
// joins a note's fields.
QJsonObject NoteTypeJson(qint64 id, qint64 deckId, qint64 seconds) {
    QJsonArray fields;
    const char16_t* names[] = {u"单词", u"释义", u"音标"};
    for (int i = 0; i < 3; ++i) {
        fields.append(QJsonObject{{"name", QString::fromUtf16(names[i])},
                                  {"ord", i},
                                  {"sticky", false},
                                  {"rtl", false},
                                  {"font", "Arial"},
                                  {"size", 20},
                                  {"media", QJsonArray{}}});
    }
    // The front shows the first field; the back repeats the front and adds the other two fields
    // below a rule.
    const QJsonObject card{{"name", "Card 1"},
                           {"ord", 0},
                           {"qfmt", "{{单词}}"},
                           {"afmt", "{{FrontSide}}\n\n<hr id=answer>\n\n{{释义}}<br>{{音标}}"},
                           {"bqfmt", ""},
                           {"bafmt", ""},
                           {"did", QJsonValue::Null}};
    // sortf 0 sorts notes by the word, and req makes card 0 depend on field 0 alone.
    return QJsonObject{
        {"id", id},
        {"name", "Lexarion"},
        {"type", 0},
        {"mod", seconds},
        {"usn", -1},
        {"sortf", 0},
        {"did", deckId},
        {"tmpls", QJsonArray{card}},
        {"flds", fields},
        {"css", ".card {\n font-family: arial;\n font-size: 20px;\n text-align: center;\n color: "
                "black;\n background-color: white;\n}\n"},
        {"latexPre", "\\documentclass[12pt]{article}\n\\special{papersize=3in,5in}\n"
                     "\\usepackage[utf8]{inputenc}\n\\usepackage{amssymb,amsmath}\n"
                     "\\pagestyle{empty}\n\\setlength{\\parindent}{0in}\n\\begin{document}\n"},
        {"latexPost", "\\end{document}"},
        {"latexsvg", false},
        {"tags", QJsonArray{}},
        {"vers", QJsonArray{}},
        {"req", QJsonArray{QJsonArray{0, "any", QJsonArray{0}}}},
    };
}

// The review log's rows of one card: the id is the time of the review in milliseconds (made
// unique by a millisecond more where two fall together), the type learning for the first review
// and review after it, the time taken at most a minute as Anki caps it.
bool WriteReviewLog(SqliteDatabase& db, qint64 cardId, const QList<AnkiReview>& history,
                    QSet<qint64>& usedIds) {
    // The first review of a card is logged as learning (type 0), every later one as review (type
    // 1).
    bool first = true;
    for (const AnkiReview& review : history) {
        qint64 id = review.utcMilliseconds;
        // usedIds is shared by every card of one export, so ids stay unique across the whole
        // revlog table, whose id is its primary key: two reviews at 1000 ms get 1000 and 1001.
        while (usedIds.contains(id))
            ++id;
        usedIds.insert(id);
        // Clamps the time to 0 through 60000 ms, so an unknown time of -1 from ReadAnkiReviews is
        // written as 0.
        const qint64 taken = std::clamp<qint64>(review.answerMilliseconds, 0, 60000);
        // Columns: id, card, usn -1, ease (the rating), interval, last interval, factor, time
        // taken and type.
        if (!db.Run(QStringLiteral("INSERT INTO revlog VALUES (?, ?, -1, ?, ?, ?, ?, ?, ?)"),
                    {id, cardId, review.rating, review.intervalDays, review.lastIntervalDays,
                     ReviewFactor, taken, first ? 0 : 1}))
            return false;
        first = false;
    }
    return true;
}

// Compact JSON for the text columns of the col row.
QString Json(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The older collection schema (version 11 in col.ver) that WriteAnkiPackage fills and packs as
// collection.anki2.
constexpr auto Schema11 = R"(
CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null,
  scm integer not null, ver integer not null, dty integer not null, usn integer not null,
  ls integer not null, conf text not null, models text not null, decks text not null,
  dconf text not null, tags text not null);
CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null,
  mod integer not null, usn integer not null, tags text not null, flds text not null,
  sfld integer not null, csum integer not null, flags integer not null, data text not null);
CREATE TABLE cards (id integer primary key, nid integer not null, did integer not null,
  ord integer not null, mod integer not null, usn integer not null, type integer not null,
  queue integer not null, due integer not null, ivl integer not null, factor integer not null,
  reps integer not null, lapses integer not null, left integer not null, odue integer not null,
  odid integer not null, flags integer not null, data text not null);
CREATE TABLE revlog (id integer primary key, cid integer not null, usn integer not null,
  ease integer not null, ivl integer not null, lastIvl integer not null, factor integer not null,
  time integer not null, type integer not null);
CREATE TABLE graves (usn integer not null, oid integer not null, type integer not null);
CREATE INDEX ix_notes_usn on notes (usn);
CREATE INDEX ix_cards_usn on cards (usn);
CREATE INDEX ix_revlog_usn on revlog (usn);
CREATE INDEX ix_cards_nid on cards (nid);
CREATE INDEX ix_cards_sched on cards (did, queue, due);
CREATE INDEX ix_revlog_cid on revlog (cid);
CREATE INDEX ix_notes_csum on notes (csum);
)";

// The version of the scheduler that wrote the review log: from the config table of the current
// schema (2 unless it says otherwise), or from the JSON of the older one (1 unless it says).
int SchedulerVersion(SqliteDatabase& db) {
    int version = 0;
    const bool table =
        db.Run(QStringLiteral("SELECT val FROM config WHERE KEY = 'schedVer'"), {},
               [&](const QVariantList& row) {
                   // The config value is stored as JSON text; wrapping it in brackets lets a bare
                   // number parse as a one-element array, so "2" reads as [2].
                   version = QJsonDocument::fromJson("[" + row.value(0).toByteArray() + "]")
                                 .array()
                                 .at(0)
                                 .toInt();
                   return false;
               });
    // A successful query of config means the current schema; zero or an unreadable value falls
    // back to 2 there and to 1 in the older one.
    if (table)
        return version > 0 ? version : 2;
    db.Run(QStringLiteral("SELECT conf FROM col"), {}, [&](const QVariantList& row) {
        version = QJsonDocument::fromJson(row.value(0).toString().toUtf8())
                      .object()
                      .value(u"schedVer")
                      .toInt();
        return false;
    });
    return version > 0 ? version : 1;
}

// The kinds of Anki's review log entries (the type column).
enum RevlogKind {
    // These values are compared with the revlog type column in ReadAnkiReviews.
    Learning = 0,
    Review = 1,
    Relearning = 2,
    Filtered = 3,
    Manual = 4,
    Rescheduled = 5
};

// Anki's first release: no review is older.
constexpr qint64 FirstAnkiMilliseconds = 1'136'073'600'000; // 2006-01-01 UTC
// Review times up to an hour past the given now are still accepted.
constexpr qint64 ClockAheadMilliseconds = 3'600'000;

} // namespace

qint64 AnkiCollectionLimit(qint64 packageSize) {
    // A hundred times the package size, at least 64 MiB, and never above MaxZipMemberSize: a 1 MB
    // package allows 100 MB, a 100 KB one the 64 MiB floor.
    return std::min(std::max(packageSize * 100, qint64(64) << 20), MaxZipMemberSize);
}

namespace {

// The collection inside the package, opened; nothing, with `error` saying why, when it is not
// there, is damaged or unpacks past AnkiCollectionLimit.
std::unique_ptr<SqliteDatabase> OpenAnkiCollection(QByteArrayView bytes, QString* error) {
    // The libraries that read packages come with the formats module.
    if (QString problem = FormatsProblem(); !problem.isEmpty()) {
        *error = problem;
        return nullptr;
    }
    const std::optional<ZipReader> zip = ZipReader::Open(bytes);
    if (!zip) {
        *error = QStringLiteral("不是 Anki 的词库包。");
        return nullptr;
    }
    // The same limit caps both the member read from the zip and its zstd-decompressed size.
    const qint64 limit = AnkiCollectionLimit(bytes.size());
    std::optional<QByteArray> image;
    QString member;
    // The compressed form is preferred when present; otherwise collection.anki21 is taken before
    // collection.anki2.
    if (zip->Contains(QStringLiteral("collection.anki21b"))) {
        member = QStringLiteral("collection.anki21b");
        const std::optional<QByteArray> packed = zip->Read(member, limit);
        // A failed read or decompression leaves image empty, which is reported below as a damaged
        // collection.
        if (packed)
            image = ZstdDecompress(*packed, limit);
    } else {
        for (const char* name : {"collection.anki21", "collection.anki2"}) {
            if (zip->Contains(QString::fromLatin1(name))) {
                member = QString::fromLatin1(name);
                image = zip->Read(member, limit);
                break;
            }
        }
    }
    // An empty member name means none of the three collection names was in the archive.
    if (!image) {
        *error = member.isEmpty() ? QStringLiteral("词库包中没有可读的集合。")
                                  : QStringLiteral("词库包中的集合 %1 已损坏，或解压后超过 %2 MB"
                                                   "（词库包本身的一百倍），没有读取。")
                                        .arg(member)
                                        .arg(limit >> 20);
        return nullptr;
    }
    // Other bytes are told from a collection by its first bytes, before SQLite takes a copy.
    std::unique_ptr<SqliteDatabase> db = image->startsWith(QByteArrayView("SQLite format 3\0", 16))
                                             ? SqliteDatabase::FromImage(*image)
                                             : nullptr;
    // A header that is not SQLite's leaves db empty too, and both cases get the same message.
    if (!db)
        *error = QStringLiteral("词库包中的集合已损坏。");
    return db;
}

} // namespace

SourceTable ReadAnkiPackage(QByteArrayView bytes, const RowSink& sink) {
    SourceTable table;
    // Any failure to open leaves its reason in table.error and no rows.
    const std::unique_ptr<SqliteDatabase> db = OpenAnkiCollection(bytes, &table.error);
    if (!db)
        return table;
    const QHash<qint64, NoteType> noteTypes = NoteTypes(*db);
    // The count of notes, for the share read as they go out.
    qint64 notes = 0;
    // The count feeds progress only; if the query fails it stays 0 and progress reads 1.0.
    db->Run(QStringLiteral("SELECT count(*) FROM notes"), {}, [&](const QVariantList& row) {
        notes = row.value(0).toLongLong();
        return false;
    });
    qint64 position = 0;
    bool named = false;
    qsizetype wideNotes = 0;
    qint64 firstWideNote = 0;
    const bool ok = db->Run(
        QStringLiteral("SELECT mid, flds FROM notes ORDER BY id"), {},
        [&](const QVariantList& row) {
            SourceRow source;
            // The note's 1-based place in id order, used as its line number.
            source.line = ++position;
            const QString fields = row.value(1).toString();
            qsizetype from = 0;
            // Each field between separators becomes one cell, converted from HTML to text; a note
            // with empty flds gives one empty cell.
            for (;;) {
                const qsizetype end = fields.indexOf(FieldSeparator, from);
                // Checked before a cell is added: with a limit of N, a note of N fields is read
                // whole, while one of N + 1 loses its last field and is counted once in wideNotes.
                if (source.cells.size() == MaxSourceColumns) {
                    if (wideNotes++ == 0)
                        firstWideNote = position;
                    break;
                }
                source.cells.append(HtmlToText(
                    QStringView(fields).sliced(from, (end < 0 ? fields.size() : end) - from)));
                if (end < 0)
                    break;
                from = end + 1;
            }
            // Column names come from the first note's note type only, cut to MaxSourceColumns; an
            // unknown type gives no names.
            if (!named) {
                named = true;
                table.columnNames = noteTypes.value(row.value(0).toLongLong()).fields;
                table.columnNames = table.columnNames.mid(0, MaxSourceColumns);
            }
            // The table is as wide as its widest note.
            table.columnCount = std::max(table.columnCount, source.cells.size());
            table.progress = notes > 0 ? std::min(1.0, double(position) / double(notes)) : 1.0;
            // With a sink, rows are handed on and not kept, and the sink's result decides whether
            // reading goes on.
            if (sink)
                return sink(table, std::move(source));
            table.rows.append(std::move(source));
            return true;
        });
    // A failure before any note was read leaves no rows and no suggested columns.
    if (!ok && position == 0) {
        table.error = QStringLiteral("词库包中的集合已损坏。");
        return table;
    }
    if (wideNotes > 0)
        table.notes.append(
            QStringLiteral("%1 条笔记的字段超过 %2 个（第一处是第 %3 条），多出的字段没有读取。")
                .arg(wideNotes)
                .arg(MaxSourceColumns)
                .arg(firstWideNote));
    const int count = int(table.columnCount);
    // Proposes the first three columns in order, -1 where there are fewer: two columns give {0, 1,
    // -1}.
    table.suggested = {count > 0 ? 0 : -1, count > 1 ? 1 : -1, count > 2 ? 2 : -1};
    // A failure after some notes keeps the rows read so far and reports how many there were.
    if (!ok)
        table.error = QStringLiteral("词库包中的集合已损坏，只读出了前 %1 条笔记。").arg(position);
    return table;
}

QString AnkiCardData(const AnkiMemoryState& state) {
    // Anki keeps these as 32-bit floats and rounds them for display; four places keep every
    // digit that matters.
    const auto rounded = [](double value, int places) {
        // Rounds half away from zero at the given places: 12.345678 at four places gives 12.3457.
        const double scale = std::pow(10.0, places);
        return std::round(value * scale) / scale;
    };
    QJsonObject data{{"s", rounded(state.stability, 4)},
                     {"d", rounded(state.difficulty, 4)},
                     {"dr", rounded(state.desiredRetention, 2)}};
    // The decay key is written only when the state carries a positive decay.
    if (state.decay > 0)
        data.insert(QStringLiteral("decay"), rounded(state.decay, 4));
    return Json(data);
}

QByteArray WriteAnkiPackage(const QList<ListEntry>& entries, const AnkiExportOptions& options) {
    const std::unique_ptr<SqliteDatabase> db = SqliteDatabase::Create();
    // An empty result means failure throughout; callers can tell success by a non-empty archive.
    if (!db || !db->Execute(QString::fromUtf8(Schema11)))
        return {};
    const qint64 now = options.nowMilliseconds;
    const qint64 seconds = now / 1000;
    // Ids come from the export time: the deck takes now and the note type now + 1, while notes and
    // cards take now + i in their own tables.
    const qint64 deckId = now;
    const qint64 noteTypeId = now + 1;
    // The collection starts on the day of the export, at 4 a.m. as Anki's days do.
    const qint64 creation = seconds - seconds % 86400 + 4 * 3600;

    const QJsonObject models{
        {QString::number(noteTypeId), NoteTypeJson(noteTypeId, deckId, seconds)}};
    const QJsonObject decks{{"1", DeckJson(1, QStringLiteral("Default"), seconds)},
                            {QString::number(deckId), DeckJson(deckId, options.deckName, seconds)}};
    const QJsonObject deckOptions{{"1", DeckOptionsJson(seconds)}};
    // New cards take due positions 1 to the entry count, so nextPos is the one after them.
    const QJsonObject conf{{"activeDecks", QJsonArray{deckId}},
                           {"curDeck", deckId},
                           {"curModel", QString::number(noteTypeId)},
                           {"nextPos", entries.size() + 1},
                           {"sortType", "noteFld"},
                           {"schedVer", 2}};
    // The col row: id 1, creation, modified and schema times, version 11, then the conf, models,
    // decks and options JSON.
    if (!db->Run(
            QStringLiteral("INSERT INTO col VALUES (1, ?, ?, ?, 11, 0, 0, 0, ?, ?, ?, ?, '{}')"),
            {creation, now, now, Json(conf), Json(models), Json(decks), Json(deckOptions)}))
        return {};
    // All notes, cards and review rows are written in one transaction.
    if (!db->Execute(QStringLiteral("BEGIN")))
        return {};
    QSet<qint64> revlogIds;
    QSet<QString> guids;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const ListEntry& e = entries[i];
        const qint64 id = now + i;
        // A word a list holds twice has one note under the word's id; the others get their own.
        QString guid = AnkiNoteGuid(e.word);
        // Words equal after trimming and case folding (" Go" and "go") share AnkiNoteGuid's id, so
        // later copies get a guid from the deck id, their index and the word.
        if (guids.contains(guid))
            guid = GuidOf(QString::number(deckId) + u'/' + QString::number(i) + u'/' + e.word);
        guids.insert(guid);
        // Each part is escaped to HTML and joined in the note type's field order.
        const QString fields = TextToHtml(e.word) + FieldSeparator + TextToHtml(e.explanation) +
                               FieldSeparator + TextToHtml(e.pronunciation);
        // The sort field is the word, and csum is its FieldChecksum.
        if (!db->Run(
                QStringLiteral("INSERT INTO notes VALUES (?, ?, ?, ?, -1, '', ?, ?, ?, 0, '')"),
                {id, guid, noteTypeId, seconds, fields, e.word, FieldChecksum(e.word)}))
            return {};
        // A new card's due is its place in the new queue; a reviewed card is a review card due
        // on a day counted from the collection's creation, which is the day of the export.
        QVariantList card{id, id, deckId, seconds, 0, 0, i + 1, 0, 0, 0, 0, QString()};
        // memory is looked up by the exact word; a match makes the card a review card (type and
        // queue 2), due on its dueInDays with its interval, reviews, lapses and memory data.
        const auto known = options.memory.constFind(e.word);
        if (known != options.memory.cend()) {
            const AnkiMemoryState& m = *known;
            card = {id,
                    id,
                    deckId,
                    seconds,
                    2,
                    2,
                    m.dueInDays,
                    m.intervalDays,
                    ReviewFactor,
                    m.reviews,
                    m.lapses,
                    AnkiCardData(m)};
        }
        // Fixed values: ord 0, usn -1, and left, odue, odid and flags 0; a new card is type 0,
        // queue 0, due at i + 1.
        if (!db->Run(QStringLiteral("INSERT INTO cards VALUES (?, ?, ?, 0, ?, -1, ?, ?, ?, ?, ?, "
                                    "?, ?, 0, 0, 0, 0, ?)"),
                     card))
            return {};
        // Only entries with a memory state get review-log rows.
        if (known != options.memory.cend() && !WriteReviewLog(*db, id, known->history, revlogIds))
            return {};
    }
    if (!db->Execute(QStringLiteral("COMMIT")))
        return {};
    const QByteArray image = db->Image();
    if (image.isEmpty())
        return {};
    // Packed with an empty media map.
    return MakeZipArchive({{QStringLiteral("collection.anki2"), image},
                           {QStringLiteral("media"), QByteArrayLiteral("{}")}});
}

QString AnkiNoteGuid(const QString& word) {
    // Trimmed and case-folded, so the same word gets the same guid in every export, which is how
    // ReadAnkiReviews recognises the notes an export made.
    return GuidOf(QStringLiteral("lexarion/") + word.trimmed().toCaseFolded());
}

AnkiCollectionReviews ReadAnkiReviews(QByteArrayView bytes, qint64 nowMilliseconds) {
    AnkiCollectionReviews log;
    const std::unique_ptr<SqliteDatabase> db = OpenAnkiCollection(bytes, &log.error);
    if (!db)
        return log;
    const QHash<qint64, NoteType> noteTypes = NoteTypes(*db);
    // The export's notes by their ids, to their word.
    QHash<qint64, QString> words;
    const bool notesRead = db->Run(
        QStringLiteral("SELECT id, guid, mid, flds FROM notes"), {}, [&](const QVariantList& row) {
            const QString fields = row.value(3).toString();
            // The word is the first field as plain text, trimmed; a note with an empty first field
            // is skipped.
            const QString word =
                HtmlToText(QStringView(fields).left(fields.indexOf(FieldSeparator))).trimmed();
            if (word.isEmpty())
                return true;
            // Either test marks a note as an export's: a note type named Lexarion, or a guid equal
            // to the one AnkiNoteGuid gives its word.
            if (noteTypes.value(row.value(2).toLongLong()).name == u"Lexarion" ||
                row.value(1).toString() == AnkiNoteGuid(word))
                words.insert(row.value(0).toLongLong(), word);
            return true;
        });
    if (!notesRead) {
        log.error = QStringLiteral("词库包中的集合已损坏。");
        return log;
    }
    // exportNotes counts the matched notes; with none, the review log is not read at all.
    log.exportNotes = int(words.size());
    if (words.isEmpty())
        return log;
    // Under scheduler version 1, learning answers had three buttons, so their ease is mapped
    // below.
    const bool threeButtonLearning = SchedulerVersion(*db) == 1;
    QHash<qint64, qsizetype> cardPlaces; // card id -> its place in log.cards
    // Joins cards to reach each review's note, in id order, which is the order of review times.
    const bool read = db->Run(
        QStringLiteral("SELECT r.id, r.cid, r.ease, r.ivl, r.lastIvl, r.factor, r.time, r.type, "
                       "c.nid FROM revlog r JOIN cards c ON c.id = r.cid ORDER BY r.id"),
        {}, [&](const QVariantList& row) {
            const auto word = words.constFind(row.value(8).toLongLong());
            if (word == words.cend())
                return true;
            const qint64 id = row.value(0).toLongLong();
            const int ease = row.value(2).toInt();
            const int kind = row.value(7).toInt();
            // Manual and rescheduled entries, ease 0, and filtered entries with factor 0 are
            // counted as not reviews and dropped.
            if (kind == Manual || kind == Rescheduled || ease == 0 ||
                (kind == Filtered && row.value(5).toLongLong() == 0)) {
                ++log.notReviews;
                return true;
            }
            // Ease 1 stays a 1 (again); under the three-button mapping ease 2 becomes 3 and ease 3
            // becomes 4, while anything higher becomes 0 and is counted invalid below.
            int rating = ease;
            // The oldest scheduler's learning cards had three buttons: again, good, easy.
            if (threeButtonLearning && (kind == Learning || kind == Relearning) && ease > 1)
                rating = ease == 2 ? 3 : ease == 3 ? 4 : 0;
            // Invalid: a type outside learning to filtered, a rating outside 1 to 4, or a time
            // before FirstAnkiMilliseconds or more than an hour past now.
            if (kind < Learning || kind > Filtered || rating < 1 || rating > 4 ||
                id < FirstAnkiMilliseconds || id > nowMilliseconds + ClockAheadMilliseconds) {
                ++log.invalid;
                return true;
            }
            // Reviews past MaxAnkiReviews are counted in pastLimit and not kept.
            if (log.reviews == MaxAnkiReviews) {
                ++log.pastLimit;
                return true;
            }
            const qint64 card = row.value(1).toLongLong();
            // Reviews are grouped per card in the order of each card's first review; a word with
            // several cards gives several entries.
            auto place = cardPlaces.constFind(card);
            if (place == cardPlaces.cend()) {
                place = cardPlaces.insert(card, log.cards.size());
                log.cards.append({*word, {}});
            }
            // Anki's intervals are days, or seconds as negative numbers while on a step.
            const auto days = [](qint64 ivl) { return int(std::clamp<qint64>(ivl, 0, 36500)); };
            // Time taken in milliseconds, capped at an hour; zero or less becomes -1 for unknown,
            // and intervals below zero or above 36500 days are clamped.
            const qint64 taken = row.value(6).toLongLong();
            log.cards[*place].reviews.append(AnkiReview{
                id, rating, days(row.value(3).toLongLong()), days(row.value(4).toLongLong()),
                taken > 0 ? std::min<qint64>(taken, 3'600'000) : -1});
            ++log.reviews;
            return true;
        });
    // A failure part way keeps the reviews read so far and names their count.
    if (!read)
        log.error = log.reviews > 0
                        ? QStringLiteral("词库包中的复习记录已损坏，只读出了前 %1 次复习。")
                              .arg(log.reviews)
                        : QStringLiteral("词库包中的复习记录已损坏。");
    return log;
}

AnkiCollectionReviews ReadAnkiReviewsFile(const QString& path, qint64 nowMilliseconds) {
    AnkiCollectionReviews log;
    const std::optional<FileContents> contents = ReadSourceFile(path, &log.error);
    // A file that cannot be read returns a log holding only ReadSourceFile's error.
    return contents ? ReadAnkiReviews(contents->Bytes(), nowMilliseconds) : log;
}

} // namespace lexarion
