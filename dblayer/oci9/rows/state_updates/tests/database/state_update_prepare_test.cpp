// The preparations of a versioned update: the stored condition, row mode,
// the ordered ids in an IN list or a temporary log file, and the clean-up
// when the stream's operation ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "logfiles/tests/database/fixture.h"
#include "rows/state_updates/state_update.h"
#include "testing/versioned_tables.h"
#include "vlm_dblog.h"
#include "vlm_dbstate_updates.h"

namespace vlmdb::test
{
namespace
{

class StateUpdatePrepare : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    prepare_log_file_tests();
  }
  void SetUp() override
  {
    ASSERT_EQ(c.status, 0);
    drop_catalogue(c);
    ASSERT_EQ(DB_log_system_tables_create(c.get()), 0) << c.log.text();
    c.sql("DROP TABLE parcels");
    c.sql("DROP TABLE a7");
    ASSERT_EQ(c.sql("CREATE TABLE parcels (objectid INTEGER, area INTEGER)"), 0);
    ASSERT_EQ(c.sql("CREATE TABLE a7 (objectid INTEGER, area INTEGER, vlm_state_id INTEGER)"), 0);
    ASSERT_EQ(DB_stream_init(&stream, c.get(), test_user(), "update", VL_STREAM_SPEC{}), 0);
    registration = versioned_registration(7, "PARCELS");
    std::strcpy(columns[0].column_name, "AREA");
    columns[0].vlm_type = VL_INT32_TYPE;
    std::strcpy(columns[1].column_name, "OBJECTID");
    columns[1].vlm_type = VL_INT32_TYPE;
  }
  void TearDown() override
  {
    DB_stream_free(stream);
    std::free(stream);
  }
  int32_t ordered(int32_t count)
  {
    ids.resize(count);
    for (int32_t i = 0; i < count; ++i)
      ids[i] = count - i; // the caller's order is kept
    return DB_stream_update_ordered_state_init(stream, &registration, ids.data(), count, 2, columns,
                                               &filter);
  }

  LogConnection c;
  DB_STREAM *stream = nullptr;
  VL_REGINFO registration{};
  VL_COLUMN_DEF columns[2]{};
  StateFilter filter{};
  std::vector<int32_t> ids;
};

TEST_F(StateUpdatePrepare, TheCallersConditionIsCheckedAndKept)
{
  char *where = strdup("  where PARCELS.AREA > 5 AND OBJECTID = 3");
  ASSERT_EQ(DB_stream_update_state_init(stream, &registration, 2, columns, where), 0)
      << c.log.text();
  EXPECT_EQ(stream->update_where, where);
  EXPECT_STREQ(where, "  where PARCELS.AREA > 5 AND OBJECTID = 3");
  ASSERT_NE(stream->state_update, nullptr);
  EXPECT_EQ(stream->state_update->row_mode, 0);
  EXPECT_EQ(stream->row_values.columns, columns);
  EXPECT_STREQ(stream->layer_table, "PARCELS");
  DB_stream_close(stream, 0, 0);
  EXPECT_EQ(stream->update_where, nullptr);
  EXPECT_EQ(stream->state_update, nullptr);

  ASSERT_EQ(DB_stream_update_state_init(stream, &registration, 2, columns, nullptr), 0);
  EXPECT_EQ(stream->update_where, nullptr);
}

TEST_F(StateUpdatePrepare, AFailedCheckLeavesTheConditionWithTheCaller)
{
  char *where = strdup("AREA = 'unterminated");
  EXPECT_NE(DB_stream_update_state_init(stream, &registration, 2, columns, where), 0);
  EXPECT_EQ(stream->update_where, nullptr);
  std::free(where);
}

TEST_F(StateUpdatePrepare, RowIdsNameTheRows)
{
  ASSERT_EQ(DB_stream_set_row_state_init(stream, &registration, 2, columns, 12), 0);
  EXPECT_STREQ(stream->update_where, "OBJECTID = 12");
  EXPECT_EQ(stream->state_update->row_mode, 0);

  columns[0].vlm_type = VL_SHAPE_TYPE;
  ASSERT_EQ(DB_stream_update_row_state_init(stream, &registration, 2, columns), 0);
  EXPECT_STREQ(stream->update_where, "OBJECTID = :row_id");
  EXPECT_EQ(stream->state_update->row_mode, 1);
  EXPECT_EQ(stream->state_update->spatial_index, 0);
  EXPECT_EQ(stream->state_update->ordered, 0);
}

TEST_F(StateUpdatePrepare, UpTo150OrderedIdsGoInAnInList)
{
  ASSERT_EQ(ordered(150), 0);
  const std::string where = stream->update_where;
  EXPECT_EQ(where.rfind("OBJECTID IN (150,149,", 0), 0u) << where;
  EXPECT_EQ(where.substr(where.size() - 3), ",1)");
  EXPECT_EQ(stream->state_update->ordered, 1);
  EXPECT_EQ(stream->state_update->row_mode, 1);
  EXPECT_EQ(stream->state_update->ids_in_temporary_logfile, 0);
  EXPECT_EQ(filter.logfile, nullptr);

  EXPECT_EQ(ordered(0), -66);
  EXPECT_EQ(stream->update_where, nullptr);
}

TEST_F(StateUpdatePrepare, MoreOrderedIdsGoInATemporaryLogFileGoneAtClose)
{
  ASSERT_EQ(ordered(151), 0) << c.log.text();
  EXPECT_EQ(stream->update_where, nullptr);
  EXPECT_EQ(stream->state_update->ids_in_temporary_logfile, 1);
  ASSERT_NE(filter.logfile, nullptr);
  const std::string name = filter.logfile->logfile_name;
  EXPECT_EQ(name.rfind(std::string(test_user()) + ".XX00012345_", 0), 0u) << name;
  EXPECT_EQ(filter.logfile->flags & (DB_LOG_TABLE_TARGET | DB_LOG_DELETE_IMMEDIATE),
            DB_LOG_TABLE_TARGET | DB_LOG_DELETE_IMMEDIATE);
  EXPECT_EQ(scalar(c.get(), "SELECT count(DISTINCT vlm_row_id) FROM vlm_logfile_data WHERE "
                            "logfile_data_id = " +
                                std::to_string(filter.logfile->logfile_data_id)),
            "151");
  VL_LOGINFO found{};
  EXPECT_EQ(DB_log_get_by_name(c.get(), name.c_str(), &found), 0);

  DB_stream_close(stream, 0, 0);
  EXPECT_EQ(filter.logfile, nullptr);
  EXPECT_EQ(DB_log_get_by_name(c.get(), name.c_str(), &found), -43);
}

} // namespace
} // namespace vlmdb::test
