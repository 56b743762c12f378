// Shapes read back from a layer's feature table through the fetch arrays:
// the feature query's text, the array sizes, every kind round-tripped
// (values that fit their slice, that are re-read by ROWID, that take
// several LOB pieces), NULL values and stored headers that lie.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "layers/writes/tests/database/feature_fixture.h"
#include "query/fetch/feature_fetch.h"
#include "query/fetch/feature_fetch_state.h"
#include "query/filters/feature_fetch.h"

namespace vlmdb::test
{
namespace
{

// A zigzag line of n points from (x, 10).
std::vector<VL_POINT> zigzag(int32_t x, int32_t n)
{
  std::vector<VL_POINT> points;
  for (int32_t i = 0; i < n; ++i)
    points.push_back({static_cast<double>(x + 3 * i), static_cast<double>(10 + (i % 3) * 11)});
  return points;
}

std::string hex(const uint8_t *bytes, int32_t n)
{
  std::string out;
  char two[3];
  for (int32_t i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02x", bytes[i]);
    out += two;
  }
  return out;
}

class FeatureFetch : public FeatureTableTest
{
protected:
  // Stores the shapes (by a buffered insert); their stored bytes by fid.
  std::map<int32_t, std::string> store(const std::vector<std::vector<VL_POINT>> &lines)
  {
    EXPECT_EQ(db_init_insert_feature(stream), 0) << stream->error.err_msg1;
    EXPECT_EQ(db_allocate_insert_feature_array(stream), 0) << stream->error.err_msg1;
    std::map<int32_t, std::string> stored;
    for (const auto &points : lines) {
      Shape shape(stream->layer->coordref);
      shape.line(points, stream->layer->eflags);
      stream->sdo.current_shape = &shape.record;
      int32_t fid = 0;
      EXPECT_EQ(db_buffer_feature(stream, &fid), 0) << stream->error.err_msg1;
      stored[fid] = shape.hex();
    }
    EXPECT_EQ(db_execute_features(stream), 0) << stream->error.err_msg1;
    return stored;
  }
  // Reads the features of the ids as separate queries of business-table
  // batches of the array size; the copied bytes by fid.
  std::map<int32_t, std::string> fetch(const std::vector<int32_t> &ids)
  {
    stream->query_plan = DB_PLAN_SEPARATE;
    std::map<int32_t, std::string> fetched;
    EXPECT_EQ(db_init_feature_array(stream, 0), 0);
    DB_FEATURE_FETCH *f = db_feature_fetch(stream);
    for (size_t first = 0; first < ids.size(); first += f->array_size) {
      f->sort_list.clear();
      for (size_t i = first; i < ids.size() && i < first + f->array_size; ++i)
        f->sort_list.push_back({ids[i], static_cast<int32_t>(i - first)});
      f->business_row = 0;
      EXPECT_EQ(db_exec_feat_array_query(stream), 0) << stream->error.err_msg1;
      for (;;) {
        int16_t state = 0;
        const int32_t status = db_fetch_feature_row(stream, &state);
        if (status == -4)
          break;
        EXPECT_EQ(status, 0) << stream->error.err_msg1;
        if (status != 0)
          return fetched;
        const VL_SHAPE &shape = f->shape;
        fetched[static_cast<int32_t>(shape.geometry.reserved[1])] =
            hex(shape.compressed, VLS_get_compressed_buffer_size(&shape));
      }
    }
    return fetched;
  }
  static std::vector<int32_t> ids_of(const std::map<int32_t, std::string> &rows)
  {
    std::vector<int32_t> ids;
    for (const auto &row : rows)
      ids.push_back(row.first);
    return ids;
  }
};

TEST_F(FeatureFetch, TheQueryOfAnIdListNamesEveryPlaceholder)
{
  open_layer(DB_LAYER_STORAGE_BINARY | kLine, 3, 3000);
  stream->query_plan = DB_PLAN_SEPARATE;
  ASSERT_EQ(db_init_feature_array(stream, 0), 0);
  ASSERT_EQ(db_prepare_feature_query(stream, 0), 0) << stream->error.err_msg1;
  EXPECT_EQ(db_feature_fetch(stream)->query_text,
            std::string("SELECT /*+ INDEX(F_ F7_UK1) */ F_.fid,F_.numofpts,F_.entity,F_.points,"
                        "F_.rowid FROM ") +
                stream->layer->owner + ".F7 F_ WHERE F_.FID IN (:fid1,:fid2,:fid3) ORDER BY F_.FID");
}

TEST_F(FeatureFetch, ArraySizesTheShapeBufferCannotHoldAreRefused)
{
  struct Case {
    int32_t n, bytes, status, slice;
  } cases[] = {{250, 3999, -57, 0}, {250, 4000, 0, 16}, {3, 1000, 0, 333}};
  open_layer(DB_LAYER_STORAGE_BINARY | kLine);
  for (const Case &k : cases) {
    SCOPED_TRACE(k.bytes);
    stream->spec.max_array_size = k.n;
    stream->spec.shape_point_bytes = k.bytes;
    EXPECT_EQ(db_get_feature_array_params(stream), k.status);
    if (k.status == 0)
      EXPECT_EQ(db_feature_fetch(stream)->slice_size, k.slice);
  }
}

// A thousand lines of 2 to 41 points at n = 250 with 64-byte slices: the
// short ones come from their slices, the rest are read again by ROWID.
TEST_F(FeatureFetch, BinaryRowsComeBackWhetherOrNotTheyFitTheirSlice)
{
  open_layer(DB_LAYER_STORAGE_BINARY | kLine, 250, 250 * 64);
  std::vector<std::vector<VL_POINT>> lines;
  for (int32_t i = 0; i < 1000; ++i)
    lines.push_back(zigzag(i, 2 + i % 40));
  const std::map<int32_t, std::string> stored = store(lines);
  ASSERT_EQ(stored.size(), 1000u);
  EXPECT_EQ(fetch(ids_of(stored)), stored);
}

// A value exactly as long as its slice is copied from the slice; one byte
// longer is read again by ROWID.
TEST_F(FeatureFetch, TheSliceBoundaryDecidesTheRefetch)
{
  open_layer(DB_LAYER_STORAGE_BINARY | kLine, 2, 4000);
  const std::map<int32_t, std::string> stored = store({zigzag(0, 9), zigzag(0, 9)});
  const int32_t length = static_cast<int32_t>(stored.begin()->second.size() / 2);
  for (int32_t slice : {length, length - 1}) {
    SCOPED_TRACE(slice);
    db_free_feature_array(stream, 1);
    stream->spec.shape_point_bytes = 2 * slice;
    ASSERT_EQ(db_get_feature_array_params(stream), 0);
    EXPECT_EQ(fetch(ids_of(stored)), stored);
    EXPECT_EQ(db_feature_fetch(stream)->refetch.buffer.size(),
              slice == length ? 0u : static_cast<size_t>(length));
  }
}

// BLOB and well-known binary values, one of them longer than the shape
// buffer (read in more pieces), in batches of 100.
TEST_F(FeatureFetch, LobRowsComeBackWholeInEveryKind)
{
  for (int32_t kind : {DB_LAYER_STORAGE_BLOB, DB_LAYER_STORAGE_WKB}) {
    SCOPED_TRACE(kind);
    TearDown();
    stream = nullptr;
    SetUp();
    open_layer(kind | kLine, 100, 100 * 64);
    std::vector<std::vector<VL_POINT>> lines;
    for (int32_t i = 0; i < 149; ++i)
      lines.push_back(zigzag(i, 2 + i % 40));
    lines.push_back(zigzag(0, 3000));
    const std::map<int32_t, std::string> stored = store(lines);
    ASSERT_EQ(stored.size(), 150u);
    EXPECT_EQ(fetch(ids_of(stored)), stored);
  }
}

// A NULL points value names no feature: the record's fid, point count
// and entity are cleared, and the row has no shape.
TEST_F(FeatureFetch, ANullValueClearsTheRecord)
{
  open_layer(DB_LAYER_STORAGE_BINARY | kLine, 5, 1000);
  const std::map<int32_t, std::string> stored = store({zigzag(0, 4), zigzag(9, 4)});
  ASSERT_EQ(c.sql("UPDATE F7 SET points = NULL WHERE fid = 102"), 0);
  stream->query_plan = DB_PLAN_SEPARATE;
  ASSERT_EQ(db_init_feature_array(stream, 0), 0);
  DB_FEATURE_FETCH *f = db_feature_fetch(stream);
  f->sort_list = {{101, 0}, {102, 1}};
  ASSERT_EQ(db_exec_feat_array_query(stream), 0);
  int16_t state = 0;
  ASSERT_EQ(db_fetch_feature_row(stream, &state), 0) << stream->error.err_msg1;
  EXPECT_EQ(state, 2);
  EXPECT_EQ(f->shape.geometry.reserved[1], 101u);
  ASSERT_EQ(db_fetch_feature_row(stream, &state), 0);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(f->shape.geometry.reserved[1], 0u);
  EXPECT_EQ(f->shape.geometry.numPoints, 0);
  EXPECT_EQ(f->shape.geometry.kind, 0);
  EXPECT_EQ(db_fetch_feature_row(stream, &state), -4);
}

// A stored header that announces more bytes than the value holds is
// refused before anything is copied, in the slice and through a LOB.
TEST_F(FeatureFetch, AHeaderLongerThanItsValueIsRefused)
{
  uint8_t lying[20] = {};
  VLS_encode_varLONG(1000, lying);
  for (int32_t kind : {DB_LAYER_STORAGE_BINARY, DB_LAYER_STORAGE_BLOB}) {
    SCOPED_TRACE(kind);
    TearDown();
    stream = nullptr;
    SetUp();
    open_layer(kind | kLine, 5, 1000);
    store({zigzag(0, 4)});
    DB_SDA update;
    db_sda_init(c.get(), &update);
    update.binds_requested = 1;
    ASSERT_EQ(db_sda_prepare_stmt(&update, "UPDATE F7 SET points = :points"), 0);
    ASSERT_EQ(db_sda_bind_by_name(&update, ":points", lying, sizeof lying, SQLT_LBI, nullptr,
                                  nullptr),
              0);
    ASSERT_EQ(db_sda_execute_stmt(&update, 1, DB_EXEC_DEFAULT), 0) << c->error.err_msg1;
    db_sda_free(&update);
    stream->query_plan = DB_PLAN_SEPARATE;
    ASSERT_EQ(db_init_feature_array(stream, 0), 0);
    db_feature_fetch(stream)->sort_list = {{101, 0}};
    ASSERT_EQ(db_exec_feat_array_query(stream), 0);
    int16_t state = 0;
    EXPECT_NE(db_fetch_feature_row(stream, &state), 0);
    EXPECT_EQ(VLS_get_compressed_buffer_size(&db_feature_fetch(stream)->shape), 0);
  }
}

} // namespace
} // namespace vlmdb::test
