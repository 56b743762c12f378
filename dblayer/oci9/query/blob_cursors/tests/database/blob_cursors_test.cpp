// Blob cursors of queries over LONG RAW columns on the live cluster: one
// prepared cursor per column, each with hidden identity columns of its own,
// and "t.*" expanded to the table's columns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/stream/stream.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/db_test_login.h"
#include "oci.h"
#include "query/blob_cursors/blob_cursors.h"

namespace vlmdb::test
{
namespace
{

class BlobCursors : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    Instance db;
    db.open_test_user();
    db_execute_ddlsql(db.get(), "DROP TABLE bc_docs", 0, DB_EXEC_COMMIT);
    ASSERT_EQ(db_execute_ddlsql(db.get(),
                                "CREATE TABLE bc_docs (id NUMBER(38), a LONG RAW, name "
                                "VARCHAR2(10))",
                                1, DB_EXEC_COMMIT),
              0);
  }
  void SetUp() override
  {
    db.log = log.get();
    db.open_test_user();
    ASSERT_EQ(DB_stream_init(&stream, db.get(), test_user(), "b", VL_STREAM_SPEC{}), 0);
  }
  void TearDown() override
  {
    db_free_blob_cursors(blobs);
    DB_stream_free(stream);
    std::free(stream);
  }
  static VL_COLUMN_DEF column(const char *name)
  {
    VL_COLUMN_DEF c{};
    std::snprintf(c.column_name, sizeof c.column_name, "%s", name);
    return c;
  }

  CapturedLog log;
  Instance db;
  DB_STREAM *stream = nullptr;
  DB_BLOB_CURSORS blobs;
  char table[16] = "BC_DOCS";
  char *tables[1] = {table};
  VL_SQL_CONSTRUCT construct{1, tables, nullptr};
};

TEST_F(BlobCursors, EachLongRawColumnGetsAPreparedCursorAndItsOwnIdentity)
{
  std::vector<std::string> columns = {"A", "NAME", "A"};
  const VL_COLUMN_DEF described[] = {column("A"), column("NAME"), column("A")};
  const int32_t types[] = {SQLT_LBI, SQLT_STR, SQLT_LBI};
  ASSERT_EQ(
      db_prepare_blob_cursors(stream, blobs, columns, types, described, 3, &construct, nullptr), 0)
      << log.text();
  ASSERT_EQ(blobs.cursors.size(), 2u);
  const std::string qualified = std::string(test_user()) + ".BC_DOCS";
  EXPECT_EQ(blobs.cursors[0].statement,
            "SELECT A  FROM " + qualified + " WHERE  " + qualified + ".rowid = :rowid0");
  EXPECT_EQ(blobs.cursors[0].column_position, 0);
  EXPECT_EQ(blobs.cursors[1].column_position, 2);
  EXPECT_EQ(blobs.cursors[0].identity_position, 3);
  EXPECT_EQ(blobs.cursors[1].identity_position, 4);
  EXPECT_EQ(columns.size(), 5u);
  EXPECT_EQ(columns[3], qualified + ".rowid");
  EXPECT_EQ(blobs.added_columns, 2);
  for (const BlobCursor &cursor : blobs.cursors)
    EXPECT_EQ(cursor.prepared, 1);
}

// A column named with its owner and table reads from that owner's table;
// one named with its table alone, from the table as the session finds it.
TEST_F(BlobCursors, AQualifiedColumnsCursorReadsTheTableItNames)
{
  const std::string owner = test_user();
  const struct {
    std::string column, table;
  } cases[] = {{owner + ".BC_DOCS.A", owner + ".BC_DOCS"}, {"BC_DOCS.A", "BC_DOCS"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.column);
    db_free_blob_cursors(blobs);
    blobs = DB_BLOB_CURSORS{};
    std::vector<std::string> columns = {c.column};
    const VL_COLUMN_DEF described[] = {column("A")};
    const int32_t types[] = {SQLT_LBI};
    ASSERT_EQ(
        db_prepare_blob_cursors(stream, blobs, columns, types, described, 1, &construct, nullptr),
        0)
        << log.text();
    ASSERT_EQ(blobs.cursors.size(), 1u);
    EXPECT_EQ(blobs.cursors[0].statement,
              "SELECT A  FROM " + c.table + " WHERE  " + c.table + ".rowid = :rowid0");
  }
}

TEST_F(BlobCursors, NoLongRawColumnChangesNothing)
{
  std::vector<std::string> columns = {"NAME"};
  const VL_COLUMN_DEF described[] = {column("NAME")};
  const int32_t types[] = {SQLT_STR};
  ASSERT_EQ(
      db_prepare_blob_cursors(stream, blobs, columns, types, described, 1, &construct, nullptr), 0);
  EXPECT_TRUE(blobs.cursors.empty());
  EXPECT_EQ(columns, std::vector<std::string>{"NAME"});
}

TEST_F(BlobCursors, StarExpandsToTheTablesColumns)
{
  std::vector<std::string> names;
  ASSERT_EQ(db_expand_star_column(db.get(), "bc_docs.*", &construct, names), 0) << log.text();
  EXPECT_EQ(names, (std::vector<std::string>{" bc_docs.ID", " bc_docs.A", " bc_docs.NAME"}));
  ASSERT_EQ(db_expand_star_column(db.get(), "*", &construct, names), 0);
  EXPECT_EQ(names, (std::vector<std::string>{"ID", "A", "NAME"}));
}

// A table the query names by an alias: "d.*" expands to its columns under
// the alias, and the cursor reads the table itself by the row id the
// query selects through the alias.
TEST_F(BlobCursors, AnAliasedStarReadsItsTable)
{
  char aliased[] = "BC_DOCS d";
  char *aliased_tables[] = {aliased};
  const VL_SQL_CONSTRUCT by_alias{1, aliased_tables, nullptr};
  std::vector<std::string> names;
  ASSERT_EQ(db_expand_star_column(db.get(), "d.*", &by_alias, names), 0) << log.text();
  EXPECT_EQ(names, (std::vector<std::string>{" d.ID", " d.A", " d.NAME"}));

  std::vector<std::string> columns = {"d.*"};
  const VL_COLUMN_DEF described[] = {column("ID"), column("A"), column("NAME")};
  const int32_t types[] = {SQLT_INT, SQLT_LBI, SQLT_STR};
  ASSERT_EQ(
      db_prepare_blob_cursors(stream, blobs, columns, types, described, 3, &by_alias, nullptr), 0)
      << log.text();
  ASSERT_EQ(blobs.cursors.size(), 1u);
  const std::string qualified = std::string(test_user()) + ".BC_DOCS";
  EXPECT_EQ(blobs.cursors[0].statement,
            "SELECT A  FROM " + qualified + " WHERE  " + qualified + ".rowid = :rowid0");
  EXPECT_EQ(blobs.cursors[0].prepared, 1);
  ASSERT_EQ(columns.size(), 4u);
  EXPECT_EQ(columns[3], "d.rowid");
}

} // namespace
} // namespace vlmdb::test
