// The object pool of Oracle Spatial fetches: sets taken only when they hold
// the rows a stream fetches, lent to one stream at a time, their fetch
// objects reused by the next stream and freed with the connection.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/cache/buffer_pool_heads.h"
#include "core/cache/cursor_cache.h"
#include "core/cache/object_buffer_sets.h"
#include "core/db_sda.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/oci_objects.h"
#include "core/stream/stream.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/db_test_login.h"
#include "gk_coordref.h"
#include "layers/sdo/sdo_feature_read.h"
#include "layers/sdo/sdo_query_defines.h"
#include "layers/sdo/sdo_stream_section.h"
#include "layers/sdo_feature_buffers.h"
#include "layers/sdo_geometry/sdo_geometry.h"
#include "vlm_compressed_feature.h"

namespace vlmdb::test
{
namespace
{

class ObjectPool : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db.log = log.get();
    db.open_test_user();
    ddl("DROP TABLE pool_sdo_rows");
    ASSERT_EQ(ddl("CREATE TABLE pool_sdo_rows (id INTEGER, shape MDSYS.SDO_GEOMETRY)"), 0)
        << db->error.err_msg1;
    for (int32_t id = 1; id <= 3; ++id) {
      const std::string insert = "INSERT INTO pool_sdo_rows VALUES (" + std::to_string(id) +
                                 ", MDSYS.SDO_GEOMETRY(2001, NULL, MDSYS.SDO_POINT_TYPE(" +
                                 std::to_string(id) + ", 0, NULL), NULL, NULL))";
      ASSERT_EQ(ddl(insert), 0) << db->error.err_msg1;
    }
    ASSERT_EQ(GkCoordRefCreate(&layer.coordref), 0);
    layer.layer_id = 7;
    layer.eflags = DB_LAYER_STORAGE_SDO | 0x2;
    std::snprintf(layer.owner, sizeof layer.owner, "%s", test_user());
    std::snprintf(layer.table, sizeof layer.table, "POOL_SDO_ROWS");
    std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "SHAPE");
  }
  void TearDown() override
  {
    for (DB_STREAM *&stream : streams)
      close(stream);
    GkCoordRefFree(layer.coordref);
    if (db.get())
      ddl("DROP TABLE pool_sdo_rows");
  }
  int32_t ddl(const std::string &sql)
  {
    return db_execute_ddlsql(db.get(), sql.c_str(), 1, DB_EXEC_RESET);
  }
  DB_STREAM *open_stream(int32_t array_size)
  {
    VL_STREAM_SPEC spec{};
    spec.max_array_size = array_size;
    DB_STREAM *stream = nullptr;
    if (DB_stream_init(&stream, db.get(), test_user(), "s", spec) != 0)
      return nullptr;
    stream->layer = &layer;
    std::snprintf(stream->layer_owner, sizeof stream->layer_owner, "%s", layer.owner);
    std::snprintf(stream->layer_table, sizeof stream->layer_table, "%s", layer.table);
    std::snprintf(stream->spatial_column, sizeof stream->spatial_column, "SHAPE");
    for (DB_STREAM *&slot : streams) {
      if (!slot) {
        slot = stream;
        break;
      }
    }
    return stream;
  }
  void close(DB_STREAM *&stream)
  {
    if (!stream)
      return;
    DB_stream_free(stream);
    std::free(stream);
    for (DB_STREAM *&slot : streams) {
      if (slot == stream)
        slot = nullptr;
    }
    stream = nullptr;
  }
  // Fetches every row through the stream's feature query and reads the
  // x of each point.
  void fetch_xs(DB_STREAM *stream, std::vector<double> &xs)
  {
    ASSERT_EQ(db_sqltype_prepare_feature_query(stream), 0) << stream->error.err_msg1;
    const int32_t status = db_sda_execute_and_fetch(&stream->feature, 3);
    ASSERT_TRUE(status == 0 || status == 1403) << db->error.err_msg1;
    for (int32_t row = 0; row < 3; ++row) {
      ASSERT_EQ(db_sqltype_get_feature(stream, row), 0) << stream->error.err_msg1;
      xs.push_back(db_sqltype_feature(stream)->geometry.points[0].x);
    }
  }
  static ObjectBufferSet *set_of(DB_STREAM *stream)
  {
    return db_buffer_object_set_of(stream->instance, db_sqltype_section(stream));
  }

  CapturedLog log;
  Instance db;
  VL_LAYERINFO layer{};
  DB_STREAM *streams[3] = {};
};

