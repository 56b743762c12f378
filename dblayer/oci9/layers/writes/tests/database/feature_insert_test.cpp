// Single features written into a layer's feature table in every storage
// kind, read back with plain SQL, with their grid index rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/db_sda.h"
#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "dbtune/tests/database/dbtune_fixture.h"
#include "gk_coordref.h"
#include "gk_generate.h"
#include "gk_shape.h"
#include "layers/feature_writes.h"
#include "layers/grid/grid_cells.h"
#include "layers/grid/spatial_index_writes.h"
#include "layers/storage/layer_tables.h"
#include "layers/writes/feature_locators.h"
#include "layers/writes/tests/database/feature_fixture.h"
#include "testing/layers_fixture.h"
#include "vlm_compressed_feature.h"
#include "vlm_dbinserts.h"
#include "vlm_dblayers.h"
#include "vlm_dbregistry.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace
{

class FeatureInsert : public FeatureTableTest
{
};

// Each kind stores the row's columns alike and its shape in its own form:
// the compressed bytes (LONG RAW or BLOB) or the well-known binary that
// PostGIS writes for the same line. Both insert families give the same row.
TEST_F(FeatureInsert, EveryKindStoresTheRowAndItsGridCells)
{
  const std::string wkb = superuser("SELECT encode(postgis.ST_AsBinary(postgis.ST_GeomFromText("
                                    "'LINESTRING(10 20, 150 20, 150 260)')), 'hex')");
  ASSERT_EQ(wkb.rfind("error", 0), std::string::npos) << wkb;
  struct Case {
    int32_t kind;
    bool row_insert;
  } cases[] = {{DB_LAYER_STORAGE_BINARY, false}, {DB_LAYER_STORAGE_BLOB, false},
               {DB_LAYER_STORAGE_WKB, false},    {DB_LAYER_STORAGE_BINARY, true},
               {DB_LAYER_STORAGE_BLOB, true},    {DB_LAYER_STORAGE_WKB, true}};
  for (const Case &k : cases) {
    SCOPED_TRACE(std::to_string(k.kind) + (k.row_insert ? " row" : ""));
    TearDown();
    stream = nullptr;
    SetUp();
    open_layer(k.kind | kLine);
    Shape shape(stream->layer->coordref);
    shape.line({{10, 20}, {150, 20}, {150, 260}}, stream->layer->eflags);
    int32_t fid = 0;
    ASSERT_EQ(k.row_insert ? insert_row_feature(shape, &fid) : insert(shape, &fid), 0)
        << stream->error.err_msg1;
    EXPECT_EQ(fid, 101);
    EXPECT_EQ(shape.record.geometry.reserved[1], 101u);
    EXPECT_EQ(text("SELECT fid || ' ' || numofpts || ' ' || entity || ' ' || eminx || ' ' || "
                   "eminy || ' ' || emaxx || ' ' || emaxy || ' ' || eminz || ' ' || emaxz FROM F7"),
              "101 3 " + std::to_string(shape.record.geometry.kind) + " 10 20 150 260 0 0");
    EXPECT_EQ(text("SELECT COUNT(*) FROM F7 WHERE min_measure IS NULL AND max_measure IS NULL"),
              "1");
    EXPECT_EQ(text("SELECT encode(points, 'hex') FROM F7"),
              k.kind == DB_LAYER_STORAGE_WKB ? wkb : shape.hex());
    EXPECT_TRUE(same_rows(grid_rows(), expected_grid_rows(101, shape.record)));
    EXPECT_EQ(stream->extent.xmin, 10);
    EXPECT_EQ(stream->extent.ymax, 260);
  }
}

// The caller's record keeps its cached area and length; the row holds them
// in plane units.
TEST_F(FeatureInsert, AreaAndLengthAreConvertedIntoTheRowOnly)
{
  open_layer(DB_LAYER_STORAGE_BINARY | kLine);
  Shape shape(stream->layer->coordref);
  shape.line({{0, 0}, {3, 4}}, stream->layer->eflags);
  const double length = shape.record.geometry.length;
  int32_t fid = 0;
  ASSERT_EQ(insert(shape, &fid), 0) << stream->error.err_msg1;
  EXPECT_EQ(shape.record.geometry.length, length);
  EXPECT_EQ(text("SELECT len FROM F7"), "5");
}

// An empty shape gets a row and an id but no grid cells; a load-only
// layer and one without a spatial index prepare no grid statement at all.
TEST_F(FeatureInsert, EmptyShapesAndLayersWithoutGridRows)
{
  struct Case {
    int32_t flags;
    bool empty;
  } cases[] = {{0, true}, {DB_LAYER_LOAD_ONLY, false}, {DB_LAYER_NO_SPATIAL_INDEX, false}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.flags);
    TearDown();
    stream = nullptr;
    SetUp();
    open_layer(DB_LAYER_STORAGE_BLOB | kLine | k.flags);
    Shape shape(stream->layer->coordref);
    if (!k.empty)
      shape.line({{10, 20}, {150, 20}}, stream->layer->eflags);
    else
      ASSERT_EQ(VLS_feature_compress(&shape.record, stream->layer->eflags), 0);
    int32_t fid = 0;
    ASSERT_EQ(insert(shape, &fid), 0) << stream->error.err_msg1;
    EXPECT_EQ(fid, 101);
    EXPECT_EQ(text("SELECT numofpts FROM F7"), k.empty ? "0" : "2");
    EXPECT_TRUE(grid_rows().empty());
    EXPECT_EQ(stream->spatial_index_write.stmt == nullptr, k.flags != 0);
  }
}

