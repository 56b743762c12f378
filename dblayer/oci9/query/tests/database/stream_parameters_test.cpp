// Client SQL with " ?" markers: the markers made binds and the parameter
// values bound by type.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "core/instance.h"
#include "core/stream/stream.h"
#include "core/stream_parameters.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/db_test_login.h"
#include "query/input_binds.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace
{

class StreamParameters : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db.log = log.get();
    db.open_test_user();
    db_execute_ddlsql(db.get(), "DROP TABLE t_params", 0, DB_EXEC_COMMIT);
    ASSERT_EQ(db_execute_ddlsql(db.get(),
                                "CREATE TABLE t_params (a NUMBER(5), b INTEGER, c FLOAT, d "
                                "FLOAT, e VARCHAR2(20), f DATE, g NUMBER(20), h CHAR(38), n "
                                "NVARCHAR2(10))",
                                0, DB_EXEC_COMMIT),
              0);
    ASSERT_EQ(DB_stream_init(&stream, db.get(), test_user(), "p", VL_STREAM_SPEC{}), 0);
  }
  void TearDown() override
  {
    DB_stream_free(stream);
    std::free(stream);
  }
  std::string scalar(const char *query)
  {
    DB_SDA sda;
    db_sda_init(db.get(), &sda);
    sda.defines_requested = 1;
    char value[256] = {};
    std::string out = "none";
    if (db_sda_prepare_stmt(&sda, query) == 0 &&
        db_sda_define_by_pos(&sda, 1, value, sizeof value, SQLT_STR, nullptr, nullptr, nullptr) ==
            0 &&
        db_sda_execute_and_fetch(&sda, 1) == 0) {
      out = value;
    }
    db_sda_free(&sda);
    return out;
  }
  CapturedLog log;
  Instance db;
  DB_STREAM *stream = nullptr;
};

TEST_F(StreamParameters, MarkersBecomeBindsBoundByType)
{
  const char *sql = "INSERT INTO t_params (a, b, c, d, e, f, g, h, n) VALUES ( ?, ?, ?, ?, ?, ?, "
                    "?, ?, ?)";
  EXPECT_EQ(db_bind_parameter_check(sql), 9);
  char *rewritten = nullptr;
  ASSERT_EQ(db_stream_check_input_binds(stream, sql, &rewritten), 0);
  int16_t a = -3;
  int32_t b = 7;
  float c = 0.25f;
  double d = 1e10;
  char e[] = "text";
  struct tm f {
  };
  f.tm_year = 99, f.tm_mon = 11, f.tm_mday = 31, f.tm_hour = 23;
  int64_t g = -9007199254740993;
  char h[] = "{01234567-89AB-CDEF-0123-456789ABCDEF}";
  uint16_t n[] = {0x00C5, u's', 0};
  void *values[] = {&a, &b, &c, &d, e, &f, &g, h, n};
  VL_INPUT_DESC descriptions[9];
  const int32_t types[] = {VL_INT16_TYPE,   VL_INT32_TYPE,  VL_FLOAT32_TYPE,
                           VL_FLOAT64_TYPE, VL_STRING_TYPE, VL_DATE_TYPE,
                           VL_INT64_TYPE,   VL_UUID_TYPE,   VL_NSTRING_TYPE};
  for (int i = 0; i < 9; ++i)
    descriptions[i] = VL_INPUT_DESC{types[i], 99};
  DB_stream_set_parameter_info(stream, 9, descriptions, values);
  EXPECT_EQ(descriptions[0].size, 2);
  EXPECT_EQ(descriptions[6].size, 8);
  EXPECT_EQ(descriptions[4].size, 99);
  stream->attribute.binds_requested = 9;
  ASSERT_EQ(db_stream_prepare_stmt(stream, &stream->attribute, rewritten), 0);
  std::free(rewritten);
  ASSERT_EQ(db_stream_set_parameter_values(stream, &stream->attribute), 0) << log.text();
  ASSERT_EQ(db_sda_execute_stmt(&stream->attribute, 1, DB_EXEC_DEFAULT), 0) << db->error.err_msg1;
  EXPECT_EQ(scalar("SELECT a || ' ' || b || ' ' || c || ' ' || d || ' ' || e FROM t_params"),
            "-3 7 .25 10000000000 text");
  EXPECT_EQ(scalar("SELECT TO_CHAR(f, 'YYYY-MM-DD HH24') || ' ' || TO_CHAR(g) || ' ' || h || ' "
                   "' || n FROM t_params"),
            std::string("1999-12-31 23 -9007199254740993 ") + h + " \xC3\x85s");
  // The 64-bit value went as a VARNUM of the stream's; the caller's stays.
  EXPECT_EQ(g, -9007199254740993);
}

TEST_F(StreamParameters, TypesWithoutABindAreRefused)
{
  VL_BLOB_INFO blob{};
  void *values[] = {&blob};
  VL_INPUT_DESC description{VL_BLOB_TYPE, 8};
  DB_stream_set_parameter_info(stream, 1, &description, values);
  stream->attribute.binds_requested = 1;
  ASSERT_EQ(
      db_stream_prepare_stmt(stream, &stream->attribute, "INSERT INTO t_params (e) VALUES (:i1)"),
      0);
  EXPECT_EQ(db_stream_set_parameter_values(stream, &stream->attribute), -114);
  EXPECT_NE(log.text().find("db_stream_set_parameter_values::Invalid column data type (6)\n"),
            std::string::npos);
}

} // namespace
} // namespace vlmdb::test
