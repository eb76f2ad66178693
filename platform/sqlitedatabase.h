#pragma once

// SQLite databases held in memory, through libsqlite3 in the formats module: the collections
// inside Anki's packages are read from and written to bytes, never to a file of their own.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

namespace lexarion {

class SqliteDatabase {
public:
    // An empty database; nothing when SQLite cannot be reached (FormatsProblem() says why).
    static std::unique_ptr<SqliteDatabase> Create();
    // The database whose file image is `image`; nothing when SQLite cannot open it. Damaged
    // images may still open and fail at a later query.
    static std::unique_ptr<SqliteDatabase> FromImage(QByteArrayView image);
    virtual ~SqliteDatabase() = default;

    // Runs `sql`, which may hold several statements without parameters.
    virtual bool Execute(const QString& sql) = 0;
    // Runs one statement with `values` bound to its "?" in order (integers, floating point
    // numbers, texts, bytes or null), calling `onRow` for each row of the result; `onRow` stops
    // the query by returning false. False when the statement fails. A statement is compiled
    // once and kept for the next run of the same text: a table of ten thousand notes is
    // written by three statements, not thirty thousand.
    using RowHandler = std::function<bool(const QVariantList& row)>;
    virtual bool Run(const QString& sql, const QVariantList& values = {},
                     const RowHandler& onRow = {}) = 0;
    // The file image of the database.
    virtual QByteArray Image() const = 0;
    virtual QString LastError() const = 0;
};

} // namespace lexarion
