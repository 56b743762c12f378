// The type text and null clause of each column type in the three
// statements that make columns.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/oci_lobs.h"
#include "core/tests/captured_log.h"
#include "tables/ddl/column_type_text.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace
{

using Use = DB_COLUMN_DDL;

struct Case {
  Use use;
  int32_t type;
  int32_t size;
  int16_t decimals;
  int32_t nulls;
  const char *expected; // the appended text, or "" when status is not 0
  int32_t status;
};

class ColumnTypeText : public ::testing::Test
{
protected:
  int32_t append(const Case &c, std::string &text, const char *binary = nullptr,
                 const DB_PARAM_DESC *source = nullptr)
  {
    VL_COLUMN_DEF column{};
    std::strcpy(column.column_name, "C");
    column.vlm_type = c.type;
    column.size = c.size;
    column.decimal_digits = c.decimals;
    column.nulls_allowed = c.nulls;
    return db_append_column_ddl(&instance, text, column, c.use, binary, source);
  }

  CapturedLog log;
  DB_INSTANCE instance{};
  void SetUp() override
  {
    instance.log = log.get();
  }
};

TEST_F(ColumnTypeText, MapsSizesAndDigits)
{
  const Case cases[] = {
      {Use::CREATE_TABLE, VL_INT16_TYPE, 0, 0, 1, " NUMBER(4,0) NULL", 0},
      {Use::CREATE_TABLE, VL_INT16_TYPE, 5, 0, 0, " NUMBER(5,0) NOT NULL", 0},
      {Use::CREATE_TABLE, VL_INT16_TYPE, 6, 0, 1, "", -56},
      {Use::CREATE_TABLE, VL_INT32_TYPE, 0, 0, 1, " INTEGER NULL", 0},
      {Use::CREATE_TABLE, VL_INT32_TYPE, 10, 0, 1, " NUMBER(10,0) NULL", 0},
      {Use::CREATE_TABLE, VL_INT32_TYPE, 38, 4, 1, " NUMBER(38,4) NULL", 0},
      {Use::CREATE_TABLE, VL_INT32_TYPE, 11, 0, 1, "", -56},
      {Use::CREATE_TABLE, VL_INT64_TYPE, 19, 0, 1, " NUMBER(19,0) NULL", 0},
      {Use::CREATE_TABLE, VL_INT64_TYPE, 9, 0, 1, "", -56},
      {Use::CREATE_TABLE, VL_FLOAT32_TYPE, 0, 0, 1, " NUMBER(6,2) NULL", 0},
      {Use::CREATE_TABLE, VL_FLOAT32_TYPE, 7, 2, 1, " NUMBER(7,2) NULL", 0},
      {Use::ADD_COLUMN, VL_FLOAT32_TYPE, 7, 2, 1, "", -56},
      {Use::ADD_COLUMN, VL_FLOAT32_TYPE, 6, 2, 1, " NUMBER(6,2) NULL", 0},
      {Use::COPY_TYPES, VL_FLOAT32_TYPE, 7, 2, 1, " NUMBER(7,2) NULL", 0},
      {Use::CREATE_TABLE, VL_FLOAT64_TYPE, 0, 0, 1, " NUMBER(15,4) NULL", 0},
      {Use::CREATE_TABLE, VL_FLOAT64_TYPE, 12, 0, 1, " NUMBER(12) NULL", 0},
      {Use::CREATE_TABLE, VL_FLOAT64_TYPE, 8, 0, 1, "", -56},
      {Use::CREATE_TABLE, VL_FLOAT64_TYPE, 8, 3, 1, " NUMBER(8,3) NULL", 0},
      {Use::CREATE_TABLE, VL_STRING_TYPE, 0, 0, 1, " VARCHAR2(255) NULL", 0},
      {Use::CREATE_TABLE, VL_STRING_TYPE, 40, 0, 0, " VARCHAR2(40) NOT NULL", 0},
      {Use::CREATE_TABLE, VL_STRING_TYPE, -1, 0, 1, "", -56},
      {Use::CREATE_TABLE, VL_NSTRING_TYPE, 20, 0, 1, " NVARCHAR2(20) NULL", 0},
      {Use::CREATE_TABLE, VL_DATE_TYPE, 0, 0, 1, " DATE NULL", 0},
      {Use::CREATE_TABLE, VL_UUID_TYPE, 0, 0, 0, " CHAR(38) NOT NULL", 0},
      {Use::ADD_COLUMN, VL_UUID_TYPE, 0, 0, 0, " CHAR(38) NULL", 0},
      {Use::ADD_COLUMN, VL_UUID_TYPE, 0, 0, 1, " CHAR(38)", 0},
      {Use::ADD_COLUMN, VL_INT32_TYPE, 0, 0, 2, " INTEGER NOT NULL", 0},
      {Use::CREATE_TABLE, VL_CLOB_TYPE, 0, 0, 1, " CLOB NULL", 0},
      {Use::CREATE_TABLE, VL_NCLOB_TYPE, 0, 0, 1, " NCLOB NULL", 0},
      {Use::CREATE_TABLE, VL_XML_TYPE, 0, 0, 1, " INTEGER NULL", 0},
      {Use::ADD_COLUMN, VL_XML_TYPE, 0, 0, 1, "", -53},
      {Use::CREATE_TABLE, VL_SHAPE_TYPE, 0, 0, 1, "", -53},
      {Use::CREATE_TABLE, VL_RASTER_TYPE, 0, 0, 1, "", -53},
      {Use::CREATE_TABLE, 16, 0, 0, 1, "", -53},
      {Use::CREATE_TABLE, VL_BLOB_TYPE, 0, 0, 1, " LONG RAW NULL", 0},
  };
  for (const Case &c : cases) {
    std::string text;
    EXPECT_EQ(append(c, text), c.status) << "type " << c.type << " size " << c.size;
    EXPECT_EQ(text, c.expected) << "type " << c.type << " size " << c.size;
  }
  EXPECT_NE(log.text().find("DB_table_create()::Invalid column type (16)\n"), std::string::npos);
}

TEST_F(ColumnTypeText, BinaryColumnsFollowTheKeywordOrTheSource)
{
  std::string text;
  EXPECT_EQ(append({Use::CREATE_TABLE, VL_BLOB_TYPE, 0, 0, 0, "", 0}, text, "BLOB"), 0);
  EXPECT_EQ(text, "  BLOB NOT NULL");
  text.clear();
  // An added binary column is LONG RAW whatever the keyword says.
  EXPECT_EQ(append({Use::ADD_COLUMN, VL_BLOB_TYPE, 0, 0, 1, "", 0}, text, "BLOB"), 0);
  EXPECT_EQ(text, " LONG RAW NULL");

  DB_PARAM_DESC source{};
  const struct {
    uint16_t oracle;
    int32_t type;
    const char *expected;
    int32_t status;
  } copies[] = {
      {DB_ORACLE_BLOB, VL_BLOB_TYPE, " BLOB NULL", 0},
      {DB_ORACLE_CLOB, VL_BLOB_TYPE, " CLOB NULL", 0},
      {DB_ORACLE_LONG_RAW, VL_BLOB_TYPE, " LONG RAW NULL", 0},
      {DB_ORACLE_NUMBER, VL_BLOB_TYPE, "", -53},
      {DB_ORACLE_CHAR, VL_STRING_TYPE, " CHAR(12) NULL", 0},
      {DB_ORACLE_CHAR, VL_NSTRING_TYPE, " NCHAR(12) NULL", 0},
      {DB_ORACLE_VARCHAR2, VL_STRING_TYPE, " VARCHAR2(12) NULL", 0},
  };
  for (const auto &copy : copies) {
    source.data_type = copy.oracle;
    text.clear();
    EXPECT_EQ(append({Use::COPY_TYPES, copy.type, 12, 0, 1, "", 0}, text, nullptr, &source),
              copy.status);
    EXPECT_EQ(text, copy.expected);
  }
  source.data_type = DB_ORACLE_NAMED_TYPE;
  std::strcpy(source.type_name, "SDO_GEOMETRY");
  std::strcpy(source.schema_name, "MDSYS");
  text.clear();
  EXPECT_EQ(append({Use::COPY_TYPES, VL_SHAPE_TYPE, 0, 0, 1, "", 0}, text, nullptr, &source), 0);
  EXPECT_EQ(text, " MDSYS.SDO_GEOMETRY NULL");
}

} // namespace
} // namespace vlmdb::test
