// Updates of the rows a where clause selects: the where text the stream
// keeps, the UPDATE run and run again, LOB values written in batches, and
// the rows logged.
#include <gtest/gtest.h>

#include <algorithm>

#include "rows/updates/tests/database/update_fixture.h"

namespace vlmdb::test
{
namespace
{

class UpdateTable : public UpdateTest
{
};

TEST_F(UpdateTable, TheWhereClauseIsKeptWithoutItsWordAndWithItsParametersNamed)
{
  const struct {
    const char *where;
    const char *kept;
    int32_t parameters;
  } cases[] = {
      {"  WHERE a = 1", "a = 1", 0},
      {"a = ? AND b = ?", "a = :i1 AND b = :i2", 2},
      {"", nullptr, 0},
      {nullptr, nullptr, 0},
  };
  const std::vector<VL_COLUMN_DEF> defs = {column("NAME", VL_STRING_TYPE, 10)};
  for (const auto &c : cases) {
    ASSERT_EQ(prepare(defs, c.where), 0);
    if (c.kept)
      EXPECT_STREQ(stream->update_where, c.kept);
    else
      EXPECT_EQ(stream->update_where, nullptr);
    EXPECT_EQ(stream->input_bind_count, c.parameters);
    DB_stream_close(stream, 0, 0);
  }
}

TEST_F(UpdateTable, SlotsBySizeAndTypeAndAWrongTypeAllocatesNothing)
{
  const std::vector<VL_COLUMN_DEF> defs = {
      column("NAME", VL_STRING_TYPE, 10), column("D", VL_DATE_TYPE),
      column("N", VL_NSTRING_TYPE, 10), column("AREA", VL_FLOAT64_TYPE)};
  ASSERT_EQ(DB_stream_init_update_buffer(stream, 4, defs.data()), 0);
  auto at = [&](int k) { return static_cast<char *>(stream->row_values.slots[k]); };
  EXPECT_EQ(at(1) - at(0), 16);
  EXPECT_EQ(at(2) - at(1), 8);
  EXPECT_EQ(at(3) - at(2), 48);
  DB_stream_close(stream, 0, 0);
  const std::vector<VL_COLUMN_DEF> wrong = {column("NAME", VL_STRING_TYPE, 10), column("X", 16)};
  EXPECT_EQ(DB_stream_init_update_buffer(stream, 2, wrong.data()), -114);
  EXPECT_EQ(stream->row_values.block, nullptr);
  EXPECT_NE(c.log.text().find("DB_init_update_buffer::Invalid column data type (16)"),
            std::string::npos);
}

TEST_F(UpdateTable, RowsOfTheWhereClauseNoRowAndAnUnknownColumn)
{
  fill(5);
  ASSERT_EQ(prepare({column("NAME", VL_STRING_TYPE, 10)}, "objectid > 3"), 0);
  char name[] = "changed";
  EXPECT_EQ(execute({name}), 0) << stream->error.err_msg1;
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM parcels WHERE name = 'changed'"), "2");
  DB_stream_close(stream, 0, 0);
  ASSERT_EQ(prepare({column("NAME", VL_STRING_TYPE, 10)}, "objectid > 99"), 0);
  EXPECT_EQ(execute({name}), -1005);
  DB_stream_close(stream, 0, 0);
  ASSERT_EQ(prepare({column("NAME", VL_STRING_TYPE, 10)}, "no_such_column = 1"), 0);
  EXPECT_EQ(execute({name}), -38);
  EXPECT_EQ(stream->error.vlm_error, -38);
}

TEST_F(UpdateTable, AnEmptyWhereClauseUpdatesEveryRowAndParametersAreBound)
{
  fill(4);
  ASSERT_EQ(prepare({column("AREA", VL_FLOAT64_TYPE)}, nullptr), 0);
  double area = 7;
  EXPECT_EQ(execute({&area}), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM parcels WHERE area = 7"), "4");
  DB_stream_close(stream, 0, 0);
  ASSERT_EQ(prepare({column("AREA", VL_FLOAT64_TYPE)}, "objectid = ? OR objectid = ?"), 0);
  VL_INPUT_DESC descs[2] = {{VL_INT32_TYPE, 4}, {VL_INT32_TYPE, 4}};
  int32_t first = 1, second = 3;
  void *parameters[] = {&first, &second};
  DB_stream_set_parameter_info(stream, 2, descs, parameters);
  area = 9;
  EXPECT_EQ(execute({&area}), 0) << stream->error.err_msg1;
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM parcels WHERE area = 9"), "2");
}

TEST_F(UpdateTable, LobValuesOfEveryUpdatedRowAreWrittenAndNullMakesNull)
{
  fill(250);
  ASSERT_EQ(prepare({column("NOTES", VL_CLOB_TYPE), column("PICTURE", VL_BLOB_TYPE)},
                    "objectid <= 250"),
            0);
  LobValue notes("hello", true);
  LobValue picture("\x01\x02\x03", false);
  EXPECT_EQ(execute({&notes.info, &picture.info}), 0) << stream->error.err_msg1;
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM parcels WHERE notes LIKE 'hello'"), "250");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM parcels WHERE LENGTH(picture) = 3"), "250");
  // The same prepared update with a NULL CLOB and a new BLOB.
  LobValue other("\x07", false);
  EXPECT_EQ(execute({&notes.info, &other.info}, {VL_IND_NULL, VL_IND_VALUE}), 0)
      << stream->error.err_msg1;
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM parcels WHERE notes IS NULL"), "250");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM parcels WHERE LENGTH(picture) = 1"), "250");
}

