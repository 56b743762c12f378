// The in-place update of adds rows on hand-made versioned tables: PARCELS
// of registration 7 with its adds table A7, updated by a fetched row as the
// versioned update hands it over.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "core/trace/session_trace.h"
#include "gk_coordref.h"
#include "logfiles/tests/database/fixture.h"
#include "query/stream_auto_log.h"
#include "rows/inserts/tests/database/logged_ids.h"
#include "rows/inserts/tests/database/row_write_fixture.h"
#include "rows/state_updates/in_place/in_place_state.h"
#include "rows/updates/tests/database/update_fixture.h"
#include "testing/versioned_tables.h"
#include "vlm_dblog.h"
#include "vlm_raster_records.h"
#include "vlm_row.h"
#include "vlm_shape.h"
#include "xml/xml_doc_handle.h"

namespace vlmdb::test
{
namespace
{

class InPlaceUpdate : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    prepare_log_file_tests();
  }
  void SetUp() override
  {
    ASSERT_EQ(c.status, 0);
    make_versioned_tables(
        c.get(), "parcels", 7,
        "objectid INTEGER, name VARCHAR2(10), shape INTEGER, notes CLOB, raster INTEGER");
    // Row 1 lives in the base table, in state 1 and in state 2; row 2 in
    // state 2 only.
    c.sql("INSERT INTO parcels VALUES (1, 'base', 5, 'base', NULL)");
    c.sql("INSERT INTO a7 VALUES (1, 'one', 5, 'one', NULL, 1), (1, 'two', 5, 'two', NULL, 2), "
          "(2, 'two', NULL, 'two', NULL, 2)");
    ASSERT_EQ(DB_stream_init(&stream, c.get(), test_user(), "update", VL_STREAM_SPEC{}), 0);
    registration = versioned_registration(7, "PARCELS", 0x1 | 0x2 | 0x8);
    table_name = std::string(test_user()) + ".PARCELS";
    adds_name = std::string(test_user()) + ".A7";
    row.registration = &registration;
    row.table_name = table_name.c_str();
    row.adds_table_name = adds_name.c_str();
    row.spatial_index = -1;
    row.row_id_position = 0;
    row.spatial_position = -1;
    row.fetched_indicators = fetched_indicators;
    row.fetched_values = fetched_values;
  }
  void TearDown() override
  {
    c->session_trace = nullptr;
    db_state_update_in_place_free(kept);
    DB_stream_free(stream);
    std::free(stream);
    db_transaction_rollback(c.get());
  }
  // Updates the columns of fetched row `id` of state `state` with the
  // values (indicators: all present when not given).
  int32_t update(const std::vector<VL_COLUMN_DEF> &defs, std::vector<void *> values, int32_t id,
                 int32_t state, std::vector<int16_t> indicators = {})
  {
    columns = defs;
    caller_values = std::move(values);
    caller_indicators = indicators.empty()
                            ? std::vector<int16_t>(caller_values.size(), VL_IND_VALUE)
                            : std::move(indicators);
    fetched_id = id;
    row.update_columns = columns.data();
    row.update_column_count = static_cast<int16_t>(columns.size());
    row.values = caller_values.data();
    row.indicators = caller_indicators.data();
    row.row_id = id;
    row.state_id = state;
    return db_state_update_in_place(stream, &kept, &row, &result);
  }
  std::string adds(const char *column)
  {
    const std::string order = "objectid || ':' || vlm_state_id";
    return scalar(c.get(), "SELECT string_agg(" + order + " || '=' || coalesce(" + column +
                               " || '', '-'), ' ' ORDER BY " + order + ") FROM a7");
  }

  LogConnection c;
  DB_STREAM *stream = nullptr;
  VL_REGINFO registration{};
  std::string table_name, adds_name;
  std::vector<VL_COLUMN_DEF> columns;
  std::vector<void *> caller_values;
  std::vector<int16_t> caller_indicators;
  int32_t fetched_id = 0;
  int16_t fetched_indicators[2] = {VL_IND_VALUE, VL_IND_VALUE};
  void *fetched_values[2] = {&fetched_id, nullptr};
  StateUpdateInPlaceRow row{};
  StateUpdateInPlaceResult result{};
  StateUpdateInPlace *kept = nullptr;
};