TEST_F(ObjectPool, ASetIsTakenOnlyWhenItHoldsTheRowsAndLentToOneHolderAtATime)
{
  CursorCache &cache = db->cursor_cache;
  ObjectBufferSet *head = cache.object_pool;
  int holders[3] = {};
  ObjectBufferSet *taken[3] = {};
  // The empty head is filled for the first holder.
  ASSERT_EQ(db_buffer_take_object_set(db.get(), &holders[0], 4, &taken[0]), 0);
  EXPECT_EQ(taken[0], head);
  EXPECT_EQ(head->rows, 4);
  EXPECT_NE(head->geometry_type, nullptr);
  // The holder keeps its set; another holder gets another one.
  ASSERT_EQ(db_buffer_take_object_set(db.get(), &holders[0], 4, &taken[1]), 0);
  EXPECT_EQ(taken[1], head);
  ASSERT_EQ(db_buffer_take_object_set(db.get(), &holders[1], 2, &taken[1]), 0);
  EXPECT_NE(taken[1], head);
  db_buffer_give_back_object_set(head);

  // A free set of 4 rows does not serve 10; it serves 3.
  ASSERT_EQ(db_buffer_take_object_set(db.get(), &holders[2], 10, &taken[2]), 0);
  EXPECT_NE(taken[2], head);
  EXPECT_EQ(taken[2]->rows, 10);
  db_buffer_give_back_object_set(taken[2]);
  ASSERT_EQ(db_buffer_take_object_set(db.get(), &holders[2], 3, &taken[2]), 0);
  EXPECT_EQ(taken[2], head);

  // A holder asking for more rows than its set holds moves to a larger one.
  ASSERT_EQ(db_buffer_take_object_set(db.get(), &holders[1], 8, &taken[1]), 0);
  EXPECT_GE(taken[1]->rows, 8);
  EXPECT_EQ(db_buffer_object_set_of(db.get(), &holders[1]), taken[1]);
}

TEST_F(ObjectPool, TheFirstSpatialStreamFillsTheObjectHeadAndClearsItsPendingBit)
{
  DB_STREAM *stream = open_stream(4);
  ASSERT_NE(stream, nullptr);
  CursorCache &cache = db->cursor_cache;
  ASSERT_NE(cache.pool_pending & DB_POOL_OBJECT_PENDING, 0);
  ASSERT_EQ(db_buffer_spatial_initialize(db.get(), stream), 0);
  EXPECT_EQ(cache.pool_pending & DB_POOL_OBJECT_PENDING, 0);
  EXPECT_EQ(cache.object_pool->filled, 4);
  // Binary kinds fill the feature heads instead; the object head stays.
  layer.eflags = DB_LAYER_STORAGE_BINARY | 0x2;
  ASSERT_EQ(db_buffer_spatial_initialize(db.get(), stream), 0);
  EXPECT_EQ(cache.pool_pending & DB_POOL_FEATURE_PENDING, 0);
  EXPECT_EQ(cache.object_pool->filled, 4);
}

