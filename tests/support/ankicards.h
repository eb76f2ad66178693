#pragma once

// The cards of an Anki package as Anki reads them: the note's first field, then the card's
// scheduling columns, read with SQL from the collection inside the archive.

#include "platform/sqlitedatabase.h"
#include "platform/ziparchive.h"

#include <QByteArray>
#include <QMap>
#include <QVariantList>
#include <memory>
#include <utility>

namespace lexarion::testing {

inline std::unique_ptr<SqliteDatabase> AnkiCollection(const QByteArray& package) {
    const std::optional<ZipReader> zip = ZipReader::Open(package);
    const std::optional<QByteArray> image =
        zip ? zip->Read(QStringLiteral("collection.anki2")) : std::nullopt;
    return image ? SqliteDatabase::FromImage(*image) : nullptr;
}

// Each row of `sql` whose first column is a note's fields, by the note's word.
inline QList<std::pair<QString, QVariantList>> AnkiRows(const QByteArray& package,
                                                        const QString& sql) {
    QList<std::pair<QString, QVariantList>> rows;
    if (const auto db = AnkiCollection(package)) {
        db->Run(sql, {}, [&](const QVariantList& row) {
            rows.append({row[0].toString().section(QChar(0x1F), 0, 0), row.mid(1)});
            return true;
        });
    }
    return rows;
}

// type, queue, due, ivl, factor, reps, lapses, data by the note's word; empty when the package
// cannot be read.
inline QMap<QString, QVariantList> AnkiCardsByWord(const QByteArray& package) {
    QMap<QString, QVariantList> cards;
    for (const auto& [word, row] :
         AnkiRows(package, QStringLiteral("SELECT n.flds, c.type, c.queue, c.due, c.ivl, "
                                          "c.factor, c.reps, c.lapses, c.data FROM cards c "
                                          "JOIN notes n ON n.id = c.nid")))
        cards.insert(word, row);
    return cards;
}

// The review log's rows in the order of their ids: the word, then id, ease, ivl, lastIvl,
// factor, time, type.
inline QList<std::pair<QString, QVariantList>> AnkiReviewLog(const QByteArray& package) {
    return AnkiRows(package,
                    QStringLiteral("SELECT n.flds, r.id, r.ease, r.ivl, r.lastIvl, r.factor, "
                                   "r.time, r.type FROM revlog r JOIN cards c ON c.id = r.cid "
                                   "JOIN notes n ON n.id = c.nid ORDER BY r.id"));
}

} // namespace lexarion::testing