TEST_F(InPlaceUpdate, OnlyTheAddsRowOfTheStateChanges)
{
  char name[] = "changed";
  ASSERT_EQ(update({column("NAME", VL_STRING_TYPE, 10)}, {name}, 1, 2), 0)
      << stream->error.err_msg1;
  EXPECT_EQ(adds("name"), "1:1=one 1:2=changed 2:2=two");
  EXPECT_EQ(scalar(c.get(), "SELECT name FROM parcels"), "base");
  EXPECT_EQ(result.logged_feature_id, 0);
  EXPECT_EQ(result.feature_updated, 0);
}

TEST_F(InPlaceUpdate, RowModeNamesTheRowByItsFetchedId)
{
  // The caller's last value is the row-id column; the UPDATE takes the
  // fetched row id.
  char name[] = "again";
  int32_t caller_id = 1;
  row.row_mode = 1;
  row.expected_row_id = 1;
  ASSERT_EQ(update({column("NAME", VL_STRING_TYPE, 10), column("OBJECTID", VL_INT32_TYPE, 4)},
                   {name, &caller_id}, 1, 1),
            0)
      << stream->error.err_msg1;
  EXPECT_EQ(adds("name"), "1:1=again 1:2=two 2:2=two");
}

TEST_F(InPlaceUpdate, LaterRowsReuseThePreparedStatement)
{
  char first[] = "first", second[] = "second", null_name[] = "";
  const std::vector<VL_COLUMN_DEF> defs = {column("NAME", VL_STRING_TYPE, 10)};
  ASSERT_EQ(update(defs, {first}, 1, 2), 0) << stream->error.err_msg1;
  SessionTrace trace;
  trace.level = 1;
  c->session_trace = &trace;
  ASSERT_EQ(update(defs, {second}, 2, 2), 0) << stream->error.err_msg1;
  ASSERT_EQ(update(defs, {null_name}, 1, 2, {VL_IND_NULL}), 0) << stream->error.err_msg1;
  c->session_trace = nullptr;
  EXPECT_EQ(trace.parse, 0);
  EXPECT_EQ(trace.updates, 2);
  EXPECT_EQ(adds("name"), "1:1=one 1:2=- 2:2=second");
}

TEST_F(InPlaceUpdate, AClobIsWrittenIntoTheAddsRowOfTheStateOnly)
{
  LobValue notes("new notes", true);
  ASSERT_EQ(update({column("NOTES", VL_CLOB_TYPE)}, {&notes.info}, 1, 2), 0)
      << stream->error.err_msg1;
  EXPECT_EQ(adds("notes"), "1:1=one 1:2=new notes 2:2=two");
  EXPECT_EQ(scalar(c.get(), "SELECT notes FROM parcels"), "base");
}

// A failed execution releases the UPDATE; the next row prepares it again
// with the LOB values still chosen by the row id.
TEST_F(InPlaceUpdate, AnUpdatePreparedAgainWritesTheLobIntoItsOwnRow)
{
  ASSERT_EQ(c.sql("ALTER TABLE a7 ADD CONSTRAINT a7_name CHECK (name <> 'refused')"), 0);
  char refused[] = "refused", accepted[] = "accepted";
  LobValue notes("fresh", true);
  const std::vector<VL_COLUMN_DEF> defs = {column("NAME", VL_STRING_TYPE, 10),
                                           column("NOTES", VL_CLOB_TYPE)};
  ASSERT_EQ(update(defs, {accepted, &notes.info}, 2, 2), 0) << stream->error.err_msg1;
  EXPECT_EQ(update(defs, {refused, &notes.info}, 1, 2), -51);
  ASSERT_EQ(update(defs, {accepted, &notes.info}, 2, 2), 0) << stream->error.err_msg1;
  EXPECT_EQ(adds("notes"), "1:1=one 1:2=two 2:2=fresh");
}

TEST_F(InPlaceUpdate, ARowThatIsGoneIsNotUpdated)
{
  char name[] = "none";
  const std::vector<VL_COLUMN_DEF> defs = {column("NAME", VL_STRING_TYPE, 10)};
  EXPECT_EQ(update(defs, {name}, 9, 2), -1005);
  // Row 2 has no version in state 1.
  EXPECT_EQ(update(defs, {name}, 2, 1), -1005);
  EXPECT_EQ(adds("name"), "1:1=one 1:2=two 2:2=two");
}

TEST_F(InPlaceUpdate, AMissingAddsTableIsReported)
{
  c.sql("DROP TABLE a7");
  char name[] = "none";
  EXPECT_EQ(update({column("NAME", VL_STRING_TYPE, 10)}, {name}, 1, 2), -37);
  EXPECT_EQ(kept->adds_update, nullptr);
}

