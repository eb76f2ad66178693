#pragma once

// The cards of an Anki package as Anki reads them: the note's first field, then the card's
// scheduling columns, read with SQL from the collection inside the archive.

#include "platform/sqlitedatabase.h"
#include "platform/ziparchive.h"

#include <QByteArray>
#include <QMap>
#include <QVariantList>

namespace lexarion::testing {

// type, queue, due, ivl, factor, reps, lapses, data by the note's word; empty when the package
// cannot be read.
inline QMap<QString, QVariantList> AnkiCardsByWord(const QByteArray& package) {
    QMap<QString, QVariantList> cards;
    const std::optional<ZipReader> zip = ZipReader::Open(package);
    const std::optional<QByteArray> image =
        zip ? zip->Read(QStringLiteral("collection.anki2")) : std::nullopt;
    const auto db = image ? SqliteDatabase::FromImage(*image) : nullptr;
    if (!db)
        return cards;
    db->Run(QStringLiteral("SELECT n.flds, c.type, c.queue, c.due, c.ivl, c.factor, c.reps, "
                           "c.lapses, c.data FROM cards c JOIN notes n ON n.id = c.nid"),
            {}, [&](const QVariantList& row) {
                cards.insert(row[0].toString().section(QChar(0x1F), 0, 0), row.mid(1));
                return true;
            });
    return cards;
}

} // namespace lexarion::testing
