// Layer requests as a client reaches them: through the listener, a worker
// and the live cluster, with the public calls: a layer made on the user's
// own table, read back and removed. Layers in an SQL type are not built
// yet: that request crosses the link and comes back -83, and the
// connection stays in step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "client_statements.h"
#include "hub_fixture.h"
#include "vlm_connection_api.h"
#include "vlm_coordref_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"

namespace layer_requests_end_to_end_test
{
namespace
{

using namespace hub_test;

class LayerRequests : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_GT(hub.pid, 0);
    connection = connect();
    ASSERT_NE(connection, nullptr);
  }
  void TearDown() override
  {
    if (connection != nullptr)
      VL_connection_free(connection);
  }
  VL_CONNECTION *connect()
  {
    VL_ERROR error{};
    VL_CONNECTION *made = nullptr;
    EXPECT_EQ(VL_connection_create("localhost", hub.service.c_str(), "", DB_TEST_USER,
                                   worker_test::login_password().c_str(), &error, &made),
              0)
        << error.vlm_error << " " << error.err_msg1;
    return made;
  }
  Hub &hub = plain_hub();
  VL_CONNECTION *connection = nullptr;
};

// A record of a layer of lines and areas on `table`.SHAPE over (0, 0) to
// (1000, 1000) in the given storage.
VL_LAYERINFO *layer_record(const char *table, int32_t storage)
{
  VL_COORDREF *coordref = nullptr;
  EXPECT_EQ(VL_coordref_create(&coordref), 0);
  const VL_ENVELOPE extent{0, 0, 1000, 1000};
  EXPECT_EQ(VL_coordref_set_xy_by_envelope(coordref, &extent), 0);
  VL_LAYERINFO *layer = nullptr;
  EXPECT_EQ(VL_layerinfo_create(coordref, &layer), 0);
  VL_coordref_free(coordref);
  EXPECT_EQ(VL_layerinfo_set_spatial_column(layer, table, "SHAPE"), 0);
  EXPECT_EQ(VL_layerinfo_set_shape_types(layer, 0x12), 0);
  EXPECT_EQ(VL_layerinfo_set_storage_type(layer, storage), 0);
  EXPECT_EQ(VL_layerinfo_set_grid_sizes(layer, 100, 0, 0), 0);
  EXPECT_EQ(VL_layerinfo_set_envelope(layer, &extent), 0);
  return layer;
}

TEST_F(LayerRequests, ABinaryLayerIsMadeOnTheUsersTableAndReadBack)
{
  ASSERT_EQ(stream_test::client_statement(connection,
                                          "CREATE TABLE E2E_ROADS (ID INTEGER, SHAPE INTEGER)"),
            0);
  VL_LAYERINFO *layer = layer_record("E2E_ROADS", VL_STORAGE_VLMBINARY);
  ASSERT_EQ(VL_layer_create(connection, layer, 10, 4), 0) << connection->error.err_msg1;
  // The same layer again is refused and leaves the first one whole.
  EXPECT_NE(VL_layer_create(connection, layer, 10, 4), 0);
  VL_layerinfo_free(layer);

  VL_LAYERINFO *read = nullptr;
  ASSERT_EQ(VL_layerinfo_create(nullptr, &read), 0);
  ASSERT_EQ(VL_layer_get_info(connection, "E2E_ROADS", "SHAPE", read), 0);
  int32_t storage = 0, id = 0;
  EXPECT_EQ(VL_layerinfo_get_storage_type(read, &storage), 0);
  EXPECT_EQ(storage, VL_STORAGE_VLMBINARY);
  EXPECT_EQ(VL_layerinfo_get_id(read, &id), 0);
  EXPECT_GT(id, 0);
  VL_layerinfo_free(read);

  VL_LAYERINFO **list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_layer_get_info_list(connection, &list, &count), 0);
  int32_t found = 0;
  for (int32_t i = 0; i < count; ++i) {
    char table[VL_QUALIFIED_NAME_SIZE] = "", column[VL_QUALIFIED_NAME_SIZE] = "";
    ASSERT_EQ(VL_layerinfo_get_spatial_column(list[i], table, column), 0);
    if (std::strstr(table, "E2E_ROADS") != nullptr)
      ++found;
  }
  EXPECT_EQ(found, 1);
  VL_layer_free_info_list(count, list);
  EXPECT_EQ(connection->link_lost, 0);
}

TEST_F(LayerRequests, ALayerMadeAndRemovedLeavesNoTableTriggerOrDefinition)
{
  ASSERT_EQ(stream_test::client_statement(connection,
                                          "CREATE TABLE E2E_GONE (ID INTEGER, SHAPE INTEGER)"),
            0);
  VL_LAYERINFO *layer = layer_record("E2E_GONE", VL_STORAGE_VLMBINARY);
  ASSERT_EQ(VL_layer_create(connection, layer, 10, 4), 0) << connection->error.err_msg1;
  ASSERT_EQ(VL_layer_get_info(connection, "E2E_GONE", "SHAPE", layer), 0);
  int32_t id = 0;
  EXPECT_EQ(VL_layerinfo_get_id(layer, &id), 0);
  VL_layerinfo_free(layer);

  ASSERT_EQ(VL_layer_delete(connection, "E2E_GONE", "SHAPE"), 0) << connection->error.err_msg1;
  const std::string suffix = std::to_string(id);
  EXPECT_EQ(worker_test::worker_database->superuser(
                "SELECT (SELECT count(*) FROM vlm.layers WHERE layer_id = " + suffix +
                ") || '|' || (SELECT count(*) FROM pg_tables WHERE tablename IN ('f" + suffix +
                "', 's" + suffix +
                "')) || '|' || (SELECT count(*) FROM pg_trigger WHERE tgname "
                "ILIKE 'spcol_del_cascade_" +
                suffix + "%')"),
            "0|0|0");
  EXPECT_EQ(VL_layer_delete(connection, "E2E_GONE", "SHAPE"), -20);
  EXPECT_EQ(connection->link_lost, 0);
}

TEST_F(LayerRequests, SqlTypeLayersCrossTheLinkAndAnswerNotBuilt)
{
  ASSERT_EQ(
      stream_test::client_statement(connection, "CREATE TABLE E2E_NEW (ID INTEGER, SHAPE INTEGER)"),
      0);
  VL_LAYERINFO *layer = layer_record("E2E_NEW", VL_STORAGE_SQL);
  EXPECT_EQ(VL_layer_create(connection, layer, 10, 4), -83);
  VL_layerinfo_free(layer);
  EXPECT_EQ(connection->link_lost, 0);
}

} // namespace
} // namespace layer_requests_end_to_end_test