TEST_F(InPlaceUpdate, ATableLogReceivesTheRowId)
{
  VL_LOGINFO loginfo{};
  VL_LOG log = 0;
  ASSERT_NO_FATAL_FAILURE(open_table_log(c, "UPDATED", "PARCELS", &loginfo, &log));
  ASSERT_EQ(DB_stream_set_auto_log(stream, log), 0) << stream->error.err_msg1;
  char name[] = "logged";
  const std::vector<VL_COLUMN_DEF> defs = {column("NAME", VL_STRING_TYPE, 10)};
  ASSERT_EQ(update(defs, {name}, 2, 2), 0) << stream->error.err_msg1;
  EXPECT_EQ(update(defs, {name}, 9, 2), -1005);
  stream->auto_log.on = 0;
  EXPECT_EQ(read_logged_ids(c.get(), log, &loginfo), std::vector<int32_t>{2});
}

TEST_F(InPlaceUpdate, TheRasterColumnTakesTheRasterIdAndLeavesTheCallersRecord)
{
  VL_RASTERATTR raster{};
  std::memcpy(raster.tag, "AtR", 4);
  raster.raster_id = 44;
  row.raster_updated = 1;
  ASSERT_EQ(update({column("RASTER", VL_RASTER_TYPE)}, {&raster}, 1, 2), 0)
      << stream->error.err_msg1;
  EXPECT_EQ(adds("raster"), "1:1=- 1:2=44 2:2=-");
  EXPECT_STREQ(raster.tag, "AtR");
}

// An XML column the update does not name keeps its documents: the row is
// updated and the stream keeps its XML columns.
TEST_F(InPlaceUpdate, XmlColumnsGoToTheirDocumentServices)
{
  auto handle = new XmlDocHandle;
  handle->columns.push_back(XmlDocColumn{"NOTES", 3, -1});
  stream->xml_handle = handle;
  char name[] = "changed";
  EXPECT_EQ(update({column("NAME", VL_STRING_TYPE, 10)}, {name}, 1, 2), 0);
  EXPECT_EQ(stream->xml_handle, handle);
  EXPECT_EQ(adds("name"), "1:1=one 1:2=changed 2:2=two");
}

// Layer 3 keeps its shapes in the feature table F3 with grid index rows in
// S3; the adds rows' SHAPE holds feature ids. Row 1's feature 5 is shared
// by the base row and two adds rows, row 3's feature 6 is its own.
class InPlaceShapeUpdate : public InPlaceUpdate
{
protected:
  void SetUp() override
  {
    InPlaceUpdate::SetUp();
    for (const char *table : {"f3", "s3"})
      c.sql(std::string("DROP TABLE ") + table);
    ASSERT_EQ(c.sql("CREATE TABLE f3 (fid INTEGER, numofpts INTEGER, entity SMALLINT, eminx "
                    "FLOAT(64), eminy FLOAT(64), emaxx FLOAT(64), emaxy FLOAT(64), eminz "
                    "FLOAT(64), emaxz FLOAT(64), min_measure FLOAT(64), max_measure FLOAT(64), "
                    "area FLOAT(64), len FLOAT(64), points LONG RAW)"),
              0);
    ASSERT_EQ(c.sql("CREATE TABLE s3 (sp_fid INTEGER)"), 0);
    c.sql("INSERT INTO f3 (fid) VALUES (5), (6)");
    c.sql("INSERT INTO s3 VALUES (5), (6)");
    c.sql("INSERT INTO a7 VALUES (3, 'three', 6, NULL, NULL, 2)");
    layer.layer_id = 3;
    layer.eflags = DB_LAYER_STORAGE_BINARY | DB_LAYER_LOAD_ONLY;
    ASSERT_EQ(GkCoordRefCreate(&layer.coordref), GK_SUCCESS);
    c->init.layer_get_fid_range = [](void *, int32_t, int32_t count) {
      static int32_t next = 100;
      next += count;
      return next - count + 1;
    };
    std::snprintf(layer.owner, sizeof layer.owner, "%s", test_user());
    std::snprintf(layer.table, sizeof layer.table, "PARCELS");
    std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "SHAPE");
    row.layer = &layer;
    row.shape_updated = 1;
    row.spatial_index = 0;
    row.spatial_position = 1;
    fetched_values[1] = &fetched_feature;
  }
  void TearDown() override
  {
    InPlaceUpdate::TearDown();
    GkCoordRefFree(layer.coordref);
  }
  // Gives fetched row `id` of state 2, whose feature is `feature` (0:
  // NULL), the shape (null: NULL).
  int32_t set_shape(int32_t id, int32_t feature, VL_SHAPE *shape)
  {
    fetched_feature = feature;
    fetched_indicators[1] = feature > 0 ? VL_IND_VALUE : VL_IND_NULL;
    return update({column("SHAPE", VL_SHAPE_TYPE)}, {shape}, id, 2,
                  {static_cast<int16_t>(shape ? VL_IND_VALUE : VL_IND_NULL)});
  }
  std::string features()
  {
    return scalar(c.get(), "SELECT string_agg(fid || '', ' ' ORDER BY fid) FROM f3") + "|" +
           scalar(c.get(), "SELECT string_agg(sp_fid || '', ' ' ORDER BY sp_fid) FROM s3");
  }

  VL_LAYERINFO layer{};
  int32_t fetched_feature = 0;
  VL_SHAPE shape{};
};

