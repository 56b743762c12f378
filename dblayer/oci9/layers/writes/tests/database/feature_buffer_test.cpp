// Features buffered into batches and written by array inserts: when a batch
// is written, what it stores, the automatic lock around it, and what a
// failed batch leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "layers/auto_lock.h"
#include "layers/feature_wkb.h"
#include "layers/writes/tests/database/feature_fixture.h"
#include "vlm_dbinserts.h"
#include "vlm_dbregistry.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace feature_buffer_test
{

struct LockCall {
  int32_t layer_id;
  int64_t envelope[4];
  int32_t mode;
};

std::vector<LockCall> lock_calls;
int32_t lock_answer = 0;

int32_t record_lock(void *, int32_t layer_id, int64_t xmin, int64_t ymin, int64_t xmax,
                    int64_t ymax, int32_t mode)
{
  lock_calls.push_back({layer_id, {xmin, ymin, xmax, ymax}, mode});
  return mode == 1 ? lock_answer : 0;
}

// A line of n points starting at (x, 10): n = 3 gives about 20 bytes
// compressed, each further point a few more.
std::vector<VL_POINT> line_points(int32_t x, int32_t n)
{
  std::vector<VL_POINT> points;
  for (int32_t i = 0; i < n; ++i)
    points.push_back({static_cast<double>(x + 7 * i), static_cast<double>(10 + (i % 2) * 13)});
  return points;
}

class FeatureBuffer : public FeatureTableTest
{
protected:
  void SetUp() override
  {
    FeatureTableTest::SetUp();
    lock_calls.clear();
    lock_answer = 0;
    db_set_auto_lock_func(record_lock);
  }
  void TearDown() override
  {
    db_set_auto_lock_func(nullptr);
    FeatureTableTest::TearDown();
  }
  void start(int32_t eflags, int32_t array_size, int32_t point_bytes)
  {
    open_layer(eflags | kLine, array_size, point_bytes);
    ASSERT_EQ(db_init_insert_feature(stream), 0) << stream->error.err_msg1;
    ASSERT_EQ(db_allocate_insert_feature_array(stream), 0) << stream->error.err_msg1;
  }
  int32_t buffer(Shape &shape, int32_t *fid)
  {
    stream->sdo.current_shape = &shape.record;
    return db_buffer_feature(stream, fid);
  }
  // The stored form of a shape under the layer's kind.
  std::string stored_hex(Shape &shape)
  {
    if (db_layer_storage_kind_of(stream->layer->eflags) != DB_LAYER_STORAGE_WKB)
      return shape.hex();
    uint8_t *wkb = nullptr;
    int32_t capacity = 0, size = 0;
    EXPECT_EQ(db_feature_to_wkb(&shape.record, stream->layer->coordref, &wkb, &capacity, &size), 0);
    std::string out;
    char two[3];
    for (int32_t i = 0; i < size; ++i) {
      std::snprintf(two, sizeof two, "%02x", wkb[i]);
      out += two;
    }
    std::free(wkb);
    return out;
  }
  int32_t rows() { return std::stoi(text("SELECT COUNT(*) FROM F7")); }
};

// Three rows to a batch: the third writes the batch; the rest waits for the
// flush. Every kind stores each row's own bytes under increasing ids, with
// its grid cells and the extent of all of them.
TEST_F(FeatureBuffer, BatchesStoreEveryRowInEveryKind)
{
  for (int32_t kind : {DB_LAYER_STORAGE_BINARY, DB_LAYER_STORAGE_BLOB, DB_LAYER_STORAGE_WKB}) {
    SCOPED_TRACE(kind);
    TearDown();
    stream = nullptr;
    SetUp();
    start(kind, 3, 1000);
    std::vector<std::unique_ptr<Shape>> shapes;
    std::vector<int32_t> counts_after;
    for (int32_t i = 0; i < 7; ++i) {
      shapes.push_back(std::make_unique<Shape>(stream->layer->coordref));
      shapes.back()->line(line_points(100 * i, 3 + i), stream->layer->eflags);
      int32_t fid = 0;
      ASSERT_EQ(buffer(*shapes.back(), &fid), 0) << stream->error.err_msg1;
      EXPECT_EQ(fid, 101 + i);
      counts_after.push_back(rows());
    }
    EXPECT_EQ(counts_after, (std::vector<int32_t>{0, 0, 3, 3, 3, 6, 6}));
    ASSERT_EQ(db_execute_features(stream), 0) << stream->error.err_msg1;
    ASSERT_EQ(rows(), 7);
    std::vector<DB_SPIX_ROW> expected;
    for (int32_t i = 0; i < 7; ++i) {
      const std::string fid = std::to_string(101 + i);
      EXPECT_EQ(text("SELECT encode(points, 'hex') FROM F7 WHERE fid = " + fid),
                stored_hex(*shapes[i]))
          << fid;
      EXPECT_EQ(text("SELECT numofpts || ' ' || eminx || ' ' || emaxx FROM F7 WHERE fid = " + fid),
                std::to_string(3 + i) + " " + std::to_string(100 * i) + " " +
                    std::to_string(100 * i + 7 * (2 + i)));
      const std::vector<DB_SPIX_ROW> cells = expected_grid_rows(101 + i, shapes[i]->record);
      expected.insert(expected.end(), cells.begin(), cells.end());
    }
    std::sort(expected.begin(), expected.end(), [](const DB_SPIX_ROW &a, const DB_SPIX_ROW &b) {
      return std::tie(a.sp_fid, a.gx, a.gy) < std::tie(b.sp_fid, b.gx, b.gy);
    });
    EXPECT_TRUE(same_rows(grid_rows(), expected));
    EXPECT_EQ(stream->extent.xmin, 0);
    EXPECT_EQ(stream->extent.xmax, 600 + 7 * 8);
  }
}

// A row that does not fit what is left of the points buffer writes the
// batch first; a row longer than the whole buffer is written alone at once.
TEST_F(FeatureBuffer, RowsBeyondThePointsBufferWriteTheBatchFirst)
{
  start(DB_LAYER_STORAGE_BINARY, 10, 250);
  Shape small(stream->layer->coordref);
  small.line(line_points(0, 3), stream->layer->eflags);
  Shape large(stream->layer->coordref);
  large.line(line_points(0, 120), stream->layer->eflags);
  ASSERT_GT(VLS_get_compressed_buffer_size(&large.record), 250);
  int32_t fid = 0;
  ASSERT_EQ(buffer(small, &fid), 0);
  ASSERT_EQ(buffer(small, &fid), 0);
  EXPECT_EQ(rows(), 0);
  ASSERT_EQ(buffer(large, &fid), 0) << stream->error.err_msg1;
  EXPECT_EQ(fid, 103);
  EXPECT_EQ(rows(), 3);
  EXPECT_EQ(text("SELECT encode(points, 'hex') FROM F7 WHERE fid = 103"), large.hex());
  EXPECT_EQ(text("SELECT encode(points, 'hex') FROM F7 WHERE fid = 102"), small.hex());
}

// The batch's envelope is locked while it is written and released after;
// a load-only layer takes no lock; a refused lock writes nothing and the
// batch does not come back at the next flush.
TEST_F(FeatureBuffer, TheAutomaticLockCoversEachBatch)
{
  start(DB_LAYER_STORAGE_BLOB, 2, 1000);
  Shape a(stream->layer->coordref), b(stream->layer->coordref);
  a.line({{10, 20}, {30, 40}}, stream->layer->eflags);
  b.line({{5, 50}, {60, 45}}, stream->layer->eflags);
  int32_t fid = 0;
  ASSERT_EQ(buffer(a, &fid), 0);
  EXPECT_TRUE(lock_calls.empty());
  ASSERT_EQ(buffer(b, &fid), 0) << stream->error.err_msg1;
  ASSERT_EQ(lock_calls.size(), 2u);
  const GkSysEnvelope &ea = a.record.geometry.envelope, &eb = b.record.geometry.envelope;
  const int64_t envelope[4] = {std::min(ea.minx, eb.minx), std::min(ea.miny, eb.miny),
                               std::max(ea.maxx, eb.maxx), std::max(ea.maxy, eb.maxy)};
  for (int32_t k = 0; k < 2; ++k) {
    EXPECT_EQ(lock_calls[k].mode, 1 - k);
    EXPECT_EQ(lock_calls[k].layer_id, kLayer);
    EXPECT_TRUE(std::equal(envelope, envelope + 4, lock_calls[k].envelope));
  }

  lock_answer = -1234;
  ASSERT_EQ(buffer(a, &fid), 0);
  EXPECT_EQ(db_execute_features(stream), -1234);
  EXPECT_EQ(rows(), 2);
  EXPECT_EQ(db_execute_features(stream), 0);
  EXPECT_EQ(rows(), 2);

  TearDown();
  stream = nullptr;
  SetUp();
  start(DB_LAYER_STORAGE_BLOB | DB_LAYER_LOAD_ONLY, 2, 1000);
  ASSERT_EQ(buffer(a, &fid), 0);
  ASSERT_EQ(db_execute_features(stream), 0) << stream->error.err_msg1;
  EXPECT_EQ(rows(), 1);
  EXPECT_TRUE(lock_calls.empty());
}

// A batch the database refuses is rolled back whole, with its lock
// released: none of the ids handed out for it names a stored row.
TEST_F(FeatureBuffer, AFailedBatchLeavesNoRowAndReleasesTheLock)
{
  for (int32_t kind : {DB_LAYER_STORAGE_BINARY, DB_LAYER_STORAGE_BLOB}) {
    SCOPED_TRACE(kind);
    TearDown();
    stream = nullptr;
    SetUp();
    start(kind, 5, 1000);
    ASSERT_EQ(c.sql("CREATE TRIGGER f7_refuse BEFORE INSERT ON f7 FOR EACH ROW BEGIN "
                    "IF :new.fid = 103 THEN RAISE_APPLICATION_ERROR(-20002, 'refused'); "
                    "END IF; END;"),
              0)
        << c->error.err_msg1;
    Shape shape(stream->layer->coordref);
    shape.line({{10, 20}, {30, 40}}, stream->layer->eflags);
    int32_t fid = 0;
    for (int32_t i = 0; i < 3; ++i)
      ASSERT_EQ(buffer(shape, &fid), 0);
    EXPECT_EQ(db_execute_features(stream), -51);
    EXPECT_EQ(stream->error.ext_error, 20002) << stream->error.err_msg1;
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(grid_rows().empty());
    ASSERT_EQ(lock_calls.size(), 2u);
    EXPECT_EQ(lock_calls[1].mode, 0);
    EXPECT_EQ(db_execute_features(stream), 0);
    EXPECT_EQ(rows(), 0);
  }
}

// Buffered rows of a layer table through the stream's insert: each row
// holds the id of its stored feature once the buffers are flushed.
TEST_F(FeatureBuffer, BufferedRowsOfALayerTableHoldTheirFeatureIds)
{
  open_layer(DB_LAYER_STORAGE_BINARY | kLine, 3, 1000);
  register_layer_table(3, test_user(), "ROADS");
  VL_REGINFO registration{};
  ASSERT_EQ(DBS_registration_get_by_name(c.get(), "ROADS", &registration), 0) << c->error.err_msg1;
  const char *names[] = {"ID", "SHAPE"};
  ASSERT_EQ(DB_stream_init_insert_table(stream, "ROADS", &registration, 0, 2, names, record_lock),
            0)
      << stream->error.err_msg1;
  VL_COLUMN_DEF columns[2] = {};
  std::snprintf(columns[0].column_name, sizeof columns[0].column_name, "ID");
  columns[0].vlm_type = VL_INT32_TYPE;
  columns[0].size = 4;
  columns[0].row_id_type = 3;
  std::snprintf(columns[1].column_name, sizeof columns[1].column_name, "SHAPE");
  columns[1].vlm_type = VL_SHAPE_TYPE;
  columns[1].row_id_type = 3;
  ASSERT_EQ(DB_stream_init_array_insert(stream, 2, columns, 1), 0) << stream->error.err_msg1;
  std::vector<std::unique_ptr<Shape>> shapes;
  for (int32_t id = 1; id <= 5; ++id) {
    shapes.push_back(std::make_unique<Shape>(stream->layer->coordref));
    shapes.back()->line(line_points(10 * id, 2 + id), stream->layer->eflags);
    const int16_t indicators[2] = {VL_IND_VALUE, VL_IND_VALUE};
    void *values[2] = {&id, &shapes.back()->record};
    ASSERT_EQ(DB_stream_execute_insert_table(stream, indicators, values, 1, 0), 0)
        << stream->error.err_msg1;
  }
  ASSERT_EQ(DB_stream_flush_buffered_inserts(stream), 0) << stream->error.err_msg1;
  for (int32_t id = 1; id <= 5; ++id) {
    const std::string fid = text("SELECT shape FROM roads WHERE id = " + std::to_string(id));
    EXPECT_EQ(text("SELECT encode(points, 'hex') FROM F7 WHERE fid = " + fid),
              shapes[id - 1]->hex())
        << id;
  }
}

} // namespace feature_buffer_test
} // namespace vlmdb::test
