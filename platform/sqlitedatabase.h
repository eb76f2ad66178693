#pragma once

// SQLite databases held in memory, through libsqlite3: the collections inside Anki's packages are
// read from and written to bytes, never to a file of their own.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace lexarion {

class SqliteDatabase {
public:
    // An empty database.
    static std::unique_ptr<SqliteDatabase> Create();
    // The database whose file image is `image`; nothing when SQLite cannot open it. Damaged
    // images may still open and fail at a later query.
    static std::unique_ptr<SqliteDatabase> FromImage(QByteArrayView image);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs `sql`, which may hold several statements without parameters.
    bool Execute(const QString& sql);
    // Runs one statement with `values` bound to its "?" in order (integers, floating point
    // numbers, texts, bytes or null), calling `onRow` for each row of the result; `onRow` stops
    // the query by returning false. False when the statement fails. A statement is compiled
    // once and kept for the next run of the same text: a table of ten thousand notes is
    // written by three statements, not thirty thousand.
    using RowHandler = std::function<bool(const QVariantList& row)>;
    bool Run(const QString& sql, const QVariantList& values = {}, const RowHandler& onRow = {});
    // The file image of the database.
    QByteArray Image() const;
    QString LastError() const { return lastError_; }

private:
    explicit SqliteDatabase(sqlite3* db) : db_(db) {}
    sqlite3_stmt* Prepared(const QByteArray& text);

    sqlite3* db_;
    // The compiled statements by their text; only the first few texts are kept, so that a
    // caller building texts of its own cannot grow the table without end.
    QHash<QByteArray, sqlite3_stmt*> statements_;
    QString lastError_;
};

} // namespace lexarion