TEST_F(InPlaceShapeUpdate, ANullShapeDeletesOnlyAFeatureNoOtherRowReferences)
{
  ASSERT_EQ(set_shape(1, 5, nullptr), 0) << stream->error.err_msg1;
  EXPECT_EQ(features(), "5 6|5 6");
  ASSERT_EQ(set_shape(3, 6, nullptr), 0) << stream->error.err_msg1;
  EXPECT_EQ(features(), "5|5");
  EXPECT_EQ(adds("shape"), "1:1=5 1:2=- 2:2=- 3:2=-");
  EXPECT_EQ(scalar(c.get(), "SELECT shape FROM parcels"), "5");
  EXPECT_EQ(result.logged_feature_id, 0);
}

// A new shape goes to a new feature when the row had none or shares its
// feature with other versions (the adds row then holds the new id); the
// row's own feature is updated in place and keeps its id.
TEST_F(InPlaceShapeUpdate, ANewShapeGoesToANewFeatureUnlessTheOldOneIsTheRowsOwn)
{
  struct Case {
    int32_t row_id, feature, logged, updated;
  };
  for (const Case &k : {Case{2, 0, 101, 0}, Case{1, 5, 102, 0}, Case{3, 6, 6, 1}}) {
    result = StateUpdateInPlaceResult{};
    EXPECT_EQ(set_shape(k.row_id, k.feature, &shape), 0) << k.row_id;
    EXPECT_EQ(result.logged_feature_id, k.logged) << k.row_id;
    EXPECT_EQ(result.feature_updated, k.updated) << k.row_id;
  }
  EXPECT_EQ(features(), "5 6 101 102|5 6");
  EXPECT_EQ(scalar(c.get(), "SELECT numofpts FROM f3 WHERE fid = 6"), "0");
  EXPECT_EQ(adds("shape"), "1:1=5 1:2=102 2:2=101 3:2=6");
  EXPECT_EQ(db_state_update_in_place_flush_spatial_index(kept), 0);
}

// An SDO_GEOMETRY column has no feature ids: a where-clause update gives
// the layer log the fetched row id, and the caller's extent becomes the new
// shape's envelope. (The stream has no geometry bind rows, which the
// update's preparation makes: the geometry's indicator answers -66 after
// these are set.)
TEST_F(InPlaceShapeUpdate, AnSdoColumnLogsTheFetchedRowId)
{
  layer.eflags = DB_LAYER_STORAGE_SDO;
  ASSERT_EQ(GkCoordRefSetXY(layer.coordref, 100.0, 200.0, 10.0), GK_SUCCESS);
  stream->layer = &layer;
  shape.geometry.envelope = {10, 20, 30, 40};
  EXPECT_EQ(set_shape(2, 0, &shape), -66);
  EXPECT_EQ(result.logged_feature_id, 2);
  EXPECT_DOUBLE_EQ(stream->extent.xmin, 101.0);
  EXPECT_DOUBLE_EQ(stream->extent.ymin, 202.0);
  EXPECT_DOUBLE_EQ(stream->extent.xmax, 103.0);
  EXPECT_DOUBLE_EQ(stream->extent.ymax, 204.0);
  stream->layer = nullptr;
}

} // namespace
} // namespace vlmdb::test
