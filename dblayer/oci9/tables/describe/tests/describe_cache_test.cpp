// The describe cache over registered columns served by fake callbacks: no
// database is reached while every column is registered.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/stream/stream.h"
#include "tables/describe/describe_cache.h"
#include "tables/describe/select_info.h"
#include "tables/describe/tests/fake_registry.h"

namespace vlmdb::test
{
namespace
{

// A query of columns over tables, kept alive with its texts.
struct Query {
  std::vector<std::string> column_texts, table_texts;
  std::vector<char *> columns, tables;
  VL_SQL_CONSTRUCT construct{};
  VL_QUERYINFO info{};
  Query(std::vector<std::string> cols, std::vector<std::string> tabs)
      : column_texts(std::move(cols)), table_texts(std::move(tabs))
  {
    for (std::string &c : column_texts)
      columns.push_back(c.data());
    for (std::string &t : table_texts)
      tables.push_back(t.data());
    construct.num_tables = static_cast<int32_t>(tables.size());
    construct.tables = tables.data();
    info.num_columns = static_cast<int32_t>(columns.size());
    info.columns = columns.data();
    info.construct = &construct;
  }
};

class DescribeCacheTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    registry.install(instance.get());
    ASSERT_EQ(db_describe_cache_init(instance.get(), &cache), 0);
  }
  void TearDown() override
  {
    db_describe_cache_free(cache);
  }

  SelectDescription *scan(int32_t id, std::vector<std::string> columns, int32_t flags = 0,
                          int32_t expected = 0, std::string table = {})
  {
    Query query(std::move(columns), {table.empty() ? "OWNER.T" + std::to_string(id) : table});
    SelectDescription *entry = nullptr;
    EXPECT_EQ(db_describe_cache_scan(cache, &id, &query.info, flags, &entry), expected);
    return entry;
  }
  int32_t slot_of(int32_t key) const
  {
    for (int32_t s = 0; s < cache->capacity; ++s)
      if (cache->slots[static_cast<size_t>(s)].key == key)
        return s;
    return -1;
  }

  std::unique_ptr<DB_INSTANCE> instance = std::make_unique<DB_INSTANCE>();
  FakeRegistry registry;
  DescribeCache *cache = nullptr;
};

TEST_F(DescribeCacheTest, RegisteredColumnsDescribeASelectWithItsSpecialPositions)
{
  SelectDescription *entry = scan(1, {"name", "OWNER.T1.ID", "shape", "area"});
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(entry->described_count, 4);
  EXPECT_STREQ(entry->columns[0].column_name, "NAME");
  EXPECT_EQ(entry->columns[0].vlm_type, VL_STRING_TYPE);
  EXPECT_EQ(entry->columns[0].nulls_allowed, 1);
  EXPECT_EQ(entry->columns[1].row_id_type, 1);
  EXPECT_EQ(entry->row_id_position, 1);
  EXPECT_EQ(entry->row_id_text, "OWNER.T1.ID");
  EXPECT_EQ(entry->shape_position, 2);
  EXPECT_EQ(entry->columns[3].vlm_type, VL_FLOAT64_TYPE); // the AREA pseudo-column
  EXPECT_EQ(entry->flags & DB_DESC_ROW_ID, DB_DESC_ROW_ID);

  SelectDescription *star = scan(1, {"*"});
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->described_count, 3);
  EXPECT_EQ(star->flags & DB_DESC_STAR, DB_DESC_STAR);
  EXPECT_EQ(cache->slots[static_cast<size_t>(slot_of(1))].entries.size(), 2u);
}

TEST_F(DescribeCacheTest, ARepeatedSelectIsAnsweredFromTheCache)
{
  SelectDescription *first = scan(3, {"ID", "NAME"});
  const int32_t reads = registry.reads;
  EXPECT_EQ(scan(3, {"id", "name"}), first); // names compare without case
  EXPECT_EQ(registry.reads, reads);
  EXPECT_EQ(first->hit, 1);
  // The same columns in another order are another entry of the slot.
  SelectDescription *other = scan(3, {"NAME", "ID"});
  EXPECT_NE(other, first);
  const DescribeCacheSlot &slot = cache->slots[static_cast<size_t>(slot_of(3))];
  EXPECT_EQ(slot.entries.size(), 2u);
  EXPECT_EQ(slot.hits, 1);
  EXPECT_EQ(slot.statements, 2);
}

TEST_F(DescribeCacheTest, AVersionedLookUpNeedsAVersionedEntry)
{
  SelectDescription *plain = scan(4, {"ID"});
  SelectDescription *versioned = scan(4, {"ID"}, DB_DESC_SCAN_VERSIONED);
  ASSERT_NE(versioned, nullptr);
  EXPECT_NE(versioned, plain);
  EXPECT_EQ(versioned->flags & DB_DESC_VERSIONED, DB_DESC_VERSIONED);
  EXPECT_EQ(scan(4, {"ID"}, DB_DESC_SCAN_VERSIONED), versioned);
  EXPECT_EQ(scan(4, {"ID"}), plain); // the first in chain order

  // A plain look-up may take a versioned entry.
  SelectDescription *only_versioned = scan(5, {"ID", "VLM_STATE_ID"}, DB_DESC_SCAN_VERSIONED);
  ASSERT_NE(only_versioned, nullptr);
  EXPECT_EQ(scan(5, {"ID", "VLM_STATE_ID"}), only_versioned);
}

