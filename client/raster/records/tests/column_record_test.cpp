// Raster column records through their public operations: the qualified
// table name, the setters' limits, the mask's flags and the coordinate
// reference a record owns.
#include "listed_connection.h"
#include "vlm_raster_column_api.h"

#include "gk_coordref.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

struct Column {
  VL_RASCOLINFO *record = nullptr;
  Column()
  {
    EXPECT_EQ(VL_rascolinfo_create(&record), 0);
  }
  ~Column()
  {
    VL_rascolinfo_free(record);
  }
};

struct Qualified {
  const char *database;
  char marker;
  const char *owner;
  const char *expected;
};

TEST(ColumnRecord, TableNameIsQualifiedByTheDatabaseMarker)
{
  ListedConnection listed;
  const Qualified cases[] = {
      {"DB", ' ', "U", "DB:U.T"},
      {"DB", '\0', "U", "DB.U.T"},
      {"", ' ', " U", "T"},
      {"DB", 'x', "", "DB.T"},
  };
  for (const Qualified &c : cases) {
    SCOPED_TRACE(c.expected);
    Column column;
    std::strcpy(column.record->database_name, c.database);
    column.record->database_name[31] = c.marker;
    std::strcpy(column.record->owner, c.owner);
    ASSERT_EQ(VL_rascolinfo_set_raster_column(column.record, "T", "IMAGE"), 0);
    char table[VL_RASCOL_QUALIFIED_TABLE_SIZE];
    char raster_column[32];
    ASSERT_EQ(VL_rascolinfo_get_raster_column(column.record, table, raster_column), 0);
    EXPECT_STREQ(table, c.expected);
    EXPECT_STREQ(raster_column, "IMAGE");
  }
  // The longest parts fill the documented room exactly.
  Column full;
  std::memset(full.record->database_name, 'D', 31);
  full.record->database_name[31] = ' ';
  std::memset(full.record->owner, 'O', 31);
  ASSERT_EQ(VL_rascolinfo_set_raster_column(full.record, std::string(159, 'T').c_str(), "C"), 0);
  char table[VL_RASCOL_QUALIFIED_TABLE_SIZE];
  char raster_column[32];
  ASSERT_EQ(VL_rascolinfo_get_raster_column(full.record, table, raster_column), 0);
  EXPECT_EQ(std::strlen(table), 31u + 1 + 31 + 1 + 159);
}

TEST(ColumnRecord, SettersKeepToTheirLimits)
{
  ListedConnection listed;
  Column column;
  VL_RASCOLINFO *c = column.record;
  EXPECT_EQ(VL_rascolinfo_set_description(c, std::string(63, 'd').c_str()), 0);
  EXPECT_EQ(VL_rascolinfo_set_description(c, std::string(64, 'e').c_str()), -66);
  char text[64];
  ASSERT_EQ(VL_rascolinfo_get_description(c, text), 0);
  EXPECT_EQ(std::string(text), std::string(63, 'd'));
  EXPECT_EQ(VL_rascolinfo_set_creation_keyword(c, ""), 0);
  EXPECT_EQ(VL_rascolinfo_set_creation_keyword(c, std::string(32, 'k').c_str()), -66);
  EXPECT_EQ(VL_rascolinfo_set_raster_column(c, "T", ""), -66);
  EXPECT_EQ(VL_rascolinfo_set_raster_column(c, std::string(160, 't').c_str(), "C"), -66);
  EXPECT_EQ(c->table_name[0], '\0');
  EXPECT_EQ(VL_rascolinfo_set_raster_column(c, nullptr, "C"), -65);

  uint32_t minimum = 0;
  ASSERT_EQ(VL_rascolinfo_get_minimum_id(c, &minimum), 0);
  EXPECT_EQ(minimum, 1u);
  EXPECT_EQ(VL_rascolinfo_set_minimum_id(c, 0), -66);
  struct tm date;
  std::memset(&date, 0x7F, sizeof date);
  ASSERT_EQ(VL_rascolinfo_get_creation_date(c, &date), 0);
  EXPECT_EQ(date.tm_year, 0);
}

TEST(ColumnRecord, LoadModeAndTdbTypeShareTheMask)
{
  ListedConnection listed;
  Column column;
  VL_RASCOLINFO *c = column.record;
  c->rastercolumn_mask = 0x01000001;
  ASSERT_EQ(VL_rascolinfo_set_load_mode(c, 1), 0);
  ASSERT_EQ(VL_rascolinfo_set_tdbtype(c, 1), 0);
  EXPECT_EQ(VL_rascolinfo_set_tdbtype(c, 2), -66);
  EXPECT_EQ(VL_rascolinfo_set_load_mode(c, 2), -66);
  EXPECT_EQ(VL_rascolinfo_is_in_load_mode(c), 1);
  EXPECT_EQ(VL_rascolinfo_has_tdbtype(c), 1);
  EXPECT_EQ(c->rastercolumn_mask, 0x01000001u | VL_RASCOL_LOAD_MODE | 0x100u);
  unsigned char type = 0;
  ASSERT_EQ(VL_rascolinfo_get_tdbtype(c, &type), 0);
  EXPECT_EQ(type, 1);
  ASSERT_EQ(VL_rascolinfo_set_load_mode(c, 0), 0);
  EXPECT_EQ(VL_rascolinfo_is_in_load_mode(c), 0);
  EXPECT_EQ(VL_rascolinfo_has_tdbtype(c), 1);
}

TEST(ColumnRecord, WithoutAConnectionTheFlagsAreFalse)
{
  VL_RASCOLINFO column{};
  VLS_initialize_rascolinfo(&column);
  column.rastercolumn_mask = VL_RASCOL_LOAD_MODE | 0x100;
  EXPECT_EQ(VL_rascolinfo_is_in_load_mode(&column), 0);
  EXPECT_EQ(VL_rascolinfo_has_tdbtype(&column), 0);
  int32_t id;
  EXPECT_EQ(VL_rascolinfo_get_id(&column, &id), -5);
  VL_RASCOLINFO *made = nullptr;
  EXPECT_EQ(VL_rascolinfo_create(&made), -5);
}

TEST(ColumnRecord, CoordinateReferenceIsOwnedAndCopied)
{
  ListedConnection listed;
  Column column;
  VL_COORDREF *given = nullptr;
  ASSERT_EQ(GkCoordRefCreate(&given), 0);
  given->falseX = -400;
  EXPECT_EQ(VL_rascolinfo_get_coordref(column.record, given), -278);
  ASSERT_EQ(VL_rascolinfo_set_coordref(column.record, given), 0);
  ASSERT_NE(column.record->coordref, nullptr);
  EXPECT_NE(column.record->coordref, given);

  // A copy owns its own reference; a copy of a record without one has none.
  Column copy;
  ASSERT_EQ(VLS_rascolinfo_duplicate(column.record, copy.record), 0);
  ASSERT_NE(copy.record->coordref, nullptr);
  EXPECT_NE(copy.record->coordref, column.record->coordref);
  EXPECT_EQ(copy.record->coordref->falseX, -400);
  Column bare;
  ASSERT_EQ(VLS_rascolinfo_duplicate(bare.record, copy.record), 0);
  EXPECT_EQ(copy.record->coordref, nullptr);

  ASSERT_EQ(VL_rascolinfo_set_coordref(column.record, nullptr), 0);
  EXPECT_EQ(VL_rascolinfo_get_coordref(column.record, given), -278);
  VL_COORDREF dead{};
  EXPECT_EQ(VL_rascolinfo_set_coordref(column.record, &dead), -141);
  GkCoordRefFree(given);
}

} // namespace
