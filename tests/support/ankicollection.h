#pragma once

// Anki collections as Anki leaves them after reviews on the phone, made with SQLite from Anki's
// own schema: the current one (note types, fields and the scheduler's version in tables of
// their own), packed as a .colpkg is (collection.anki21b, zstd, beside the stand-in
// collection.anki2 older versions find), or the older one (note types as JSON in col) as an
// .apkg of collection.anki2. The caller's SQL fills notes, cards and revlog.

#include "platform/compression.h"
#include "platform/sqlitedatabase.h"
#include "platform/ziparchive.h"

#include <QByteArray>
#include <QString>

namespace lexarion::testing {

inline constexpr char AnkiCardsAndReviews[] = R"(
CREATE TABLE notes (id integer PRIMARY KEY, guid text NOT NULL, mid integer NOT NULL,
  mod integer NOT NULL, usn integer NOT NULL, tags text NOT NULL, flds text NOT NULL,
  sfld integer NOT NULL, csum integer NOT NULL, flags integer NOT NULL, data text NOT NULL);
CREATE TABLE cards (id integer PRIMARY KEY, nid integer NOT NULL, did integer NOT NULL,
  ord integer NOT NULL, mod integer NOT NULL, usn integer NOT NULL, type integer NOT NULL,
  queue integer NOT NULL, due integer NOT NULL, ivl integer NOT NULL, factor integer NOT NULL,
  reps integer NOT NULL, lapses integer NOT NULL, left integer NOT NULL, odue integer NOT NULL,
  odid integer NOT NULL, flags integer NOT NULL, data text NOT NULL);
CREATE TABLE revlog (id integer PRIMARY KEY, cid integer NOT NULL, usn integer NOT NULL,
  ease integer NOT NULL, ivl integer NOT NULL, lastIvl integer NOT NULL, factor integer NOT NULL,
  time integer NOT NULL, type integer NOT NULL);
CREATE INDEX ix_revlog_cid ON revlog (cid);
)";

// The current schema (18): `noteTypes` are "id:name" pairs, the scheduler version 2.
inline QByteArray AnkiCurrentCollection(const QStringList& noteTypes, const QString& fill) {
    const auto db = SqliteDatabase::Create();
    QString sql = QString::fromLatin1(AnkiCardsAndReviews) + QStringLiteral(R"(
CREATE TABLE col (id integer PRIMARY KEY, crt integer NOT NULL, mod integer NOT NULL,
  scm integer NOT NULL, ver integer NOT NULL, dty integer NOT NULL, usn integer NOT NULL,
  ls integer NOT NULL, conf text NOT NULL, models text NOT NULL, decks text NOT NULL,
  dconf text NOT NULL, tags text NOT NULL);
INSERT INTO col VALUES (1, 1700000000, 1700000000000, 1700000000000, 18, 0, 0, 0, '', '', '', '', '');
CREATE TABLE config (KEY text NOT NULL PRIMARY KEY, usn integer NOT NULL,
  mtime_secs integer NOT NULL, val blob NOT NULL) WITHOUT ROWID;
INSERT INTO config VALUES ('schedVer', 0, 0, CAST('2' AS blob));
CREATE TABLE notetypes (id integer NOT NULL PRIMARY KEY, name text NOT NULL,
  mtime_secs integer NOT NULL, usn integer NOT NULL, config blob NOT NULL);
CREATE TABLE fields (ntid integer NOT NULL, ord integer NOT NULL, name text NOT NULL,
  config blob NOT NULL, PRIMARY KEY (ntid, ord)) WITHOUT ROWID;
)");
    for (const QString& type : noteTypes) {
        const QString id = type.section(u':', 0, 0);
        sql += QStringLiteral(
                   "INSERT INTO notetypes VALUES (%1, '%2', 0, 0, x'');\n"
                   "INSERT INTO fields VALUES (%1, 0, '单词', x''), (%1, 1, '释义', x'');\n")
                   .arg(id, type.section(u':', 1));
    }
    if (!db || !db->Execute(sql + fill))
        return {};
    return db->Image();
}

// The older schema (11) with `models` as col's JSON and `conf` as its configuration (no
// "schedVer" there: the oldest scheduler).
inline QByteArray AnkiOlderCollection(const QString& models, const QString& conf,
                                      const QString& fill) {
    const auto db = SqliteDatabase::Create();
    const QString sql = QString::fromLatin1(AnkiCardsAndReviews) + QStringLiteral(R"(
CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null,
  scm integer not null, ver integer not null, dty integer not null, usn integer not null,
  ls integer not null, conf text not null, models text not null, decks text not null,
  dconf text not null, tags text not null);
INSERT INTO col VALUES (1, 0, 0, 0, 11, 0, 0, 0, '%1', '%2', '{}', '{}', '{}');
)")
                                                                       .arg(conf, models);
    if (!db || !db->Execute(sql + fill))
        return {};
    return db->Image();
}

// A .colpkg as Anki exports one: the collection zstd-compressed, a stand-in beside it.
inline QByteArray AnkiColpkg(const QByteArray& collection) {
    return MakeZipArchive({{QStringLiteral("collection.anki2"),
                            AnkiOlderCollection(QStringLiteral("{}"), QStringLiteral("{}"), {})},
                           {QStringLiteral("collection.anki21b"), ZstdCompress(collection)},
                           {QStringLiteral("media"), QByteArrayLiteral("{}")}});
}

// An .apkg of the older format.
inline QByteArray AnkiApkg(const QByteArray& collection) {
    return MakeZipArchive({{QStringLiteral("collection.anki2"), collection},
                           {QStringLiteral("media"), QByteArrayLiteral("{}")}});
}

} // namespace lexarion::testing
