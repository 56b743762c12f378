// Layer requests as a client reaches them: through the listener, a worker
// and the live cluster, with the public calls. The worker's layer creation
// and removal are not built yet: each request crosses the link and comes
// back -83, and the connection stays in step.
#include <gtest/gtest.h>


#include "hub_fixture.h"
#include "vlm_connection_api.h"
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

TEST_F(LayerRequests, CreationAndDeletionCrossTheLinkAndAnswerNotBuilt)
{
  for (const int32_t storage : {VL_STORAGE_SQL, VL_STORAGE_VLMBINARY}) {
    VL_LAYERINFO *layer = nullptr;
    ASSERT_EQ(VL_layerinfo_create(nullptr, &layer), 0);
    ASSERT_EQ(VL_layerinfo_set_spatial_column(layer, "E2E_NEW", "SHAPE"), 0);
    ASSERT_EQ(VL_layerinfo_set_shape_types(layer, 0x12), 0);
    ASSERT_EQ(VL_layerinfo_set_storage_type(layer, storage), 0);
    ASSERT_EQ(VL_layerinfo_set_grid_sizes(layer, 1000, 0, 0), 0);
    EXPECT_EQ(VL_layer_create(connection, layer, 10, 4), -83) << storage;
    VL_layerinfo_free(layer);
  }
  EXPECT_EQ(VL_layer_delete(connection, "E2E_NEW", "SHAPE"), -83);
  EXPECT_EQ(connection->link_lost, 0);
}

} // namespace
} // namespace layer_requests_end_to_end_test
