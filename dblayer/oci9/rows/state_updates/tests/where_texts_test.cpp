// The where clause of a versioned update turned to the adds table, and the
// IN list of an ordered update.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "rows/state_updates/ordered_ids.h"
#include "rows/state_updates/where_for_adds.h"

namespace
{

VL_REGINFO registration(const char *database, const char *owner, const char *table)
{
  VL_REGINFO r{};
  std::strcpy(r.database, database);
  std::strcpy(r.owner, owner);
  std::strcpy(r.table_name, table);
  r.reg_id = 7;
  return r;
}

std::string qualified(const VL_REGINFO &r, const char *where, const char *adds = "GIS.A7")
{
  char *text = strdup(where);
  EXPECT_EQ(db_qualify_where_for_adds(nullptr, &r, &text, adds), 0);
  std::string out = text;
  std::free(text);
  return out;
}

TEST(WhereForAdds, ReferencesToTheTableBecomeTheAddsTable)
{
  const VL_REGINFO parcels = registration("", "GIS", "PARCELS");
  const struct {
    const char *where;
    const char *expected;
  } cases[] = {
      {"PARCELS.AREA > 5 AND PARCELS_ID = 3", "GIS.A7.AREA > 5 AND PARCELS_ID = 3"},
      {"parcels.area > 5", "GIS.A7.AREA > 5"},
      {"GIS.PARCELS.AREA = PARCELS.LEN", "GIS.A7.AREA = GIS.A7.LEN"},
      {"AREA > 5", "AREA > 5"},
      {"OLDPARCELS.AREA > 5", "OLDPARCELS.AREA > 5"},
      {"OTHER.PARCELS.AREA > 5", "OTHER.PARCELS.AREA > 5"},
      {"GIS.A7.AREA > 5", "GIS.A7.AREA > 5"},
      {"PARCELS.AREA", "GIS.A7.AREA"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(qualified(parcels, c.where), c.expected) << c.where;
}

TEST(WhereForAdds, ADatabaseQualifierGoesFirst)
{
  const VL_REGINFO r = registration("DB1", "GIS", "PARCELS");
  EXPECT_EQ(qualified(r, "DB1.GIS.PARCELS.AREA > PARCELS.LEN"), "GIS.A7.AREA > GIS.A7.LEN");
}

TEST(WhereForAdds, AnUnqualifiedAddsTableKeepsTheBareName)
{
  const VL_REGINFO r = registration("", "GIS", "PARCELS");
  EXPECT_EQ(qualified(r, "PARCELS.AREA > 5", "A7"), "A7.AREA > 5");
}

TEST(WhereForAdds, ALongerResultGrowsTheText)
{
  const VL_REGINFO r = registration("", "GIS", "P");
  std::string where;
  std::string expected;
  for (int i = 0; i < 50; ++i) {
    where += "P.A = 1 AND ";
    expected += "GIS.A7.A = 1 AND ";
  }
  EXPECT_EQ(qualified(r, (where + "1 = 1").c_str()), expected + "1 = 1");
}

TEST(IdInList, ListsTheIdsInTheCallersOrder)
{
  const std::vector<int32_t> ids = {12, -2147483647 - 1, 7, 2147483647};
  char *where = nullptr;
  ASSERT_EQ(db_make_id_in_list("OBJECTID", ids.data(), 4, &where), 0);
  EXPECT_STREQ(where, "OBJECTID IN (12,-2147483648,7,2147483647)");
  std::free(where);

  std::vector<int32_t> many(DB_MAX_IN_LIST_IDS);
  for (int32_t i = 0; i < DB_MAX_IN_LIST_IDS; ++i)
    many[i] = 1000000000 + i;
  ASSERT_EQ(db_make_id_in_list("OBJECTID", many.data(), DB_MAX_IN_LIST_IDS, &where), 0);
  EXPECT_EQ(std::strlen(where), std::strlen("OBJECTID IN ()") + 150 * 11 - 1);
  std::free(where);
}

TEST(IdInList, AnEmptyListMakesNothing)
{
  char sentinel = 0;
  char *where = &sentinel;
  EXPECT_EQ(db_make_id_in_list("OBJECTID", nullptr, 0, &where), -66);
  EXPECT_EQ(where, nullptr);
}

} // namespace
