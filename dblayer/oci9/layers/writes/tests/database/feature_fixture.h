// The fixture of feature-table tests: a layer of every storage kind made
// with its tables over the business table ROADS, a stream on it, shape
// records of the layer's coordinate reference, and plain reads of what was
// stored.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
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
#include "layers/grid/tests/database/spatial_index_rows.h"
#include "layers/storage/layer_tables.h"
#include "layers/tests/database/layers_connection.h"
#include "vlm_compressed_feature.h"
#include "vlm_dblayers.h"

namespace vlmdb::test
{


constexpr int32_t kLayer = 7;
constexpr int32_t kLine = 0x4;

inline int32_t next_fid = 0;

// A shape record of the layer's coordinate reference, compressed under the
// layer's flags.
struct Shape {
  Shape(const VL_COORDREF *coordref)
  {
    GkShape *made = nullptr;
    EXPECT_EQ(GkShapeCreate(coordref, &made), 0);
    std::memcpy(&record.geometry, made, sizeof(GkShape));
    std::free(made);
  }
  ~Shape()
  {
    VLS_comp_feature_free(&record);
    GkCoordRefFree(record.geometry.coordRef);
  }
  void line(std::vector<VL_POINT> points, int32_t eflags)
  {
    ASSERT_EQ(GkShapeGenerateLine(static_cast<int32_t>(points.size()), 1, nullptr, points.data(),
                                  nullptr, nullptr, &record.geometry),
              0);
    ASSERT_EQ(VLS_feature_compress(&record, eflags), 0);
  }
  std::string hex() const
  {
    std::string out;
    char two[3];
    for (int32_t i = 0; i < VLS_get_compressed_buffer_size(&record); ++i) {
      std::snprintf(two, sizeof two, "%02x", record.compressed[i]);
      out += two;
    }
    return out;
  }
  VL_SHAPE record{};
};

class FeatureTableTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_catalog_tables();
    ensure_dbtune_table();
  }
  void SetUp() override
  {
    clear_layer_tables();
    add_spatial_reference(1, 1000);
    ASSERT_EQ(c.status, 0) << c->error.err_msg1;
    c->init.layer_get_fid_range = [](void *, int32_t, int32_t count) {
      const int32_t first = next_fid + 1;
      next_fid += count;
      return first;
    };
    next_fid = 100;
    for (const char *table : {"F7", "S7", "ROADS"})
      c.sql(std::string("DROP TABLE ") + table);
    ASSERT_EQ(c.sql("CREATE TABLE roads (id INTEGER, shape INTEGER)"), 0);
  }
  void TearDown() override
  {
    db_stream_destroy(stream);
    db_transaction_rollback(c.get());
  }
  void open_layer(int32_t eflags, int32_t array_size = 10, int32_t point_bytes = 0)
  {
    LayerRow row;
    row.layer_id = kLayer;
    row.owner = test_user();
    row.eflags = eflags;
    add_layer(row);
    ++c.change_times[kLayer]; // the cached record of an earlier case is read again
    ASSERT_EQ(DB_layer_create_tables(c.get(), kLayer, "ROADS", 0, 0, 0, ""), 0)
        << c->error.err_msg1;
    VL_STREAM_SPEC spec{};
    spec.max_array_size = array_size;
    spec.shape_point_bytes = point_bytes;
    ASSERT_EQ(DB_stream_init(&stream, c.get(), test_user(), "s", spec), 0);
    ASSERT_EQ(DB_layer_get_info(c.get(), stream, kLayer, &stream->layer), 0);
  }
  int32_t insert(Shape &shape, int32_t *fid)
  {
    if (int32_t status = db_init_insert_feature(stream); status != 0)
      return status;
    if (int32_t status = db_bind_insert_update_feature(stream, 0, &shape.record, 1); status != 0)
      return status;
    return db_execute_insert_feature(stream, fid);
  }
  int32_t insert_row_feature(Shape &shape, int32_t *fid)
  {
    if (int32_t status = db_init_insert_row_feature(stream); status != 0)
      return status;
    if (int32_t status = db_bind_insert_update_row_feature(stream, 0, &shape.record, 1);
        status != 0) {
      return status;
    }
    return db_execute_insert_row_feature(stream, fid);
  }
  // The first value of a query in the connection's transaction, up to 8 KiB.
  std::string text(const std::string &sql)
  {
    DB_SDA sda;
    db_sda_init(c.get(), &sda);
    sda.defines_requested = 1;
    std::vector<char> value(8192);
    int16_t indicator = 0;
    std::string out = "error";
    if (db_sda_prepare_stmt(&sda, sql.c_str()) == 0 &&
        db_sda_define_by_pos(&sda, 1, value.data(), static_cast<int32_t>(value.size()), SQLT_STR,
                             &indicator, nullptr, nullptr) == 0) {
      const int32_t status = db_sda_execute_and_fetch(&sda, 1);
      out = status == 1403    ? "none"
            : status != 0     ? "error"
            : indicator == -1 ? "null"
                              : value.data();
    }
    db_sda_free(&sda);
    return out;
  }
  std::vector<DB_SPIX_ROW> grid_rows()
  {
    return spatial_index_rows(c.get());
  }
  std::vector<DB_SPIX_ROW> expected_grid_rows(int32_t fid, const VL_SHAPE &shape)
  {
    int64_t sizes[DB_GRID_LEVELS] = {};
    EXPECT_EQ(db_grid_sizes_to_system(stream->layer->grid_sizes, stream->layer->coordref, sizes),
              0);
    const GkSysEnvelope &e = shape.geometry.envelope;
    const int64_t envelope[4] = {e.minx, e.miny, e.maxx, e.maxy};
    std::vector<DB_SPIX_ROW> rows;
    EXPECT_EQ(db_grid_feature_rows(sizes, fid, envelope, &rows), 0);
    return rows;
  }

  LayersConnection c;
  DB_STREAM *stream = nullptr;
};

inline bool same_rows(const std::vector<DB_SPIX_ROW> &a, const std::vector<DB_SPIX_ROW> &b)
{
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::memcmp(&a[i], &b[i], sizeof a[i]) != 0)
      return false;
  }
  return true;
}

} // namespace vlmdb::test