// CAD data cannot be stored as well-known binary: refused before any
// statement runs.
TEST_F(FeatureInsert, CadDataOnAWkbLayerIsRefused)
{
  open_layer(DB_LAYER_STORAGE_WKB | DB_LAYER_CAD | kLine);
  Shape shape(stream->layer->coordref);
  shape.line({{10, 20}, {150, 20}}, stream->layer->eflags);
  shape.record.compressed[5] |= VLS_COMP_CAD;
  int32_t fid = 0;
  EXPECT_EQ(insert(shape, &fid), -400);
  EXPECT_EQ(text("SELECT COUNT(*) FROM F7"), "0");
}

// A shape whose bytes cannot be written through its locator leaves no row
// behind with an empty BLOB.
TEST_F(FeatureInsert, AFailedShapeWriteRemovesItsRow)
{
  open_layer(DB_LAYER_STORAGE_BLOB | kLine);
  ASSERT_EQ(c.sql("CREATE TRIGGER f7_no_points BEFORE UPDATE ON f7 FOR EACH ROW BEGIN "
                  "RAISE_APPLICATION_ERROR(-20001, 'no points'); END;"),
            0)
      << c->error.err_msg1;
  Shape shape(stream->layer->coordref);
  shape.line({{10, 20}, {150, 20}}, stream->layer->eflags);
  int32_t fid = 0;
  EXPECT_EQ(insert(shape, &fid), -51);
  EXPECT_EQ(stream->error.ext_error, 20001) << stream->error.err_msg1;
  EXPECT_EQ(text("SELECT COUNT(*) FROM F7"), "0");
}

// A business row of a layer table written through the stream's insert:
// its shape becomes a feature and the row holds the feature's id.
TEST_F(FeatureInsert, AStreamInsertOfALayerTableWritesTheFeature)
{
  open_layer(DB_LAYER_STORAGE_BLOB | kLine);
  register_layer_table(3, test_user(), "ROADS");
  VL_REGINFO registration{};
  ASSERT_EQ(DBS_registration_get_by_name(c.get(), "ROADS", &registration), 0) << c->error.err_msg1;
  const char *names[] = {"ID", "SHAPE"};
  ASSERT_EQ(DB_stream_init_insert_table(stream, "ROADS", &registration, 0, 2, names, nullptr), 0)
      << stream->error.err_msg1;
  VL_COLUMN_DEF columns[2] = {};
  std::snprintf(columns[0].column_name, sizeof columns[0].column_name, "ID");
  columns[0].vlm_type = VL_INT32_TYPE;
  columns[0].size = 4;
  columns[0].row_id_type = 3;
  std::snprintf(columns[1].column_name, sizeof columns[1].column_name, "SHAPE");
  columns[1].vlm_type = VL_SHAPE_TYPE;
  columns[1].row_id_type = 3;
  ASSERT_EQ(DB_stream_init_array_insert(stream, 2, columns, 0), 0) << stream->error.err_msg1;
  Shape shape(stream->layer->coordref);
  shape.line({{10, 20}, {150, 20}}, stream->layer->eflags);
  int32_t id = 1;
  const int16_t indicators[2] = {VL_IND_VALUE, VL_IND_VALUE};
  void *values[2] = {&id, &shape.record};
  ASSERT_EQ(DB_stream_execute_insert_table(stream, indicators, values, 0, 0), 0)
      << stream->error.err_msg1;
  EXPECT_EQ(text("SELECT shape FROM roads WHERE id = 1"), "101");
  EXPECT_EQ(text("SELECT encode(points, 'hex') FROM F7 WHERE fid = 101"), shape.hex());
  EXPECT_FALSE(grid_rows().empty());
}

