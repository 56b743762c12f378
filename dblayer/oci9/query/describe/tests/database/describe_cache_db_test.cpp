// Selects the registered columns do not cover, and joins, described by the
// database on the live cluster, and the removal of a registration from the
// cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/instance.h"
#include "core/tests/database/db_test_login.h"
#include "query/describe/describe_cache.h"
#include "query/describe/tests/fake_registry.h"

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
    registry.tables[a] = {FakeRegistry::column(a, "ID", VL_COLUMN_INT32, 10, DB_COLUMN_ROW_ID)};
    registry.tables[b] = {FakeRegistry::column(b, "ID", VL_COLUMN_INT32, 10, DB_COLUMN_ROW_ID),
                          FakeRegistry::column(b, "CODE", VL_COLUMN_INT32, 10, DB_COLUMN_NULLS)};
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
  EXPECT_EQ(entry->columns[1].vlm_type, VL_COLUMN_STRING);
  EXPECT_EQ(entry->columns[1].size, 20);
  EXPECT_EQ(scan({1}, {"ID", "NAME"}, {table("DC_A")}), entry);
}

TEST_F(DescribeCacheDb, AJoinIsDescribedByTheDatabaseThoughEveryTableIsRegistered)
{
  const int32_t reads = registry.reads, describes = db->describe_count;
  SelectDescription *join =
      scan({1, 2}, {"DC_A.ID", "CODE"}, {table("DC_A"), table("DC_B")});
  ASSERT_NE(join, nullptr);
  EXPECT_EQ(registry.reads, reads);
  EXPECT_GT(db->describe_count, describes);
  EXPECT_TRUE(join->is_join());
  EXPECT_EQ(join->described_count, 2);
  EXPECT_EQ(join->columns[1].vlm_type, VL_COLUMN_INT32);
  EXPECT_EQ(cache->joins, 1);
  // The same select over one of the tables only is another description.
  EXPECT_NE(scan({1}, {"ID"}, {table("DC_A")}), join);
  EXPECT_EQ(scan({1, 2}, {"dc_a.id", "code"}, {table("DC_A"), table("DC_B")}), join);
}

TEST_F(DescribeCacheDb, RemovingARegistrationClearsItsSlotAndTheJoinsOverIt)
{
  scan({1, 2}, {"DC_A.ID", "CODE"}, {table("DC_A"), table("DC_B")}); // slot keyed 1
  scan({2}, {"CODE"}, {table("DC_B")});                                 // slot keyed 2
  scan({3}, {"ID"}, {table("DC_A")});                                   // slot keyed 3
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

} // namespace
} // namespace vlmdb::test
