/*
 * Checks the Database wrapper over SQLite, each test on a fresh file: how $N parameters bind, how
 * row values keep their storage class, what execute and insert report, how engine failures surface
 * as Error, and how nested Transactions commit or roll back.
 */
#include "storage/database.h"

#include <gtest/gtest.h>

#include "error.h"
#include "support/temp_dir.h"

namespace tallyvane {
namespace {

class DatabaseTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Declared after dir, so the folder exists before the file is opened inside it.
    Database db{dir / "t.db"};
};

TEST_F(DatabaseTest, NumberedParametersAreBoundByNameNotByPosition) {
    // $2 appears first, so it is SQLite's parameter index 1.
    const auto rows = db.select("SELECT $2 || $1 AS joined", {"a", "b"});
    EXPECT_EQ(rows.at(0)["joined"].text(), "ba");
}

TEST_F(DatabaseTest, AParameterUsedTwiceTakesTheOneValue) {
    // $1 is bound once and read twice: 21 + 21 = 42.
    const auto rows = db.select("SELECT $1 + $1 AS doubled, $2 AS second", {21, "x"});
    EXPECT_EQ(rows.at(0)["doubled"].integer(), 42);
    EXPECT_EQ(rows.at(0)["second"].text(), "x");
}

TEST_F(DatabaseTest, RowValuesFollowTheStorageClass) {
    db.executeScript("CREATE TABLE t (r REAL, i INTEGER, s TEXT, b BLOB, n TEXT)");
    db.execute("INSERT INTO t VALUES ($1, $2, $3, $4, $5)", {12.0, 7, "text", Blob{0, 255}, nullptr});
    const auto rows = db.select("SELECT r, i, s, b, n, (SELECT COUNT(*) FROM t) AS c FROM t");
    const Row& row = rows.at(0);
    EXPECT_TRUE(row["r"].isReal());
    EXPECT_EQ(row["r"].real(), 12.0);
    EXPECT_TRUE(row["i"].isInteger());
    EXPECT_EQ(row["s"].text(), "text");
    EXPECT_EQ(row["b"].blob(), (Blob{0, 255}));
    EXPECT_TRUE(row["n"].isNull());
    EXPECT_TRUE(row["c"].isInteger());
    EXPECT_EQ(row["c"].integer(), 1);
}

TEST_F(DatabaseTest, ExecuteReportsRowsAffectedAndLastInsertId) {
    db.executeScript("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)");
    EXPECT_EQ(db.insert("INSERT INTO t (v) VALUES ($1)", {"a"}), 1);
    EXPECT_EQ(db.insert("INSERT INTO t (v) VALUES ($1)", {"b"}), 2);
    const auto result = db.execute("UPDATE t SET v = 'c'");
    // Both rows are updated; lastInsertId stays 2 from the last insert, since the UPDATE inserts
    // nothing.
    EXPECT_EQ(result.rowsAffected, 2);
    EXPECT_EQ(result.lastInsertId, 2);
}

TEST_F(DatabaseTest, AnInsertThatInsertsNothingFailsWithoutAnId) {
    db.executeScript("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT UNIQUE)");
    db.insert("INSERT INTO t (v) VALUES ('a')");
    try {
        // OR IGNORE inserts no row here, and insert throws instead of returning an earlier id.
        db.insert("INSERT OR IGNORE INTO t (v) VALUES ('a')");
        FAIL() << "expected a failure";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Insert did not return an id");
    }
}

TEST_F(DatabaseTest, EngineFailuresCarryTheEnginesMessage) {
    try {
        db.select("SELECT * FROM missing");
        FAIL() << "expected a failure";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "no such table: missing");
    }
}

TEST_F(DatabaseTest, ForeignKeysAreEnforced) {
    db.executeScript("CREATE TABLE p (id INTEGER PRIMARY KEY); CREATE TABLE c (p INTEGER REFERENCES p(id))");
    EXPECT_THROW(db.execute("INSERT INTO c VALUES (5)"), Error);
}

TEST_F(DatabaseTest, ATransactionNotCommittedIsRolledBackWithItsSavepoints) {
    db.executeScript("CREATE TABLE t (v INTEGER)");
    {
        Transaction outer(db);
        db.execute("INSERT INTO t VALUES (1)");
        {
            Transaction inner(db);
            db.execute("INSERT INTO t VALUES (2)");
            inner.commit();
        }
    }
    // The inner commit does not survive the outer transaction's rollback, so neither row remains.
    EXPECT_EQ(db.select("SELECT COUNT(*) AS n FROM t").at(0)["n"].integer(), 0);
    {
        Transaction outer(db);
        db.execute("INSERT INTO t VALUES (1)");
        {
            Transaction inner(db);
            db.execute("INSERT INTO t VALUES (2)");
        }
        // Only the inner savepoint is rolled back: the sum is 1, not 1 + 2 = 3.
        outer.commit();
    }
    EXPECT_EQ(db.select("SELECT SUM(v) AS s FROM t").at(0)["s"].integer(), 1);
}

TEST_F(DatabaseTest, OnlyOneStatementIsRunPerCall) {
    db.executeScript("CREATE TABLE t (v INTEGER)");
    EXPECT_THROW(db.execute("INSERT INTO t VALUES (1); DROP TABLE t"), Error);
    // Zero rows shows the INSERT before the semicolon was not kept either.
    EXPECT_EQ(db.select("SELECT COUNT(*) AS n FROM t").at(0)["n"].integer(), 0);
}

}  // namespace
}  // namespace tallyvane
