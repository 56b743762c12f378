// Table, statistics and lock requests with scripted operations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "handler_harness.h"
#include "main/handlers/table_operations.h"
#include "vlm_channel_records.h"
#include "vlm_row.h"

namespace table_handlers_test
{

namespace
{

using handler_test::Harness;

VL_ERROR_CODE stats_status = 0;
int32_t stats_mask = 0;

// 120 distinct texts "v0".."v119" in blocks of 50 entries, as the
// calculation hands them out.
VL_ERROR_CODE text_distinct_values(Server_Connection *, const char *column, int32_t mask,
                                   VL_SQL_CONSTRUCT *construct, int32_t, int32_t *longest,
                                   VL_STATS *statistics)
{
  EXPECT_STREQ(column, "NAME");
  EXPECT_EQ(construct->num_tables, 1);
  stats_mask = mask;
  statistics->count = 500;
  auto *distinct = static_cast<VL_DISTINCT_STATS *>(std::calloc(1, sizeof(VL_DISTINCT_STATS)));
  distinct->count = 120;
  distinct->type = VL_STRING_TYPE;
  distinct->values = static_cast<VL_DISTINCT_VALUE *>(std::calloc(120, sizeof(VL_DISTINCT_VALUE)));
  char *block = nullptr;
  for (int32_t i = 0; i < 120; ++i) {
    if (i % 50 == 0)
      block = static_cast<char *>(std::calloc(50, 8));
    char *slot = block + (i % 50) * 8;
    std::snprintf(slot, 8, "v%d", i);
    distinct->values[i].value.text = slot;
    distinct->values[i].rows = i + 1;
  }
  statistics->distinct = distinct;
  *longest = 4;
  return stats_status;
}

void write_stats_request(Harness &h, int32_t mask)
{
  char table[] = "PARCELS";
  char *tables[] = {table};
  VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  ASSERT_EQ(CH_write_dynamic_string(h.client, "NAME"), 0);
  ASSERT_EQ(CH_write_long(h.client, mask), 0);
  ASSERT_EQ(CH_write_construct(h.client, &construct), 0);
  ASSERT_EQ(CH_write_long(h.client, 1000), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
}

class TableRequests : public ::testing::Test
{
protected:
  void TearDown() override
  {
    SV_table_operations = SV_table_operations_default;
  }
  Harness h;
};

TEST_F(TableRequests, StatisticsOfATextColumnFollowZeroAndTruncatedAlike)
{
  SV_table_operations.table_calculate_stats = text_distinct_values;
  for (VL_ERROR_CODE status : {0, -1003}) {
    stats_status = status;
    write_stats_request(h, 0x30);
    EXPECT_EQ(h.run(14), status);
    EXPECT_EQ(stats_mask, 0x30);
    EXPECT_EQ(h.read_long(), status);
    EXPECT_EQ(h.read_long(), 500);              // count
    EXPECT_EQ(h.read_long(), 120);              // values
    EXPECT_EQ(h.read_long(), VL_STRING_TYPE); // type
    EXPECT_EQ(h.read_long(), 4);                // longest
    for (int32_t i = 0; i < 120; ++i) {
      EXPECT_EQ(h.read_long(), i + 1);
      EXPECT_EQ(h.read_string(), "v" + std::to_string(i));
    }
    h.expect_next_command(43);
    EXPECT_EQ(h.waiting(), 0);
  }
}

TEST_F(TableRequests, StatisticsWithAnotherStatusAnswerItAlone)
{
  SV_table_operations.table_calculate_stats = text_distinct_values;
  stats_status = -51;
  write_stats_request(h, 0x3f);
  EXPECT_EQ(h.run(14), -51);
  EXPECT_EQ(h.read_long(), -51);
  h.expect_next_command(43);
  EXPECT_EQ(h.waiting(), 0);
}

TEST_F(TableRequests, StatisticsPartsFollowTheMaskInOrder)
{
  SV_table_operations.table_calculate_stats = [](Server_Connection *, const char *, int32_t,
                                                 VL_SQL_CONSTRUCT *, int32_t, int32_t *,
                                                 VL_STATS *s) -> VL_ERROR_CODE {
    *s = VL_STATS{7, 1.5, 2.5, 3.5, 4.5, nullptr};
    return 0;
  };
  write_stats_request(h, 0x2d); // min, max, std_dev, distinct
  EXPECT_EQ(h.run(14), 0);
  EXPECT_EQ(h.read_long(), 0);
  for (double expected : {1.5, 3.5, 4.5}) {
    double value = 0;
    EXPECT_EQ(CH_read_lfloat(h.client, &value), 0);
    EXPECT_EQ(value, expected);
  }
  EXPECT_EQ(h.read_long(), 0); // no distinct list
  h.expect_next_command(43);
}

TEST_F(TableRequests, SixtyFourBitColumnsNeedTheSetting)
{
  // An allowed column reaches the operation, which answers a status of its own.
  SV_table_operations.table_add_column = [](Server_Connection *, const char *, VL_COLUMN_DEF *) {
    return VL_ERROR_CODE{-37};
  };
  VL_SERVERINFO info{};
  h.conn.server_info = &info;
  VL_COLUMN_DEF column{};
  column.vlm_type = VL_INT64_TYPE;
  for (int32_t allowed : {0, 1}) {
    info.Int64_types = allowed;
    ASSERT_EQ(CH_write_string(h.client, ""), 0);
    ASSERT_EQ(CH_write_column_def(h.client, 1, &column), 0);
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    EXPECT_EQ(h.run(88), allowed ? -37 : -53);
    EXPECT_EQ(h.read_long(), allowed ? -37 : -53);
    h.expect_next_command(43);
  }
  h.conn.server_info = nullptr;
}

TEST_F(TableRequests, ViewNamesStopAtTheFirstNullName)
{
  static size_t view_columns_seen = 99;
  SV_table_operations.table_create_view = [](Server_Connection *, const char *, int16_t count,
                                             int16_t tables, char **, char **table_columns,
                                             VL_SQL_CONSTRUCT *) -> VL_ERROR_CODE {
    view_columns_seen = static_cast<size_t>(count);
    EXPECT_EQ(tables, 2);
    EXPECT_STREQ(table_columns[1], "B");
    return 0;
  };
  ASSERT_EQ(CH_write_string(h.client, ""), 0);
  ASSERT_EQ(CH_write_short(h.client, 2), 0);
  ASSERT_EQ(CH_write_short(h.client, 2), 0);
  ASSERT_EQ(CH_write_dynamic_string(h.client, nullptr), 0);
  ASSERT_EQ(CH_write_dynamic_string(h.client, "A"), 0);
  ASSERT_EQ(CH_write_dynamic_string(h.client, "B"), 0);
  VL_SQL_CONSTRUCT construct{};
  ASSERT_EQ(CH_write_construct(h.client, &construct), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(92), 0);
  EXPECT_EQ(view_columns_seen, 0u);
  EXPECT_EQ(h.read_long(), 0);
  h.expect_next_command(43);
}

TEST_F(TableRequests, RowLockIdsBeyondTheArrayLimitAreDroppedThenMinus12)
{
  h.conn.max_array_bytes = 8; // two ids
  const int32_t ids[3] = {4, 5, 6};
  ASSERT_EQ(CH_write_string(h.client, "PARCELS"), 0);
  ASSERT_EQ(CH_write_long(h.client, 3), 0);
  ASSERT_EQ(CH_write_fid_array(h.client, ids, 3), 0);
  ASSERT_EQ(CH_write_long(h.client, 0), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(160), -12);
  EXPECT_EQ(h.read_long(), -12);
  EXPECT_EQ(h.read_long(), 0); // no failing row, but the client reads one
  h.expect_next_command(43);

  // Within the limit the operation's failure brings the failing row id.
  SV_table_operations.row_lock_add = [](Server_Connection *, const char *, int32_t count,
                                        const int32_t *row_ids, int32_t,
                                        int32_t *failing) -> VL_ERROR_CODE {
    *failing = row_ids[count - 1];
    return -202;
  };
  ASSERT_EQ(CH_write_string(h.client, "PARCELS"), 0);
  ASSERT_EQ(CH_write_long(h.client, 2), 0);
  ASSERT_EQ(CH_write_fid_array(h.client, ids, 2), 0);
  ASSERT_EQ(CH_write_long(h.client, 0), 0);
  EXPECT_EQ(h.run(160), -202);
  EXPECT_EQ(h.read_long(), -202);
  EXPECT_EQ(h.read_long(), 5);
  EXPECT_EQ(h.waiting(), 0);
}

} // namespace

} // namespace table_handlers_test