// Locators of rows whose ids the caller holds (an update by row ids): the
// select has 100 placeholders, those past the rows are null, and the
// locators come in fid order whatever the order of the ids.
TEST_F(FeatureInsert, LocatorsOfHeldRowIdsComeInFidOrder)
{
  open_layer(DB_LAYER_STORAGE_BLOB | kLine);
  Shape shape(stream->layer->coordref);
  shape.line({{10, 20}, {150, 20}}, stream->layer->eflags);
  ASSERT_EQ(db_init_insert_feature(stream), 0);
  ASSERT_EQ(db_bind_insert_update_feature(stream, 0, &shape.record, 1), 0);
  for (int32_t i = 0; i < 37; ++i) {
    int32_t fid = 0;
    ASSERT_EQ(db_execute_insert_feature(stream, &fid), 0) << stream->error.err_msg1;
  }
  std::string ids;
  for (int32_t fid = 137; fid > 100; --fid) // newest first
    ids += text("SELECT ROWID FROM F7 WHERE fid = " + std::to_string(fid));
  ASSERT_EQ(ids.size(), 37u * 18u) << ids;
  DB_FEATURE_LOCATORS &locators = stream->feature_write.locators;
  locators.row_id_list = ids.c_str();
  locators.row_id_count = 37;
  ASSERT_EQ(db_feature_locators_reserve(stream, DB_LOCATOR_LIST_ROWS), 0);
  ASSERT_EQ(db_LOB_get_feat_descriptors(stream, &stream->feature, 37), 0) << stream->error.err_msg1;
  EXPECT_EQ(locators.prepared_count, 100);
  for (int32_t i = 0; i < 37; ++i)
    EXPECT_EQ(locators.fids[i], 101 + i);
  EXPECT_EQ(locators.row_id_indicators[36], 0);
  EXPECT_EQ(locators.row_id_indicators[37], -1);
  EXPECT_EQ(locators.row_id_indicators[99], -1);
}

// A shorter shape replaces a longer one completely, whether the row is
// named by its id or by its row id, and the grid rows follow the new shape.
TEST_F(FeatureInsert, UpdatesStoreExactlyTheNewShape)
{
  open_layer(DB_LAYER_STORAGE_BLOB | kLine);
  Shape long_line(stream->layer->coordref);
  long_line.line({{10, 20}, {150, 20}, {150, 260}, {900, 260}, {900, 900}}, stream->layer->eflags);
  for (int32_t i = 0; i < 3; ++i) {
    int32_t fid = 0;
    ASSERT_EQ(insert(long_line, &fid), 0) << stream->error.err_msg1;
  }
  Shape short_line(stream->layer->coordref);
  short_line.line({{300, 300}, {310, 300}}, stream->layer->eflags);
  int32_t one = 101;
  ASSERT_EQ(db_init_update_one_feature(stream, &short_line.record, &one), 0)
      << stream->error.err_msg1;
  ASSERT_EQ(db_execute_update_features(stream, 1, &one), 0) << stream->error.err_msg1;
  const std::string ids =
      text("SELECT ROWID FROM F7 WHERE fid = 102") + text("SELECT ROWID FROM F7 WHERE fid = 103");
  const int32_t fids[2] = {102, 103};
  ASSERT_EQ(db_init_update_features(stream, 1, &short_line.record, 2, ids.c_str(), fids), 0)
      << stream->error.err_msg1;
  ASSERT_EQ(db_execute_update_features(stream, 2, fids), 0) << stream->error.err_msg1;
  ASSERT_EQ(db_execute_insert_spix(stream), 0);
  for (int32_t fid = 101; fid <= 103; ++fid) {
    EXPECT_EQ(text("SELECT encode(points, 'hex') FROM F7 WHERE fid = " + std::to_string(fid)),
              short_line.hex())
        << fid;
  }
  std::vector<DB_SPIX_ROW> expected;
  for (int32_t fid = 101; fid <= 103; ++fid) {
    const std::vector<DB_SPIX_ROW> rows = expected_grid_rows(fid, short_line.record);
    expected.insert(expected.end(), rows.begin(), rows.end());
  }
  EXPECT_TRUE(same_rows(grid_rows(), expected));
}