TEST_F(UpdateTable, LobValuesOfRowsSelectedByParameters)
{
  fill(3);
  ASSERT_EQ(prepare({column("NOTES", VL_CLOB_TYPE)}, "objectid = ?"), 0);
  VL_INPUT_DESC descs[1] = {{VL_INT32_TYPE, 4}};
  int32_t id = 2;
  void *parameters[] = {&id};
  DB_stream_set_parameter_info(stream, 1, descs, parameters);
  LobValue notes("two", true);
  EXPECT_EQ(execute({&notes.info}), 0) << stream->error.err_msg1;
  EXPECT_EQ(scalar("SELECT objectid FROM parcels WHERE notes LIKE 'two'"), "2");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM parcels WHERE notes IS NULL"), "2");
}

TEST_F(UpdateTable, NoRowUpdatedWritesNoLob)
{
  fill(2);
  ASSERT_EQ(prepare({column("NOTES", VL_CLOB_TYPE)}, "objectid > 10"), 0);
  LobValue notes("x", true);
  EXPECT_EQ(execute({&notes.info}), -1005);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM parcels WHERE notes IS NOT NULL"), "0");
}

class LoggedUpdate : public UpdateTable
{
protected:
  void SetUp() override
  {
    UpdateTable::SetUp();
    drop_catalogue(c);
    ASSERT_EQ(DB_log_system_tables_create(c.get()), 0) << c.log.text();
    fill(3);
    std::snprintf(loginfo.logfile_name, sizeof loginfo.logfile_name, "UPDATED");
    std::snprintf(loginfo.table_name, sizeof loginfo.table_name, "%s.PARCELS", test_user());
    loginfo.flags = DB_LOG_PERSISTENT | DB_LOG_TABLE_TARGET;
    ASSERT_EQ(DB_log_open(c.get(), &loginfo, DB_LOG_OPEN_CLEAR, &log), 0) << c->error.err_msg1;
  }
  int32_t logged()
  {
    EXPECT_EQ(DB_log_close(c.get(), log), 0);
    int32_t count = 0;
    EXPECT_EQ(DB_log_count(c.get(), &loginfo, &count), 0) << c->error.err_msg1;
    return count;
  }
  VL_LOGINFO loginfo{};
  VL_LOG log = 0;
};

TEST_F(LoggedUpdate, ASecondRunReusesTheUpdateAndLogsOnlyTheFirst)
{
  ASSERT_EQ(prepare({column("NAME", VL_STRING_TYPE, 10)}, "objectid >= 2"), 0);
  char first[] = "first";
  EXPECT_EQ(execute({first}, {}, log), 0) << stream->error.err_msg1;
  const OCIStmt *prepared = stream->update.statement.stmt;
  char second[] = "second";
  EXPECT_EQ(execute({second}, {}, log), 0);
  EXPECT_EQ(stream->update.statement.stmt, prepared);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM parcels WHERE name = 'second'"), "2");
  EXPECT_EQ(logged(), 2);
}

TEST_F(LoggedUpdate, TheRowsOfAClauseWithParametersAreLogged)
{
  ASSERT_EQ(prepare({column("NAME", VL_STRING_TYPE, 10)}, "objectid = ? OR objectid = ?"), 0);
  VL_INPUT_DESC descs[2] = {{VL_INT32_TYPE, 4}, {VL_INT16_TYPE, 2}};
  int32_t first = 1;
  int16_t second = 3;
  void *parameters[] = {&first, &second};
  DB_stream_set_parameter_info(stream, 2, descs, parameters);
  char name[] = "logged";
  EXPECT_EQ(execute({name}, {}, log), 0) << stream->error.err_msg1;
  EXPECT_EQ(logged(), 2);
}

} // namespace
} // namespace vlmdb::test
