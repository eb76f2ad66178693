#pragma once

// The containers of other programs' word lists (zip archives, Zstandard, SQLite databases) come
// from libzip, libzstd and libsqlite3 in a module of the program's own, liblexarion-formats.so,
// opened the first time a package is read or written: ziparchive.h, compression.h and
// sqlitedatabase.h reach them through it.

#include "platform/sqlitedatabase.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace lexarion {

// What the module offers, one function for each use.
struct FormatLibraries {
    // An opened archive over `archive`'s bytes; null when they are no zip archive.
    void* (*openZip)(QByteArrayView archive);
    void (*closeZip)(void* archive);
    bool (*zipContains)(void* archive, const QString& name);
    std::optional<QByteArray> (*readZipMember)(void* archive, const QString& name, qint64 maxSize);
    QByteArray (*makeZip)(const std::vector<std::pair<QString, QByteArray>>& members);
    std::optional<QByteArray> (*zstdDecompress)(QByteArrayView data, qint64 maxSize);
    QByteArray (*zstdCompress)(QByteArrayView data);
    // The caller owns the database.
    SqliteDatabase* (*createSqlite)();
    SqliteDatabase* (*sqliteFromImage)(QByteArrayView image);
};

// The module's functions, loading it at the first call; null when it cannot be loaded.
const FormatLibraries* LoadedFormatLibraries();
// Why the formats cannot be read or written, for the user; empty while the module loads.
QString FormatsProblem();

// The module's side.
namespace formats {
void* OpenZip(QByteArrayView archive);
void CloseZip(void* archive);
bool ZipContains(void* archive, const QString& name);
std::optional<QByteArray> ReadZipMember(void* archive, const QString& name, qint64 maxSize);
QByteArray MakeZip(const std::vector<std::pair<QString, QByteArray>>& members);
std::optional<QByteArray> ZstdDecompress(QByteArrayView data, qint64 maxSize);
QByteArray ZstdCompress(QByteArrayView data);
SqliteDatabase* CreateSqlite();
SqliteDatabase* SqliteFromImage(QByteArrayView image);
} // namespace formats

} // namespace lexarion