TEST_F(ObjectPool, StreamsFetchIntoTheirOwnSetsAndTheNextStreamReusesTheObjects)
{
  DB_STREAM *first = open_stream(4);
  DB_STREAM *second = open_stream(4);
  ASSERT_TRUE(first && second);
  std::vector<double> xs;
  fetch_xs(first, xs);
  fetch_xs(second, xs);
  EXPECT_EQ(xs, (std::vector<double>{1, 2, 3, 1, 2, 3}));
  ObjectBufferSet *first_set = set_of(first);
  ASSERT_NE(first_set, nullptr);
  EXPECT_EQ(first_set, db->cursor_cache.object_pool);
  ASSERT_NE(set_of(second), nullptr);
  EXPECT_NE(set_of(second), first_set);
  // The section fetches into the set's arrays.
  EXPECT_EQ(db_sqltype_section(first)->objects.size(), 4u);
  EXPECT_EQ(first_set->objects.size(), 0u);

  // Closed, the stream gives the set back with the objects its fetch made.
  close(first);
  EXPECT_EQ(first_set->in_use, 0);
  EXPECT_NE(first_set->objects[0], nullptr);
  SDO_GEOMETRY *made = first_set->objects[0];
  DB_STREAM *third = open_stream(3);
  ASSERT_NE(third, nullptr);
  xs.clear();
  fetch_xs(third, xs);
  EXPECT_EQ(xs, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(set_of(third), first_set);
  EXPECT_EQ(db_sqltype_section(third)->objects[0], made);
}

TEST_F(ObjectPool, BindObjectsComeWithTheSetAndAreEmptiedBeforeTheNextHolderFillsThem)
{
  // A line of three points: three triplet numbers, six ordinates.
  sdoTRIPLET element{1, 2, 1};
  double ordinates[] = {0, 0, 5, 5, 10, 0};
  sdoGEOMETRY line{};
  line.gtype = 2002;
  line.element_count = 1;
  line.elements = &element;
  line.ordinate_count = 6;
  line.ordinates = ordinates;
  const auto sizes = [this](DB_STREAM *stream, int32_t *elem_info, int32_t *ordinate) {
    const DbSdoWriteSlots &w = db_sqltype_section(stream)->writes;
    ASSERT_EQ(db_oci_get_collection_size(db.get(), w.elem_infos[0], elem_info), 0);
    ASSERT_EQ(db_oci_get_collection_size(db.get(), w.ordinates[0], ordinate), 0);
  };

  DB_STREAM *first = open_stream(4);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(db_sqltype_allocate_buffers(first), 0) << first->error.err_msg1;
  ObjectBufferSet *set = set_of(first);
  ASSERT_NE(set, nullptr);
  const DbSdoWriteSlots &w = db_sqltype_section(first)->writes;
  ASSERT_EQ(w.rows, 4);
  SDO_ELEM_INFO_ARRAY *made = w.elem_infos[0];
  ASSERT_EQ(db_sqltype_buffer_element(first, &line), 0) << first->error.err_msg1;
  int32_t elem_info = 0, ordinate = 0;
  sizes(first, &elem_info, &ordinate);
  EXPECT_EQ(elem_info, 3);
  EXPECT_EQ(ordinate, 6);
  close(first);
  EXPECT_EQ(set->write_rows, 4);

  // The next stream binds through the same objects, emptied first.
  DB_STREAM *second = open_stream(2);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(db_sqltype_allocate_buffers(second), 0) << second->error.err_msg1;
  EXPECT_EQ(set_of(second), set);
  EXPECT_EQ(db_sqltype_section(second)->writes.elem_infos[0], made);
  ASSERT_EQ(db_sqltype_buffer_element(second, &line), 0) << second->error.err_msg1;
  sizes(second, &elem_info, &ordinate);
  EXPECT_EQ(elem_info, 3);
  EXPECT_EQ(ordinate, 6);
}

TEST_F(ObjectPool, TheCloseFreesTheObjectsOfEverySetThatIsNotLent)
{
  DB_STREAM *first = open_stream(4);
  DB_STREAM *second = open_stream(4);
  ASSERT_TRUE(first && second);
  std::vector<double> xs;
  fetch_xs(first, xs);
  fetch_xs(second, xs);
  close(first);
  close(second);
  // Both sets hold the objects their streams' fetches made (ASan reports
  // any the close leaves).
  db.close();
  EXPECT_NE(log.text().find("db_cache_free::Spatial buffers          (2)\n"), std::string::npos)
      << log.text();
}

} // namespace
} // namespace vlmdb::test