// A stream that has written no feature prepares the grid rows' insert
// itself, whether it names the rows by id or by row id.
TEST_F(FeatureInsert, AStreamThatOnlyUpdatesWritesTheGridRows)
{
  open_layer(DB_LAYER_STORAGE_BINARY | kLine);
  Shape long_line(stream->layer->coordref);
  long_line.line({{10, 20}, {150, 20}, {150, 260}}, stream->layer->eflags);
  int32_t fids[2] = {};
  for (int32_t &fid : fids)
    ASSERT_EQ(insert(long_line, &fid), 0) << stream->error.err_msg1;
  Shape short_line(stream->layer->coordref);
  short_line.line({{300, 300}, {310, 300}}, stream->layer->eflags);
  const std::string row_ids = text("SELECT ROWID FROM F7 WHERE fid = " + std::to_string(fids[1]));
  struct Case {
    const char *what;
    std::function<int32_t(DB_STREAM *)> init;
    int32_t fid;
  } cases[] = {
      {"by id",
       [&](DB_STREAM *s) { return db_init_update_one_feature(s, &short_line.record, &fids[0]); },
       fids[0]},
      {"by row id",
       [&](DB_STREAM *s) {
         return db_init_update_features(s, 1, &short_line.record, 1, row_ids.c_str(), &fids[1]);
       },
       fids[1]},
  };
  for (const Case &each : cases) {
    DB_STREAM *updater = nullptr;
    ASSERT_EQ(DB_stream_init(&updater, c.get(), test_user(), "u", VL_STREAM_SPEC{}), 0);
    ASSERT_EQ(DB_layer_get_info(c.get(), updater, kLayer, &updater->layer), 0);
    EXPECT_EQ(each.init(updater), 0) << each.what << " " << updater->error.err_msg1;
    EXPECT_EQ(db_execute_update_features(updater, 1, &each.fid), 0) << each.what;
    EXPECT_EQ(db_execute_insert_spix(updater), 0) << each.what;
    db_stream_destroy(updater);
  }
  std::vector<DB_SPIX_ROW> expected;
  for (const int32_t fid : fids) {
    const std::vector<DB_SPIX_ROW> rows = expected_grid_rows(fid, short_line.record);
    expected.insert(expected.end(), rows.begin(), rows.end());
  }
  EXPECT_TRUE(same_rows(grid_rows(), expected));
}

// Layers without a feature table have no update text; batches are bounded.
TEST_F(FeatureInsert, UpdatesRefuseWhatTheyCannotWrite)
{
  open_layer(DB_LAYER_STORAGE_BLOB | kLine);
  Shape shape(stream->layer->coordref);
  const int32_t fids[1] = {101};
  EXPECT_EQ(db_init_update_features(stream, 1, &shape.record, 101, "", fids), -66);
  stream->layer->eflags = DB_LAYER_STORAGE_SDO | kLine;
  EXPECT_EQ(db_init_update_one_feature(stream, &shape.record, fids), -66);
  stream->layer->eflags = DB_LAYER_STORAGE_BLOB | kLine;
}

} // namespace
} // namespace vlmdb::test
