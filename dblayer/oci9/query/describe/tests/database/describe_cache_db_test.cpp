// Selects the registered columns do not cover, and joins, described by the
// database on the live cluster, and the removal of a registration from the
// cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/instance.h"
#include "core/stream/stream.h"
#include "core/tests/database/db_test_login.h"
#include "query/layer_query/query_setup.h"
#include "tables/describe/describe_cache.h"
#include "tables/describe/tests/fake_registry.h"
#include "vlm_dbquery.h"
#include "vlm_dbstream.h"

namespace vlmdb::test
{
namespace
{

class DescribeCacheDb : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    Instance db;
    db.open_test_user();
    for (const char *sql : {"DROP TABLE dc_a", "DROP TABLE dc_b", "DROP TABLE dc_l"})
      db_execute_ddlsql(db.get(), sql, 0, DB_EXEC_RESET);
    for (const char *sql :
         {"CREATE TABLE dc_a (id NUMBER(38) NOT NULL, name VARCHAR2(20))",
          "CREATE TABLE dc_b (id NUMBER(38) NOT NULL, code NUMBER(10), a_id NUMBER(38))",
          "CREATE TABLE dc_l (id NUMBER(38) NOT NULL, doc LONG RAW, note VARCHAR2(10))"}) {
      ASSERT_EQ(db_execute_ddlsql(db.get(), sql, 0, DB_EXEC_RESET), 0) << db->error.err_msg1;
    }
  }
  void SetUp() override
  {
    db.open_test_user();
    const std::string a = table("DC_A"), b = table("DC_B");
    registry.tables[a] = {FakeRegistry::column(a, "ID", VL_INT32_TYPE, 10, DB_COLUMN_ROW_ID)};
    registry.tables[b] = {FakeRegistry::column(b, "ID", VL_INT32_TYPE, 10, DB_COLUMN_ROW_ID),
                          FakeRegistry::column(b, "CODE", VL_INT32_TYPE, 10, DB_COLUMN_NULLS)};
    registry.install(db.get());
    cache = db->describe_cache;
    ASSERT_NE(cache, nullptr);
  }
  static std::string table(const char *name)
  {
    return std::string(test_user()) + "." + name;
  }
  SelectDescription *scan(std::vector<int32_t> ids, std::vector<std::string> columns,
                          std::vector<std::string> tables)
  {
    std::vector<char *> column_texts, table_texts;
    for (std::string &c : columns)
      column_texts.push_back(c.data());
    for (std::string &t : tables)
      table_texts.push_back(t.data());
    VL_SQL_CONSTRUCT construct{static_cast<int32_t>(table_texts.size()), table_texts.data(),
                               nullptr};
    VL_QUERYINFO query{};
    query.num_columns = static_cast<int32_t>(column_texts.size());
    query.columns = column_texts.data();
    query.construct = &construct;
    SelectDescription *entry = nullptr;
    EXPECT_EQ(db_describe_cache_scan(cache, ids.data(), &query, 0, &entry), 0)
        << db->error.err_msg1;
    return entry;
  }

  Instance db;
  FakeRegistry registry;
  DescribeCache *cache = nullptr;
};

TEST_F(DescribeCacheDb, AColumnTheRegistryLacksIsDescribedByTheDatabase)
{
  const int32_t describes = db->describe_count;
  SelectDescription *entry = scan({1}, {"ID", "name"}, {table("DC_A")});
  ASSERT_NE(entry, nullptr);
  EXPECT_GT(db->describe_count, describes);
  ASSERT_EQ(entry->described_count, 2);
  EXPECT_STREQ(entry->columns[1].column_name, "NAME");
  EXPECT_EQ(entry->columns[1].vlm_type, VL_STRING_TYPE);
  EXPECT_EQ(entry->columns[1].size, 20);
  EXPECT_EQ(scan({1}, {"ID", "NAME"}, {table("DC_A")}), entry);
}

TEST_F(DescribeCacheDb, AJoinIsDescribedByTheDatabaseThoughEveryTableIsRegistered)
{
  const int32_t reads = registry.reads, describes = db->describe_count;
  SelectDescription *join = scan({1, 2}, {"DC_A.ID", "CODE"}, {table("DC_A"), table("DC_B")});
  ASSERT_NE(join, nullptr);
  EXPECT_EQ(registry.reads, reads);
  EXPECT_GT(db->describe_count, describes);
  EXPECT_TRUE(join->is_join());
  EXPECT_EQ(join->described_count, 2);
  EXPECT_EQ(join->columns[1].vlm_type, VL_INT32_TYPE);
  EXPECT_EQ(cache->joins, 1);
  // The same select over one of the tables only is another description.
  EXPECT_NE(scan({1}, {"ID"}, {table("DC_A")}), join);
  EXPECT_EQ(scan({1, 2}, {"dc_a.id", "code"}, {table("DC_A"), table("DC_B")}), join);
}

