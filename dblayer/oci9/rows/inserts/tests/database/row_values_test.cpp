// One row copied into the value slots and bound by type on a hand-prepared
// INSERT.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "rows/inserts/tests/database/row_write_fixture.h"
#include "rows/values/row_values.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace
{

class RowValues : public RowWriteTest
{
protected:
  void SetUp() override
  {
    RowWriteTest::SetUp();
    make_table("t_values", "i16 NUMBER(5), i32 INTEGER, f32 FLOAT, f64 FLOAT, s VARCHAR2(8), d "
                           "DATE, i64 NUMBER(20), u CHAR(38), ns NVARCHAR2(4)");
    open_stream();
  }
  const VL_COLUMN_DEF columns[9] = {
      column("I16", VL_INT16_TYPE),    column("I32", VL_INT32_TYPE),
      column("F32", VL_FLOAT32_TYPE),  column("F64", VL_FLOAT64_TYPE),
      column("S", VL_STRING_TYPE, 8),  column("D", VL_DATE_TYPE),
      column("I64", VL_INT64_TYPE),    column("U", VL_UUID_TYPE),
      column("NS", VL_NSTRING_TYPE, 4)};
  // Copies and binds the row into the prepared INSERT and executes it.
  void write(const int16_t *indicators, void *const *values)
  {
    ASSERT_EQ(S_copy_row_data(stream, indicators, values, 0), 0) << log.text();
    DB_ROW_VALUES &rv = stream->row_values;
    for (int k = 0; k < 9; ++k) {
      const std::string name = ":a" + std::to_string(k + 1);
      ASSERT_EQ(S_bind_column(stream, &stream->insert, name.c_str(), &columns[k], rv.slots[k],
                              &rv.indicators[k], &rv.lengths[k], 0, nullptr),
                0)
          << name << log.text();
    }
    ASSERT_EQ(db_sda_execute_stmt(&stream->insert, 1, DB_EXEC_DEFAULT), 0)
        << db->error.ext_error << " " << db->error.err_msg1;
  }
};

TEST_F(RowValues, EveryTypeRoundTripsAndLongTextIsCut)
{
  ASSERT_EQ(db_row_values_allocate(stream, columns, 9, 1), 0);
  prepare("INSERT INTO t_values (i16, i32, f32, f64, s, d, i64, u, ns) VALUES (:a1, :a2, :a3, "
          ":a4, :a5, :a6, :a7, :a8, :a9)",
          9);
  int16_t i16 = -7;
  int32_t i32 = 2000000001;
  float f32 = 1.5f;
  double f64 = -2.25;
  char s[] = "abcdefghijkl"; // longer than the column's 8
  struct tm d {
  };
  d.tm_year = 2024 - 1900, d.tm_mon = 1, d.tm_mday = 29, d.tm_hour = 13, d.tm_min = 5, d.tm_sec = 9;
  int64_t i64 = 1234567890123456789;
  char u[] = "{01234567-89AB-CDEF-0123-456789ABCDEF}";
  // "aé", U+1F600 (a surrogate pair), "zyx": six characters cut to the column's four.
  uint16_t ns[] = {u'a', 0x00E9, 0xD83D, 0xDE00, u'z', u'y', u'x', 0};
  void *values[] = {&i16, &i32, &f32, &f64, s, &d, &i64, u, ns};
  int16_t indicators[9];
  for (int16_t &i : indicators)
    i = VL_IND_VALUE;
  write(indicators, values);
  EXPECT_EQ(stream->row_values.lengths[4], 8);  // the cut length is bound
  EXPECT_EQ(stream->row_values.lengths[8], 10); // 5 UTF-16 units in bytes
  EXPECT_EQ(scalar("SELECT i16 || ' ' || i32 || ' ' || f32 || ' ' || f64 FROM t_values"),
            "-7 2000000001 1.5 -2.25");
  EXPECT_EQ(scalar("SELECT s FROM t_values"), "abcdefgh");
  EXPECT_EQ(scalar("SELECT TO_CHAR(d, 'YYYY-MM-DD HH24:MI:SS') FROM t_values"),
            "2024-02-29 13:05:09");
  EXPECT_EQ(scalar("SELECT TO_CHAR(i64) FROM t_values"), "1234567890123456789");
  EXPECT_EQ(scalar("SELECT u FROM t_values"), u);
  EXPECT_EQ(scalar("SELECT ns FROM t_values"), "a\xC3\xA9\xF0\x9F\x98\x80z");
}

TEST_F(RowValues, NullsAndAnOverlongNationalString)
{
  ASSERT_EQ(db_row_values_allocate(stream, columns, 9, 1), 0);
  prepare("INSERT INTO t_values (i16, i32, f32, f64, s, d, i64, u, ns) VALUES (:a1, :a2, :a3, "
          ":a4, :a5, :a6, :a7, :a8, :a9)",
          9);
  uint16_t ns[12];
  for (int i = 0; i < 11; ++i)
    ns[i] = static_cast<uint16_t>(u'A' + i);
  ns[11] = 0;
  int32_t i32 = 5;
  void *values[] = {nullptr, &i32, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ns};
  int16_t indicators[9] = {VL_IND_NULL, VL_IND_VALUE, VL_IND_NULL, VL_IND_NULL, VL_IND_NULL,
                           VL_IND_NULL, VL_IND_NULL,  VL_IND_NULL, VL_IND_VALUE};
  write(indicators, values);
  EXPECT_EQ(stream->row_values.indicators[0], -1);
  EXPECT_EQ(scalar("SELECT NVL(TO_CHAR(i16), 'null') || ' ' || i32 || ' ' || ns FROM t_values"),
            "null 5 ABCD");
}

TEST_F(RowValues, AnUnknownTypeIsRefusedWhereverItIsMet)
{
  const VL_COLUMN_DEF bad[2] = {column("I32", VL_INT32_TYPE), column("X", 16)};
  EXPECT_EQ(db_row_values_allocate(stream, bad, 2, 1), -114);
  // A definition that changed after the slots were made is refused by the
  // copy and by the bind.
  ASSERT_EQ(db_row_values_allocate(stream, columns, 1, 1), 0);
  VL_COLUMN_DEF changed = columns[0];
  stream->row_values.columns = &changed;
  changed.vlm_type = 16;
  int16_t value = 1;
  void *values[] = {&value};
  const int16_t indicators[] = {VL_IND_VALUE};
  EXPECT_EQ(S_copy_row_data(stream, indicators, values, 0), -114);
  EXPECT_NE(log.text().find("S_copy_row_data::Invalid column data type (16)\n"), std::string::npos)
      << log.text();
  prepare("INSERT INTO t_values (i16) VALUES (:a1)", 1);
  EXPECT_EQ(
      S_bind_column(stream, &stream->insert, ":a1", &changed, &value, nullptr, nullptr, 0, nullptr),
      -114);
  EXPECT_NE(log.text().find("S_bind_column::Invalid column data type (16)\n"), std::string::npos);
}

} // namespace
} // namespace vlmdb::test
