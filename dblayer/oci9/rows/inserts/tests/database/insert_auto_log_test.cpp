// Ids of inserted rows in the automatic log: the row id read from the
// caller's row-id column (a float cut toward zero), -186 without it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/stream/stream.h"
#include "logfiles/open_files.h"
#include "logfiles/tests/database/fixture.h"
#include "rows/inserts/tests/database/logged_ids.h"
#include "rows/inserts/tests/database/row_write_fixture.h"
#include "vlm_dbinserts.h"
#include "vlm_dblog.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace
{

class InsertAutoLog : public ::testing::Test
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
    c->connection_id = 7405;
    c.sql("DROP TABLE parcels");
    ASSERT_EQ(c.sql("CREATE TABLE parcels (objectid FLOAT, name VARCHAR2(8))"), 0);
    std::snprintf(loginfo.logfile_name, sizeof loginfo.logfile_name, "INSERTED");
    std::snprintf(loginfo.table_name, sizeof loginfo.table_name, "%s.PARCELS", test_user());
    loginfo.flags = DB_LOG_PERSISTENT | DB_LOG_TABLE_TARGET;
    ASSERT_EQ(DB_log_open(c.get(), &loginfo, DB_LOG_OPEN_CLEAR, &log), 0) << c->error.err_msg1;
    VL_STREAM_SPEC spec{};
    spec.attribute_bytes = 10000;
    spec.max_array_size = 50;
    ASSERT_EQ(DB_stream_init(&stream, c.get(), test_user(), "s", spec), 0);
  }
  void TearDown() override
  {
    DB_stream_free(stream);
    std::free(stream);
    while (DB_LOGFILE_DESC *d = c->logfiles.open_logfiles)
      db_log_free_descriptor(c.get(), d);
  }
  int32_t prepare(const std::vector<const char *> &names, const VL_COLUMN_DEF *columns,
                  int32_t buffered)
  {
    const VL_REGINFO none{};
    const auto n = static_cast<int16_t>(names.size());
    if (int32_t status =
            DB_stream_init_insert_table(stream, "parcels", &none, 0, n, names.data(), nullptr);
        status != 0) {
      return status;
    }
    return DB_stream_init_array_insert(stream, n, columns, buffered);
  }
  int32_t insert(double id, int32_t buffered)
  {
    char name[] = "n";
    void *values[] = {&id, name};
    const int16_t indicators[] = {VL_IND_VALUE, VL_IND_VALUE};
    return DB_stream_execute_insert_table(stream, indicators, values, buffered, log);
  }
  std::vector<int32_t> logged_ids()
  {
    return read_logged_ids(c.get(), log, &loginfo);
  }
  const VL_COLUMN_DEF columns[2] = {column("OBJECTID", VL_FLOAT64_TYPE),
                                    column("NAME", VL_STRING_TYPE, 8)};
  LogConnection c;
  DB_STREAM *stream = nullptr;
  VL_LOG log = 0;
  VL_LOGINFO loginfo{};
};

TEST_F(InsertAutoLog, AFloatRowIdIsLoggedCutTowardZero)
{
  ASSERT_EQ(prepare({"OBJECTID", "NAME"}, columns, 0), 0) << c->error.err_msg1;
  ASSERT_EQ(insert(12.9, 0), 0) << c.log.text() << c->error.err_msg1;
  EXPECT_EQ(stream->row_values.row_id_column, 0);
  EXPECT_EQ(logged_ids(), std::vector<int32_t>{12});
}

TEST_F(InsertAutoLog, BufferedRowsAreLoggedOnceTheirBatchExecuted)
{
  ASSERT_EQ(prepare({"OBJECTID", "NAME"}, columns, 1), 0);
  ASSERT_EQ(insert(21.0, 1), 0);
  ASSERT_EQ(insert(22.5, 1), 0);
  ASSERT_EQ(DB_stream_flush_buffered_inserts(stream), 0) << c->error.err_msg1;
  EXPECT_EQ(logged_ids(), (std::vector<int32_t>{21, 22}));
}

TEST_F(InsertAutoLog, WithoutTheRowIdColumnNothingIsWritten)
{
  ASSERT_EQ(prepare({"NAME"}, &columns[1], 0), 0);
  char name[] = "n";
  void *values[] = {name};
  const int16_t indicators[] = {VL_IND_VALUE};
  EXPECT_EQ(DB_stream_execute_insert_table(stream, indicators, values, 0, log), -186);
  uint32_t rows = 1;
  ASSERT_EQ(db_select_uint32(c.get(), "SELECT COUNT(*) FROM parcels", &rows, nullptr, nullptr), 0);
  EXPECT_EQ(rows, 0u);
  EXPECT_EQ(logged_ids(), std::vector<int32_t>{});
}

} // namespace
} // namespace vlmdb::test
