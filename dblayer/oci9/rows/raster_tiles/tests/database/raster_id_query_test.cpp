// The raster id of the row a stream loads or updates, on a plain table and
// on a versioned one read in a state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/state_filter.h"
#include "rows/raster_tiles/tests/database/tile_stream_fixture.h"
#include "rows/state_updates/state_update.h"
#include "testing/versioned_tables.h"
#include "vlm_dbtiles.h"

namespace vlmdb::test
{
namespace
{

class RasterIdQuery : public TileStream
{
protected:
  void SetUp() override
  {
    TileStream::SetUp();
    sql("DROP TABLE parcels");
    ASSERT_EQ(sql("CREATE TABLE parcels (objectid INTEGER, image INTEGER, area INTEGER)"), 0);
    ASSERT_EQ(sql("INSERT INTO parcels VALUES (1, 10, 3)"), 0);
    ASSERT_EQ(sql("INSERT INTO parcels VALUES (2, 20, 7)"), 0);
    ASSERT_EQ(sql("INSERT INTO parcels VALUES (3, 30, 9)"), 0);
    row.num_columns = 2;
    row.columns = columns;
    row.values = values;
    columns[1].vlm_type = VL_INT32_TYPE;
    values[1] = &last;
  }
  // A fresh operation of the stream over PARCELS.IMAGE with the condition.
  void update(const char *where)
  {
    DB_stream_close(stream, 0, 0);
    std::snprintf(stream->raster_owner, sizeof stream->raster_owner, "%s", test_user());
    std::snprintf(stream->raster_table, sizeof stream->raster_table, "PARCELS");
    std::snprintf(stream->raster_column, sizeof stream->raster_column, "IMAGE");
    stream->update_where = where ? strdup(where) : nullptr;
  }
  int32_t query(const char *column = nullptr, int32_t by_row_id = 0)
  {
    id = -1;
    return DB_stream_query_raster_id(stream, nullptr, nullptr, column, &row, by_row_id, &id);
  }

  VL_COLUMN_DEF columns[2]{};
  void *values[2]{};
  int32_t last = 0;
  Row_Pointers row{};
  int32_t id = 0;
};

TEST_F(RasterIdQuery, TheSelectedRowsRasterId)
{
  const struct {
    const char *where;
    int32_t status;
    int32_t id;
  } cases[] = {{"AREA > 8", 0, 30}, {"AREA > 100", -235, 0}, {nullptr, -83, 10}};
  for (const auto &c : cases) {
    update(c.where);
    EXPECT_EQ(query(), c.status) << (c.where ? c.where : "none");
    EXPECT_EQ(id, c.id) << (c.where ? c.where : "none");
  }
  EXPECT_NE(log.text().find("DB_stream_query_raster_id: selection not unique."), std::string::npos);
}

TEST_F(RasterIdQuery, ANamedColumnTakesTheFirstRowOrAnswersWithoutAQuery)
{
  update("AREA > 5");
  EXPECT_EQ(query("OTHER"), 0);
  EXPECT_TRUE(id == 20 || id == 30) << id;

  stream->tiles.current_raster_id = 77;
  EXPECT_EQ(query("image"), 0);
  EXPECT_EQ(id, 77);
  last = 55;
  EXPECT_EQ(query("IMAGE", 1), 0);
  EXPECT_EQ(id, 55);
}

TEST_F(RasterIdQuery, TheRowIdOfTheCallersRowIsBound)
{
  update("OBJECTID = :a2");
  for (int32_t objectid : {2, 1}) {
    last = objectid;
    EXPECT_EQ(query(nullptr, 1), 0) << log.text();
    EXPECT_EQ(id, objectid * 10);
  }
}

} // namespace
} // namespace vlmdb::test

namespace vlmdb::test
{
namespace
{

// PARCELS as registration 7 with its adds table A7 and deletes table D7:
// row 2's raster changed in state 1, row 3 deleted in state 2, on the
// lineage 0 -> 1 -> 2.
class VersionedRasterIdQuery : public RasterIdQuery
{
protected:
  static void SetUpTestSuite()
  {
    make_state_tree();
  }
  void SetUp() override
  {
    RasterIdQuery::SetUp();
    sql("DROP TABLE a7");
    sql("DROP TABLE d7");
    ASSERT_EQ(sql("CREATE TABLE a7 (objectid INTEGER, image INTEGER, area INTEGER, vlm_state_id "
                  "INTEGER)"),
              0);
    ASSERT_EQ(sql("CREATE TABLE d7 (vlm_state_id INTEGER, vlm_deletes_row_id INTEGER, "
                  "deleted_at INTEGER)"),
              0);
    ASSERT_EQ(sql("INSERT INTO a7 VALUES (2, 21, 7, 1)"), 0);
    ASSERT_EQ(sql("INSERT INTO d7 VALUES (0, 2, 1)"), 0);
    ASSERT_EQ(sql("INSERT INTO d7 VALUES (0, 3, 2)"), 0);
    registration = versioned_registration(7, "PARCELS");
    filter.kind = STATE_FILTER_NORMAL;
    filter.spatial_table_pos = -1;
  }
  int32_t query_in(int32_t state, int32_t lineage)
  {
    filter.state_id = state;
    filter.lineage_name = lineage;
    id = -1;
    return DB_stream_query_raster_id(stream, &registration, &filter, nullptr, &row, 0, &id);
  }

  VL_REGINFO registration{};
  StateFilter filter{};
};

TEST_F(VersionedRasterIdQuery, TheRowAsTheStateSeesIt)
{
  const struct {
    const char *where;
    int32_t state, lineage, status, id;
  } cases[] = {{"OBJECTID = 2", 2, 1, 0, 21},
               {"OBJECTID = 2", 0, 0, 0, 20},
               {"where OBJECTID = 3", 2, 1, -235, 0},
               {"OBJECTID IN (1, 3)", 1, 1, -83, 10},
               {"OBJECTID IN (1, 3)", 2, 1, 0, 10}};
  for (const auto &c : cases) {
    update(c.where);
    EXPECT_EQ(query_in(c.state, c.lineage), c.status) << c.where << " " << log.text();
    if (c.status != -235) {
      EXPECT_EQ(id, c.id) << c.where << " in " << c.state;
    }
  }
}

TEST_F(VersionedRasterIdQuery, AnOrderedUpdateFetchesTheNextRowEachCall)
{
  update("OBJECTID IN (1, 2)");
  stream->state_update = new DB_STATE_UPDATE;
  stream->state_update->ordered = 1;
  stream->state_update->row_mode = 1;
  EXPECT_EQ(query_in(2, 1), 0);
  EXPECT_EQ(id, 10);
  EXPECT_EQ(query_in(2, 1), 0);
  EXPECT_EQ(id, 21);
  EXPECT_EQ(query_in(2, 1), -235);
}

} // namespace
} // namespace vlmdb::test
