// The layer look-ups end to end on the live cluster: a layer written through
// the server package, read through the worker's handlers of requests 6 (by
// id) and 7 (by table and column) from the DBMS layer's layers cache.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gk_coordref.h"
#include "layers/tests/database/layer_package_blocks.h"
#include "layers/tests/database/layers_connection.h"
#include "main/handlers/tests/handler_harness.h"
#include "vlm_channel_records.h"
#include "vlm_dblayers.h"

namespace vlmdb::test
{
namespace
{

constexpr int32_t kLayerId = 7;

// A layer record able to take a reply's coordinate reference.
struct ReceivedLayer {
  VL_LAYERINFO layer{};
  ReceivedLayer()
  {
    EXPECT_EQ(GkCoordRefCreate(&layer.coordref), 0);
    layer.coordref->text = static_cast<char *>(std::calloc(1, DB_LAYER_COORDSYS_TEXT_SIZE));
  }
  ~ReceivedLayer()
  {
    GkCoordRefFree(layer.coordref);
  }
};

class LayerRequests : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_catalog_tables();
  }
  void SetUp() override
  {
    ASSERT_EQ(c.status, 0) << c->error.err_msg1;
    clear_layer_tables();
    add_spatial_reference(1);
    ASSERT_EQ(insert_values(kLayerId, test_user(), "PARCELS").call(c.get(), kInsertBlock), 0)
        << c->error.err_msg2;
    ASSERT_EQ(db_transaction_commit(c.get()), 0);
    h.conn.dbms = c.get();
    std::snprintf(h.conn.converted_user_name, sizeof h.conn.converted_user_name, "%s",
                  test_user());
  }
  // Runs the handler; the status of its reply (also its result), and the
  // reply's layer when the status is 0.
  int32_t reply(int32_t code, ReceivedLayer &received)
  {
    const int result = h.run(code);
    const int32_t status = h.read_long();
    EXPECT_EQ(result, status);
    if (status == 0)
      EXPECT_EQ(CH_read_layer(h.client, &received.layer), 0);
    return status;
  }
  int32_t by_id(int32_t id, ReceivedLayer &received)
  {
    EXPECT_EQ(CH_write_long(h.client, id), 0);
    return reply(6, received);
  }
  int32_t by_name(const char *table, const char *column, ReceivedLayer &received)
  {
    EXPECT_EQ(CH_write_string(h.client, table), 0);
    EXPECT_EQ(CH_write_string(h.client, column), 0);
    return reply(7, received);
  }

  LayersConnection c;
  handler_test::Harness h;
};

TEST_F(LayerRequests, ALayerWrittenByThePackageReadsTheSameByIdAndByTable)
{
  ReceivedLayer first, second;
  ASSERT_EQ(by_id(kLayerId, first), 0) << c->error.err_msg1;
  ASSERT_EQ(by_name("parcels", "shape", second), 0) << c->error.err_msg1;

  for (const VL_LAYERINFO *layer : {&first.layer, &second.layer}) {
    EXPECT_EQ(layer->layer_id, kLayerId);
    EXPECT_STREQ(layer->owner, test_user());
    EXPECT_STREQ(layer->table, "PARCELS");
    EXPECT_STREQ(layer->spatial_column, "SHAPE");
    EXPECT_STREQ(layer->description, "roads");
    EXPECT_EQ(layer->eflags, 0x01000012);
    EXPECT_EQ(layer->privileges, 0x1e);
    EXPECT_EQ(layer->minimum_id, 1u);
    EXPECT_DOUBLE_EQ(layer->envelope.maxx, 10);
    EXPECT_DOUBLE_EQ(layer->zm_extent.minz, 9.999e35);
    EXPECT_DOUBLE_EQ(layer->zm_extent.maxm, -9.999e35);
    EXPECT_EQ(layer->coordref->srid, 1);
    EXPECT_DOUBLE_EQ(layer->coordref->xyUnits, 1000);
    EXPECT_STREQ(layer->coordref->text, "UNKNOWN");
  }
  // An owner-qualified table finds the same cached layer.
  ReceivedLayer qualified;
  ASSERT_EQ(by_name((std::string(test_user()) + ".PARCELS").c_str(), "", qualified), 0);
  EXPECT_EQ(qualified.layer.layer_id, kLayerId);
}

TEST_F(LayerRequests, AMissingLayerAnswersLayerNotFound)
{
  ReceivedLayer unused;
  EXPECT_EQ(by_id(kLayerId + 1, unused), -20);
  EXPECT_EQ(by_name("PARCELS", "OTHER_SHAPE", unused), -20);
  EXPECT_EQ(by_name("ROADS", "", unused), -20);
  EXPECT_EQ(h.waiting(), 0);
}

} // namespace
} // namespace vlmdb::test