TEST_F(DescribeCacheTest, TheTwoHundredAndFirstTableGrowsTheCache)
{
  for (int32_t id = 1; id <= 201; ++id)
    ASSERT_NE(scan(id, {"ID"}), nullptr) << id;
  EXPECT_EQ(cache->capacity, 400);
  EXPECT_EQ(cache->used, 201);
  EXPECT_EQ(cache->selects, 201);
  const int32_t reads = registry.reads;
  for (int32_t id : {1, 200, 201})
    EXPECT_NE(scan(id, {"ID"}), nullptr);
  EXPECT_EQ(registry.reads, reads);
}

TEST_F(DescribeCacheTest, RemovalKeepsEverySlotStillKeyedInSight)
{
  for (int32_t id = 1; id <= 3; ++id)
    scan(id, {"ID"});
  SelectDescription *highest = scan(3, {"ID"});
  db_describe_cache_remove_reg_id(cache, 2);
  EXPECT_EQ(slot_of(2), -1);
  EXPECT_EQ(cache->used, 3);
  EXPECT_EQ(scan(3, {"ID"}), highest); // still found, not described again

  // A new table takes the freed lower slot; the count stays.
  scan(9, {"ID"});
  EXPECT_EQ(slot_of(9), 1);
  EXPECT_EQ(cache->used, 3);
  EXPECT_EQ(scan(3, {"ID"}), highest);

  // Clearing the highest slot lowers the count to one past the highest
  // slot still keyed.
  db_describe_cache_remove_reg_id(cache, 3);
  EXPECT_EQ(cache->used, 2);
  db_describe_cache_remove_reg_id(cache, 1);
  EXPECT_EQ(cache->used, 2);
  db_describe_cache_remove_reg_id(cache, 9);
  EXPECT_EQ(cache->used, 0);
  EXPECT_NE(scan(3, {"ID"}), nullptr);
  EXPECT_EQ(slot_of(3), 0);
  EXPECT_EQ(cache->used, 1);
}

TEST_F(DescribeCacheTest, ATableNameThatIsNoIdentifierIsNeverDescribedByTheDatabase)
{
  // The registry lacks the column, so the database would be asked; a table
  // name that is not a plain identifier never goes into the statement.
  EXPECT_EQ(scan(6, {"ID", "NOT_REGISTERED"}, 0, -1, "OWNER.\"T6 X\""), nullptr);
  EXPECT_EQ(scan(6, {"ID", "NOT_REGISTERED"}, 0, -1, "OWNER.T6--"), nullptr);
  EXPECT_EQ(slot_of(6), -1);
  EXPECT_EQ(cache->used, 0);
}

TEST_F(DescribeCacheTest, ASelectWithoutTablesColumnsOrARegistrationIsNotKept)
{
  EXPECT_EQ(scan(0, {"ID"}, 0, -1), nullptr);
  EXPECT_EQ(scan(7, {}, 0, -1), nullptr);
  Query query({"ID"}, {"OWNER.T7"});
  query.info.construct = nullptr;
  SelectDescription *entry = nullptr;
  const int32_t id = 7;
  EXPECT_EQ(db_describe_cache_scan(cache, &id, &query.info, 0, &entry), -1);
  query.info.construct = &query.construct;
  query.columns[0] = nullptr;
  EXPECT_EQ(db_describe_cache_scan(cache, &id, &query.info, 0, &entry), -1);
  EXPECT_EQ(cache->used, 0);
}

TEST_F(DescribeCacheTest, AStreamsSelectIsKeptOnlyWhenEveryTableIsRegistered)
{
  registry.ids = {{"OWNER.T1", 1}, {"OWNER.T2", 2}, {"OWNER.ZERO", 0}};
  instance->describe_cache = cache;
  std::unique_ptr<DB_STREAM, decltype(&std::free)> stream{
      static_cast<DB_STREAM *>(std::calloc(1, sizeof(DB_STREAM))), &std::free};
  stream->instance = instance.get();

  Query query({"ID", "NAME"}, {"owner.t1"});
  ASSERT_EQ(db_describe_cache_get_select_info(stream.get(), &query.info, 0), 0);
  ASSERT_NE(stream->describe_entry, nullptr);
  EXPECT_EQ(stream->describe_entry->registration_ids, std::vector<int32_t>{1});
  SelectDescription *first = stream->describe_entry;
  EXPECT_EQ(db_describe_cache_get_select_info(stream.get(), &query.info, 0), 0);
  EXPECT_EQ(stream->describe_entry, first);

  for (const char *table : {"OWNER.UNREGISTERED", "OWNER.ZERO"}) {
    Query unkept({"ID"}, {"OWNER.T2", table});
    EXPECT_EQ(db_describe_cache_get_select_info(stream.get(), &unkept.info, 0), -1) << table;
    EXPECT_EQ(stream->describe_entry, nullptr);
  }
  instance->describe_cache = nullptr;
}

} // namespace
} // namespace vlmdb::test
