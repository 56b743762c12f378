// Column description records: the answers before any connection exists,
// a new record's values, the row-id kinds of the flag word, the range
// checks of the setters, the qualified table name and copies.
#include "trace/tests/trace_folder.h"
#include "vlm_columninfo_api.h"
#include "vlm_connection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace columninfo_test
{

namespace
{

class ColumnInfo : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(VLS_connection_make(VLS_connection_check_word(7, &connection_), 7, &connection_), 0);
    ASSERT_EQ(VL_columninfo_create(&column), 0);
  }
  void TearDown() override
  {
    VL_columninfo_free(column);
    VLS_connection_list_remove(connection_);
    VLS_connection_destroy(connection_);
  }
  VL_COLUMNINFO *column = nullptr;

private:
  VL_CONNECTION *connection_ = nullptr;
};

class ColumnInfoTrace : public TraceFolderTest
{
protected:
  void SetUp() override
  {
    TraceFolderTest::SetUp();
    ASSERT_EQ(VLS_connection_make(VLS_connection_check_word(7, &connection_), 7, &connection_), 0);
    ASSERT_EQ(VL_columninfo_create(&column), 0);
  }
  void TearDown() override
  {
    VL_columninfo_free(column);
    VLS_connection_list_remove(connection_);
    VLS_connection_destroy(connection_);
    TraceFolderTest::TearDown();
  }
  std::string trace_text()
  {
    EXPECT_EQ(VL_trace_off(), 0);
    std::ifstream in(dir + "/vl_trace.001");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  VL_COLUMNINFO *column = nullptr;

private:
  VL_CONNECTION *connection_ = nullptr;
};

// The flag byte is logged after the call only through an address the
// caller gave.
TEST_F(ColumnInfoTrace, TheTdbFlagIsLoggedOnlyThroughAGivenAddress)
{
  ASSERT_EQ(VL_columninfo_set_tdbflag(column, 1), 0);
  ASSERT_EQ(VL_trace_on((dir + "/").c_str(), "CV"), 0);
  unsigned char flag = 0;
  EXPECT_EQ(VL_columninfo_get_tdbflag(column, &flag), 0);
  EXPECT_EQ(VL_columninfo_get_tdbflag(column, nullptr), -65);
  const std::string text = trace_text();
  size_t values = 0;
  for (size_t at = text.find("Output Value:"); at != std::string::npos;
       at = text.find("Output Value:", at + 1))
    ++values;
  EXPECT_EQ(values, 1u) << text;
  EXPECT_NE(text.find("tdbflag"), std::string::npos) << text;
}

TEST(ColumnInfoWithoutConnection, OnlyTheFreeAndTheNullTestAnswer)
{
  ASSERT_NE(VLS_any_connections(), 0);
  VL_COLUMNINFO *unchanged = reinterpret_cast<VL_COLUMNINFO *>(0x1);
  EXPECT_EQ(VL_columninfo_create(&unchanged), -5);
  EXPECT_EQ(unchanged, reinterpret_cast<VL_COLUMNINFO *>(0x1));

  VL_COLUMNINFO record{};
  VLS_initialize_columninfo(&record);
  record.column_flags = VL_COLUMN_FLAG_ALLOWS_NULLS | (1 << VL_COLUMN_FLAG_TDB_SHIFT);
  EXPECT_EQ(VL_columninfo_allows_nulls(&record), VL_COLUMN_FLAG_ALLOWS_NULLS);
  EXPECT_EQ(VL_columninfo_has_tdbflag(&record), 0);
  int32_t size = 0;
  EXPECT_EQ(VL_columninfo_get_size(&record, &size), -5);
  EXPECT_EQ(VL_columninfo_set_size(&record, 3), -5);
}

TEST_F(ColumnInfo, ANewRecordIsEmptyAndNotARowIdColumn)
{
  int32_t size = -1, digits = -1, type = -1, id = -1, kind = 0;
  char name[VL_COLUMNINFO_NAME_SIZE] = "x";
  char description[VL_COLUMNINFO_DESCRIPTION_SIZE] = "x";
  unsigned char tdb = 9;
  EXPECT_EQ(VL_columninfo_get_size(column, &size), 0);
  EXPECT_EQ(VL_columninfo_get_decimal_digits(column, &digits), 0);
  EXPECT_EQ(VL_columninfo_get_type(column, &type), 0);
  EXPECT_EQ(VL_columninfo_get_object_id(column, &id), 0);
  EXPECT_EQ(VL_columninfo_get_rowid_type(column, &kind), 0);
  EXPECT_EQ(VL_columninfo_get_name(column, name), 0);
  EXPECT_EQ(VL_columninfo_get_description(column, description), 0);
  EXPECT_EQ(VL_columninfo_get_tdbflag(column, &tdb), 0);
  EXPECT_EQ(size + digits + type + id + tdb, 0);
  EXPECT_EQ(kind, VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE);
  EXPECT_STREQ(name, "");
  EXPECT_STREQ(description, "");
  EXPECT_EQ(VL_columninfo_allows_nulls(column), 0);
  EXPECT_EQ(VL_columninfo_get_size(column, nullptr), -65);
}

TEST_F(ColumnInfo, TheFlagWordGivesTheRowIdKind)
{
  const struct {
    int32_t flags;
    int32_t kind;
  } cases[] = {{0x01, VL_REGISTRATION_ROW_ID_COLUMN_TYPE_USER},
               {0x03, VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM},
               {0x02, VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE},
               {0x07, VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM}};
  for (const auto &c : cases) {
    column->column_flags = c.flags;
    int32_t kind = 0;
    ASSERT_EQ(VL_columninfo_get_rowid_type(column, &kind), 0);
    EXPECT_EQ(kind, c.kind) << "flags " << c.flags;
  }
}

TEST_F(ColumnInfo, SettersRefuseValuesOutOfRangeAndKeepTheOldOne)
{
  const struct {
    int32_t type;
    VL_ERROR_CODE status;
  } types[] = {{15, 0}, {20, 0}, {31, 0}, {1, 0}, {0, -66}, {16, -66}, {19, -66}, {32, -66}};
  for (const auto &c : types) {
    ASSERT_EQ(VL_columninfo_set_type(column, 5), 0);
    EXPECT_EQ(VL_columninfo_set_type(column, c.type), c.status) << c.type;
    int32_t type = 0;
    VL_columninfo_get_type(column, &type);
    EXPECT_EQ(type, c.status == 0 ? c.type : 5);
  }
  EXPECT_EQ(VL_columninfo_set_size(column, -1), -66);
  EXPECT_EQ(VL_columninfo_set_decimal_digits(column, -1), -66);
  EXPECT_EQ(VL_columninfo_set_tdbflag(column, 2), -66);
  EXPECT_EQ(VL_columninfo_set_description(column, std::string(63, 'd').c_str()), 0);
  EXPECT_EQ(VL_columninfo_set_description(column, std::string(64, 'e').c_str()), -66);
  EXPECT_EQ(VL_columninfo_set_description(column, nullptr), -65);
  char description[VL_COLUMNINFO_DESCRIPTION_SIZE];
  ASSERT_EQ(VL_columninfo_get_description(column, description), 0);
  EXPECT_EQ(std::string(description), std::string(63, 'd'));
}

TEST_F(ColumnInfo, TheNullBitAndTheTdbFlagShareTheFlagWord)
{
  column->column_flags = VL_COLUMN_FLAG_ROW_ID;
  ASSERT_EQ(VL_columninfo_set_allows_nulls(column, 7), 0);
  EXPECT_EQ(VL_columninfo_allows_nulls(column), 4);
  ASSERT_EQ(VL_columninfo_set_tdbflag(column, 1), 0);
  EXPECT_EQ(VL_columninfo_has_tdbflag(column), 1);
  unsigned char tdb = 0;
  ASSERT_EQ(VL_columninfo_get_tdbflag(column, &tdb), 0);
  EXPECT_EQ(tdb, 1);
  EXPECT_EQ(column->column_flags, 0x105);
  ASSERT_EQ(VL_columninfo_set_allows_nulls(column, 0), 0);
  ASSERT_EQ(VL_columninfo_set_tdbflag(column, 0), 0);
  EXPECT_EQ(column->column_flags, VL_COLUMN_FLAG_ROW_ID);
}

TEST_F(ColumnInfo, TheTableNameIsQualifiedByWhatTheRecordHolds)
{
  const struct {
    const char *database;
    const char *owner;
    const char *qualified;
  } cases[] = {{"", "GIS", "GIS.PARCELS"},
               {"", " GIS", "PARCELS"},
               {"DB1", "GIS", "DB1.GIS.PARCELS"},
               {" DB1", "GIS", " DB1:GIS.PARCELS"},
               {"", "", ".PARCELS"}};
  std::strcpy(column->table_name, "PARCELS");
  for (const auto &c : cases) {
    std::strcpy(column->database, c.database);
    std::strcpy(column->owner, c.owner);
    char name[VL_COLUMNINFO_QUALIFIED_TABLE_SIZE];
    ASSERT_EQ(VL_columninfo_get_table_name(column, name), 0);
    EXPECT_STREQ(name, c.qualified);
  }
}

TEST_F(ColumnInfo, NamesThatFillTheirFieldsAreCopiedOutEnded)
{
  // A peer's image may fill a field without its NUL.
  std::memset(column->column_name, 'n', sizeof column->column_name);
  std::memset(column->database, 'd', sizeof column->database);
  std::memset(column->owner, 'o', sizeof column->owner);
  std::memset(column->table_name, 't', sizeof column->table_name);
  char name[VL_COLUMNINFO_NAME_SIZE];
  ASSERT_EQ(VL_columninfo_get_name(column, name), 0);
  EXPECT_EQ(std::string(name), std::string(31, 'n'));
  char table[VL_COLUMNINFO_QUALIFIED_TABLE_SIZE];
  ASSERT_EQ(VL_columninfo_get_table_name(column, table), 0);
  EXPECT_EQ(std::strlen(table), sizeof table - 1);
}

TEST_F(ColumnInfo, DuplicateChecksTheSourceFirstThenTheTarget)
{
  VL_COLUMNINFO untagged{};
  std::strcpy(column->column_name, "ID");
  EXPECT_EQ(VL_columninfo_duplicate(column, &untagged), -347);
  EXPECT_EQ(untagged.column_name[0], '\0');
  EXPECT_EQ(VL_columninfo_duplicate(&untagged, nullptr), -347);

  VL_COLUMNINFO *target = nullptr;
  ASSERT_EQ(VL_columninfo_create(&target), 0);
  ASSERT_EQ(VL_columninfo_duplicate(column, target), 0);
  EXPECT_EQ(std::memcmp(column, target, sizeof(VL_COLUMNINFO)), 0);
  VL_columninfo_free(target);
}

} // namespace

} // namespace columninfo_test
