/*
 * Implements SqliteDatabase over libsqlite3 with every database in memory. CreateSqlite opens an
 * empty one, and SqliteFromImage deserializes a copy of given bytes; each returns a new object or
 * null. Run binds QVariant values, steps the statement and turns each row back into QVariants,
 * keeping up to MaxKeptStatements compiled statements by their UTF-8 text. Execute runs text of
 * several statements without keeping any. Image serializes the main database back to bytes.
 */
#include "platform/formatlibraries.h"

#include <QHash>
#include <cstring>
#include <sqlite3.h>
#include <utility>

namespace lexarion::formats {

namespace {

// More than the Anki package's reader and writer ever run.
constexpr qsizetype MaxKeptStatements = 32;

// A database in memory, through libsqlite3.
class SqliteMemoryDatabase : public SqliteDatabase {
public:
    // Takes ownership of `db`; the destructor closes it.
    explicit SqliteMemoryDatabase(sqlite3* db) : db_(db) {}
    ~SqliteMemoryDatabase() override;

    bool Execute(const QString& sql) override;
    bool Run(const QString& sql, const QVariantList& values, const RowHandler& onRow) override;
    QByteArray Image() const override;
    QString LastError() const override { return lastError_; }

private:
    // The kept statement reset and cleared of bindings, or a newly compiled one that Run then
    // decides whether to keep; null with lastError_ set when compiling fails.
    sqlite3_stmt* Prepared(const QByteArray& text);

    sqlite3* db_;
    // The compiled statements by their text; only the first few texts are kept, so that a
    // caller building texts of its own cannot grow the table without end.
    QHash<QByteArray, sqlite3_stmt*> statements_;
    QString lastError_;
};

sqlite3* OpenInMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // sqlite3_open_v2 can return a handle even when it fails, so it is closed here.
        sqlite3_close(db);
        return nullptr;
    }
    // A crafted database must not be able to reach past its own contents.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    return db;
}

} // namespace

SqliteDatabase* CreateSqlite() {
    sqlite3* db = OpenInMemory();
    return db ? new SqliteMemoryDatabase(db) : nullptr;
}

SqliteDatabase* SqliteFromImage(QByteArrayView image) {
    sqlite3* db = OpenInMemory();
    if (!db)
        return nullptr;
    // FREEONCLOSE needs memory from sqlite3_malloc, so the image is copied into such memory, which
    // SQLite then owns and frees.
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(image.size())));
    if (!copy && !image.isEmpty()) {
        sqlite3_close(db);
        return nullptr;
    }
    if (!image.isEmpty())
        std::memcpy(copy, image.data(), size_t(image.size()));
    // RESIZEABLE lets later writes grow the database past the image's size.
    if (sqlite3_deserialize(db, "main", copy, image.size(), image.size(),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    auto result = std::make_unique<SqliteMemoryDatabase>(db);
    // Reading the schema tells a database from other bytes.
    if (!result->Run(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, {}))
        return nullptr;
    // Reached only when the schema query succeeded. On failure, `result` closes the database as it
    // goes out of scope.
    return result.release();
}

SqliteMemoryDatabase::~SqliteMemoryDatabase() {
    // Every kept statement is finalized first, because sqlite3_close refuses to close a connection
    // that still has statements.
    for (sqlite3_stmt* statement : std::as_const(statements_))
        sqlite3_finalize(statement);
    sqlite3_close(db_);
}

sqlite3_stmt* SqliteMemoryDatabase::Prepared(const QByteArray& text) {
    // Clearing the bindings makes parameters left unbound in this run NULL, not the values of the
    // previous run.
    if (sqlite3_stmt* kept = statements_.value(text)) {
        sqlite3_reset(kept);
        sqlite3_clear_bindings(kept);
        return kept;
    }
    sqlite3_stmt* statement = nullptr;
    // A null statement with SQLITE_OK means the text held no statement at all, for example only
    // blanks; that also counts as a failure.
    if (sqlite3_prepare_v3(db_, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK ||
        !statement) {
        lastError_ = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

bool SqliteMemoryDatabase::Execute(const QString& sql) {
    char* message = nullptr;
    // sqlite3_exec runs the statements in turn and stops at the first that fails.
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    lastError_ = QString::fromUtf8(message ? message : sqlite3_errmsg(db_));
    sqlite3_free(message);
    return false;
}

bool SqliteMemoryDatabase::Run(const QString& sql, const QVariantList& values,
                               const RowHandler& onRow) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = Prepared(text);
    if (!statement)
        return false;
    // Placeholders are numbered from 1: values {42, "x"} bind 42 to the first "?" and "x" to the
    // second.
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        const int at = i + 1;
        // Any type not listed, such as ULongLong, binds as its toString() text; an empty QString
        // binds an empty text, not NULL.
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Bool:
            sqlite3_bind_int64(statement, at, v.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(statement, at, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            sqlite3_bind_blob64(statement, at, bytes.constData(), sqlite3_uint64(bytes.size()),
                                SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::UnknownType:
            sqlite3_bind_null(statement, at);
            break;
        default: {
            const QByteArray utf8 = v.toString().toUtf8();
            sqlite3_bind_text64(statement, at, utf8.constData(), sqlite3_uint64(utf8.size()),
                                SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }
    int step;
    QVariantList row;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        // Without a handler the rows are still stepped through, so the statement runs to its end.
        if (!onRow)
            continue;
        const int columns = sqlite3_column_count(statement);
        row.clear();
        for (int c = 0; c < columns; ++c) {
            // Each value is read by its type in this row, so one column can give different
            // QVariant types from row to row.
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                row.append(qint64(sqlite3_column_int64(statement, c)));
                break;
            case SQLITE_FLOAT:
                row.append(sqlite3_column_double(statement, c));
                break;
            case SQLITE_BLOB: {
                // A zero-length blob comes back as a null pointer with size 0, which gives an
                // empty QByteArray.
                const void* blob = sqlite3_column_blob(statement, c);
                row.append(
                    QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(statement, c)));
                break;
            }
            case SQLITE_NULL:
                row.append(QVariant());
                break;
            default: {
                const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                row.append(QString::fromUtf8(utf8, sqlite3_column_bytes(statement, c)));
            }
            }
        }
        if (!onRow(row)) {
            // Stopping early counts as success, so no error is recorded.
            step = SQLITE_DONE;
            break;
        }
    }
    if (step != SQLITE_DONE)
        lastError_ = QString::fromUtf8(sqlite3_errmsg(db_));
    // A statement left part-way would hold its read open past a COMMIT.
    sqlite3_reset(statement);
    // A statement already kept stays kept. A new one is kept only while fewer than
    // MaxKeptStatements are held; with 32 held, a 33rd text is compiled, run and finalized on
    // every call.
    if (statements_.contains(text))
        return step == SQLITE_DONE;
    if (statements_.size() < MaxKeptStatements)
        statements_.insert(text, statement);
    else
        sqlite3_finalize(statement);
    return step == SQLITE_DONE;
}

QByteArray SqliteMemoryDatabase::Image() const {
    sqlite3_int64 size = 0;
    // Flags 0 make SQLite return a copy it allocated, which is copied into the QByteArray and
    // freed; a null result gives an empty array.
    unsigned char* image = sqlite3_serialize(db_, "main", &size, 0);
    if (!image)
        return {};
    QByteArray bytes(reinterpret_cast<const char*>(image), qsizetype(size));
    sqlite3_free(image);
    return bytes;
}

} // namespace lexarion::formats