TEST_F(DescribeCacheDb, RemovingARegistrationClearsItsSlotAndTheJoinsOverIt)
{
  scan({1, 2}, {"DC_A.ID", "CODE"}, {table("DC_A"), table("DC_B")}); // slot keyed 1
  scan({2}, {"CODE"}, {table("DC_B")});                              // slot keyed 2
  scan({3}, {"ID"}, {table("DC_A")});                                // slot keyed 3
  ASSERT_EQ(cache->used, 3);
  db_describe_cache_remove_reg_id(cache, 2);
  for (int32_t s = 0; s < 2; ++s)
    EXPECT_EQ(cache->slots[static_cast<size_t>(s)].key, 0) << s;
  EXPECT_EQ(cache->slots[2].key, 3);
  EXPECT_EQ(cache->used, 3);
  db_describe_cache_remove_reg_id(cache, 3);
  EXPECT_EQ(cache->used, 0);
}

TEST_F(DescribeCacheDb, LongRawColumnsAreKeptAsTheEntrysBlobColumns)
{
  SelectDescription *entry = scan({4}, {"NOTE", "DOC", "ID"}, {table("DC_L")});
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->blob_positions, std::vector<int32_t>{1});
  SelectDescription *plain = scan({1}, {"ID", "NAME"}, {table("DC_A")});
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(plain->blob_positions.empty());
}

// A layer query of a registered table named without its owner finds its
// description in the cache, which describes the prepared statement without
// another round trip; the rows come as described. Client SQL on the stream
// afterwards is described by the database.
TEST_F(DescribeCacheDb, ALayerQueryIsPreparedWithTheCachedDescription)
{
  registry.ids[table("DC_A")] = 1;
  registry.default_owner = test_user();
  ASSERT_EQ(db_execute_ddlsql(db.get(), "DELETE FROM dc_a", 1, DB_EXEC_COMMIT), 0);
  ASSERT_EQ(db_execute_ddlsql(db.get(), "INSERT INTO dc_a VALUES (7, 'seven')", 1, DB_EXEC_COMMIT),
            0);
  DB_STREAM *stream = nullptr;
  ASSERT_EQ(DB_stream_init(&stream, db.get(), test_user(), "dc", VL_STREAM_SPEC{}), 0);
  struct Free {
    DB_STREAM *stream;
    ~Free()
    {
      DB_stream_free(stream);
      std::free(stream);
    }
  } free_stream{stream};
  char dc_a[] = "dc_a";
  char *tables[] = {dc_a};
  VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  struct Case {
    std::vector<std::string> columns;
    int32_t database_describes; // the cache's own, when the registry lacks a column
    std::vector<int32_t> types;
  } cases[] = {{{"ID"}, 0, {VL_INT32_TYPE}}, {{"ID", "NAME"}, 1, {VL_INT32_TYPE, VL_STRING_TYPE}}};
  for (Case &k : cases) {
    SCOPED_TRACE(k.columns.size());
    std::vector<char *> names;
    for (std::string &c : k.columns)
      names.push_back(c.data());
    VL_QUERYINFO query{};
    query.num_columns = static_cast<int32_t>(names.size());
    query.columns = names.data();
    query.construct = &construct;
    const int32_t describes = db->describe_count;
    ASSERT_EQ(DB_stream_init_query_layer(stream, &query, nullptr, nullptr, nullptr), 0)
        << stream->error.err_msg1;
    ASSERT_NE(stream->describe_entry, nullptr);
    int16_t count = 0;
    VL_COLUMN_DEF *columns = nullptr;
    ASSERT_EQ(DB_stream_describe_sql(stream, nullptr, &count, &columns, nullptr), 0);
    EXPECT_EQ(db->describe_count, describes + k.database_describes);
    ASSERT_EQ(count, static_cast<int16_t>(k.types.size()));
    for (size_t i = 0; i < k.types.size(); ++i)
      EXPECT_EQ(columns[i].vlm_type, k.types[i]) << i;
    ASSERT_EQ(DB_stream_execute_query(stream, 0, 0, nullptr, nullptr), 0) << stream->error.err_msg1;
    int32_t id = 0;
    char name[32] = "";
    void *values[] = {&id, name};
    int16_t indicators[2] = {};
    int16_t shape = 0;
    int32_t row_id = 0;
    ASSERT_EQ(DB_stream_fetch_row(stream, 0, values, indicators, &shape, &row_id), 0)
        << stream->error.err_msg1;
    EXPECT_EQ(id, 7);
    if (count == 2)
      EXPECT_STREQ(name, "seven");
    EXPECT_EQ(DB_stream_fetch_row(stream, 0, values, indicators, &shape, &row_id), -4);
    DB_stream_close(stream, 0, 0);
  }

  const int32_t describes = db->describe_count;
  ASSERT_EQ(DB_stream_prepare_sql(stream, "SELECT name FROM dc_a", 0), 0);
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  ASSERT_EQ(DB_stream_describe_sql(stream, nullptr, &count, &columns, nullptr), 0);
  EXPECT_GT(db->describe_count, describes);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(columns[0].vlm_type, VL_STRING_TYPE);
}

} // namespace
} // namespace vlmdb::test
