// Layer extents: the statement over a construct, its values against the
// data, listed features, the grid index path and the refused clauses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/instance.h"
#include "layers/tests/database/parcels_layer_fixture.h"
#include "versions/envelopes/layer_envelopes.h"
#include "versions/envelopes/shape_sql.h"

namespace vlmdb::test
{
namespace
{

using EnvelopesTest = ParcelsLayer;

struct Extent {
  VL_ENVELOPE envelope{1, 1, 1, 1};
  double minz = 7, maxz = 7;
};

VL_LAYERINFO gis_parcels()
{
  VL_LAYERINFO layer{};
  layer.layer_id = 12;
  layer.eflags = DB_LAYER_STORAGE_BINARY;
  std::strcpy(layer.owner, "GIS");
  std::strcpy(layer.table, "PARCELS");
  std::strcpy(layer.spatial_column, "SHAPE");
  return layer;
}

TEST_F(EnvelopesTest, StatementsOverAConstruct)
{
  const std::string select = "SELECT MIN(SHAPE.eminx), MIN(SHAPE.eminy), MAX(SHAPE.emaxx), "
                             "MAX(SHAPE.emaxy), MIN(SHAPE.eminz), MAX(SHAPE.emaxz) FROM ";
  struct Case {
    const char *table;
    const char *where;
    std::string tail;
  } cases[] = {
      {"GIS.PARCELS", nullptr, "GIS.F12 SHAPE, GIS.PARCELS where  SHAPE.fid = GIS.PARCELS.SHAPE"},
      {"GIS.PARCELS", "where AREA > 10",
       "GIS.F12 SHAPE, GIS.PARCELS where  (AREA > 10) and  SHAPE.fid = GIS.PARCELS.SHAPE"},
      {"GIS.PARCELS", "GIS.PARCELS.PARCEL_ID = :a1",
       "GIS.F12 SHAPE, GIS.PARCELS where  (GIS.PARCELS.PARCEL_ID = :a1) and  SHAPE.fid = "
       "GIS.PARCELS.SHAPE"},
      {"shape", nullptr, "GIS.F12 SHAPE"},
      {"GIS.OWNERS", nullptr,
       "GIS.OWNERS, GIS.F12 SHAPE, GIS.PARCELS where  SHAPE.fid = GIS.PARCELS.SHAPE"},
  };
  const VL_LAYERINFO layer = gis_parcels();
  for (const Case &k : cases) {
    char *tables[] = {const_cast<char *>(k.table)};
    const VL_SQL_CONSTRUCT construct{1, tables, const_cast<char *>(k.where)};
    StateFilter none{};
    DbShapeSql sql;
    ASSERT_EQ(db_make_shape_sql(c.get(), DbShapeSqlForm::EXTENT, &layer, &construct, &none, nullptr,
                                nullptr, &sql),
              0);
    EXPECT_EQ(sql.text, select + k.tail) << k.table;
    EXPECT_EQ(sql.has_where, std::strcmp(k.table, "shape") != 0);
    const std::string statement = sql.text;
    const int32_t fids[] = {5, 9};
    db_append_fid_list(&sql, "SHAPE", fids, 2);
    EXPECT_EQ(sql.text, statement +
                            (k.tail.find(" where ") != std::string::npos ? " and " : " where ") +
                            " SHAPE.fid in (5,9)");
  }
  EXPECT_NE(c.log.text().find("ENVP_sqlstmt: " + select + "GIS.F12 SHAPE\n"), std::string::npos);
}

TEST_F(EnvelopesTest, RefusedTablesAndClauses)
{
  const VL_LAYERINFO layer = gis_parcels();
  struct Case {
    const char *table;
    const char *where;
  } cases[] = {{"GIS.PARCELS", "1 = 1; DROP TABLE x"},
               {"GIS.PARCELS", "1 = 1) OR (1 = 1"},
               {"GIS.PARCELS p, GIS.OTHER", nullptr}};
  for (const Case &k : cases) {
    char *tables[] = {const_cast<char *>(k.table)};
    const VL_SQL_CONSTRUCT construct{1, tables, const_cast<char *>(k.where)};
    Extent out;
    EXPECT_EQ(DB_layer_calculate_envelope(c.get(), &layer, &construct, nullptr, 0, &out.envelope,
                                          &out.minz, &out.maxz),
              -42)
        << k.table << " " << (k.where ? k.where : "");
    EXPECT_EQ(out.envelope.minx, 1);
  }
}

TEST_F(EnvelopesTest, ExtentOfTheSelectedRows)
{
  add_parcel(1, 5, 10, 20, 30, 40, "1.5, 2.5");
  add_parcel(2, 9, -5, 25, 15, 60, "NULL, NULL");
  add_parcel(3, 11, 100, 100, 200, 300, "-4, 0");
  std::string table = std::string(test_user()) + ".PARCELS";
  char *tables[] = {table.data()};
  VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  Extent all;
  ASSERT_EQ(DB_layer_calculate_envelope(c.get(), layer(), &construct, nullptr, 0, &all.envelope,
                                        &all.minz, &all.maxz),
            0)
      << c->error.err_msg1;
  EXPECT_EQ(all.envelope.minx, -5);
  EXPECT_EQ(all.envelope.miny, 20);
  EXPECT_EQ(all.envelope.maxx, 200);
  EXPECT_EQ(all.envelope.maxy, 300);
  EXPECT_EQ(all.minz, -4);
  EXPECT_EQ(all.maxz, 2.5);

  // Rows without a z range leave it 0; the clause selects rows.
  construct.where = const_cast<char *>("pop = 20");
  Extent second;
  ASSERT_EQ(DB_layer_calculate_envelope(c.get(), layer(), &construct, nullptr, 0, &second.envelope,
                                        &second.minz, &second.maxz),
            0);
  EXPECT_EQ(second.envelope.minx, -5);
  EXPECT_EQ(second.envelope.maxy, 60);
  EXPECT_EQ(second.minz, 0);
  EXPECT_EQ(second.maxz, 0);

  // Features by id.
  const int32_t fids[] = {5, 11};
  Extent listed;
  ASSERT_EQ(DB_envelope_get_by_fids(c.get(), layer(), 2, fids, nullptr, &listed.envelope,
                                    &listed.minz, &listed.maxz),
            0)
      << c->error.err_msg1;
  EXPECT_EQ(listed.envelope.minx, 10);
  EXPECT_EQ(listed.envelope.maxx, 200);
}

TEST_F(EnvelopesTest, NothingSelectedGivesTheEmptyExtent)
{
  std::string table = "PARCELS";
  char *tables[] = {table.data()};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  Extent out;
  ASSERT_EQ(DB_layer_calculate_envelope(c.get(), layer(), &construct, nullptr, 0, &out.envelope,
                                        &out.minz, &out.maxz),
            0)
      << c->error.err_msg1;
  EXPECT_EQ(out.envelope.minx, 9223372036854775808.0);
  EXPECT_EQ(out.envelope.miny, 9223372036854775808.0);
  EXPECT_EQ(out.envelope.maxx, 0);
  EXPECT_EQ(out.envelope.maxy, 0);
  EXPECT_EQ(out.minz, 0);
  const int32_t fids[] = {5};
  EXPECT_EQ(
      DB_envelope_get_by_fids(c.get(), layer(), 1, fids, nullptr, &out.envelope, nullptr, nullptr),
      0);
  EXPECT_EQ(out.envelope.maxx, 0);
}

TEST_F(EnvelopesTest, GridIndexPath)
{
  // Cells of 100 plane units (100000 system units); level 2 of 1000.
  alter_layer("gsize2 = 1000, gsize3 = 5000");
  ASSERT_EQ(c.sql("INSERT INTO s12 VALUES (1, 3, 4)"), 0);
  ASSERT_EQ(c.sql("INSERT INTO s12 VALUES (1, 5, 7)"), 0);
  ASSERT_EQ(c.sql("INSERT INTO s12 VALUES (2, " + std::to_string(16777216 + 2) + ", 1)"), 0);
  // Level 3 holds cells of 5000 units.
  ASSERT_EQ(c.sql("INSERT INTO s12 VALUES (3, " + std::to_string(33554432 + 1) + ", 0)"), 0);
  Extent out;
  ASSERT_EQ(DB_layer_calculate_envelope(c.get(), layer(), nullptr, nullptr, 1, &out.envelope,
                                        &out.minz, &out.maxz),
            0)
      << c->error.err_msg1;
  EXPECT_EQ(out.envelope.minx, 300);
  EXPECT_EQ(out.envelope.miny, 0);
  EXPECT_EQ(out.envelope.maxx, 10000);
  EXPECT_EQ(out.envelope.maxy, 5000);
  EXPECT_EQ(out.minz, 0);

  // Without a second size only level 1 is asked; a cell beyond 2^53 system
  // units is lowered to it.
  alter_layer("gsize1 = 10000000000, gsize2 = 0");
  ASSERT_EQ(c.sql("INSERT INTO s12 VALUES (4, 1000, 1)"), 0);
  ASSERT_EQ(DB_layer_calculate_envelope(c.get(), layer(), nullptr, nullptr, 1, &out.envelope,
                                        &out.minz, &out.maxz),
            0)
      << c->error.err_msg1;
  EXPECT_EQ(out.envelope.maxx, 9007199254740992.0 / 1000);
  EXPECT_EQ(out.envelope.maxy, 8 * 10000000000.0);
}

// Index rows exactly on the edges of the levels: the first cell column of
// each level, the last of level 1, and cells whose far edge passes 2^53
// system units in x or in y. Cells of 100 plane units on level 1, 1000 on
// level 2 and 5000 on level 3 unless the case sets its own.
TEST_F(EnvelopesTest, GridCellsOnTheEdgesOfTheirLevels)
{
  const std::string level2 = std::to_string(16777216), level3 = std::to_string(33554432);
  struct Case {
    const char *what;
    std::string sizes;
    std::string row; // gx, gy
    VL_ENVELOPE expected;
  } cases[] = {
      {"level 1, first column",
       "gsize1 = 100, gsize2 = 1000, gsize3 = 5000",
       "0, 3",
       {0, 300, 100, 400}},
      {"level 1, last column",
       "gsize1 = 100, gsize2 = 1000, gsize3 = 5000",
       "16777215, 0",
       {1677721500, 0, 1677721600, 100}},
      {"level 2, first column",
       "gsize1 = 100, gsize2 = 1000, gsize3 = 5000",
       level2 + ", 2",
       {0, 2000, 1000, 3000}},
      {"level 3, first column",
       "gsize1 = 100, gsize2 = 1000, gsize3 = 5000",
       level3 + ", 0",
       {0, 0, 5000, 5000}},
      {"x beyond 2^53",
       "gsize1 = 10000000000, gsize2 = 0",
       "900, 1",
       {9e12, 1e10, 9007199254740992.0 / 1000, 2e10}},
      {"y beyond 2^53",
       "gsize1 = 10000000000, gsize2 = 0",
       "1, 900",
       {1e10, 9e12, 2e10, 9007199254740992.0 / 1000}},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    alter_layer(k.sizes);
    ASSERT_EQ(c.sql("DELETE FROM s12"), 0);
    ASSERT_EQ(c.sql("INSERT INTO s12 VALUES (1, " + k.row + ")"), 0);
    Extent out;
    ASSERT_EQ(DB_layer_calculate_envelope(c.get(), layer(), nullptr, nullptr, 1, &out.envelope,
                                          &out.minz, &out.maxz),
              0)
        << c->error.err_msg1;
    EXPECT_EQ(out.envelope.minx, k.expected.minx);
    EXPECT_EQ(out.envelope.miny, k.expected.miny);
    EXPECT_EQ(out.envelope.maxx, k.expected.maxx);
    EXPECT_EQ(out.envelope.maxy, k.expected.maxy);
  }
}

} // namespace
} // namespace vlmdb::test
