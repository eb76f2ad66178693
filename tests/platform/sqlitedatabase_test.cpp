#include "platform/sqlitedatabase.h"

#include <gtest/gtest.h>

namespace lexarion {
namespace {

qint64 Count(SqliteDatabase& db, const QString& sql) {
    qint64 count = -1;
    db.Run(sql, {}, [&](const QVariantList& row) {
        count = row.at(0).toLongLong();
        return true;
    });
    return count;
}

std::unique_ptr<SqliteDatabase> WithTable() {
    auto db = SqliteDatabase::Create();
    EXPECT_TRUE(db && db->Execute(u"CREATE TABLE t (id INTEGER PRIMARY KEY, word TEXT)"_qs));
    return db;
}

// One statement text runs many times with new values each time, as the Anki export's inserts
// do; a failing run leaves the statement fit for the next.
TEST(SqliteDatabase, AStatementRunsAgainWithNewValues) {
    auto db = WithTable();
    const QString insert = u"INSERT INTO t VALUES (?, ?)"_qs;
    ASSERT_TRUE(db->Execute(u"BEGIN"_qs));
    for (int i = 1; i <= 1000; ++i)
        ASSERT_TRUE(db->Run(insert, {i, QString::number(i * 7)})) << i;
    EXPECT_FALSE(db->Run(insert, {5, u"again"_qs})); // the id is taken
    EXPECT_FALSE(db->LastError().isEmpty());
    EXPECT_TRUE(db->Run(insert, {1001, u"after the failure"_qs}));
    ASSERT_TRUE(db->Execute(u"COMMIT"_qs));

    EXPECT_EQ(Count(*db, u"SELECT count(*) FROM t"_qs), 1001);
    QString word;
    db->Run(u"SELECT word FROM t WHERE id = ?"_qs, {500}, [&](const QVariantList& row) {
        word = row.at(0).toString();
        return true;
    });
    EXPECT_EQ(word, u"3500"_qs);
    // A kept statement binds nothing left over from its last run.
    ASSERT_TRUE(db->Run(u"INSERT INTO t (word) VALUES (?)"_qs, {u"x"_qs}));
    EXPECT_EQ(Count(*db, u"SELECT count(*) FROM t WHERE word IS NULL"_qs), 0);
}

// A query its reader stopped part-way holds nothing open: the next transaction commits, and
// the image taken afterwards holds what it wrote.
TEST(SqliteDatabase, AQueryStoppedPartWayLetsTheNextTransactionCommit) {
    auto db = WithTable();
    for (int i = 1; i <= 10; ++i)
        ASSERT_TRUE(db->Run(u"INSERT INTO t VALUES (?, 'w')"_qs, {i}));
    int seen = 0;
    ASSERT_TRUE(
        db->Run(u"SELECT id FROM t"_qs, {}, [&](const QVariantList&) { return ++seen < 3; }));
    EXPECT_EQ(seen, 3);
    ASSERT_TRUE(db->Execute(u"BEGIN"_qs));
    ASSERT_TRUE(db->Run(u"DELETE FROM t WHERE id > ?"_qs, {4}));
    ASSERT_TRUE(db->Execute(u"COMMIT"_qs));

    const auto copy = SqliteDatabase::FromImage(db->Image());
    ASSERT_TRUE(copy);
    EXPECT_EQ(Count(*copy, u"SELECT count(*) FROM t"_qs), 4);
}

// More distinct texts than are kept compiled: each still runs, and runs again.
TEST(SqliteDatabase, ManyDistinctStatementsAllRun) {
    auto db = WithTable();
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(db->Run(u"INSERT INTO t (word) VALUES ('%1')"_qs.arg(i))) << i;
    EXPECT_EQ(Count(*db, u"SELECT count(*) FROM t"_qs), 200);
    EXPECT_EQ(Count(*db, u"SELECT count(DISTINCT word) FROM t"_qs), 100);
}

} // namespace
} // namespace lexarion
