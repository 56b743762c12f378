// Layers as a client reaches them: through the listener, a worker and the
// live cluster, with the public calls. A table with a spatial column and
// its geometry metadata becomes a layer when the layers are listed; the
// list is served from the connection's copy until another connection
// alters the layer; locks, grants, statistics and extents answer from the
// database. The worker's layer creation is not built yet.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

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

constexpr char kTable[] = "E2E_ROADS";
constexpr char kColumn[] = "SHAPE";

std::string sql(const std::string &statement)
{
  return worker_test::worker_database->superuser(statement);
}

class LayerRequests : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    const std::string owner = std::string("\"") + DB_TEST_USER + "\"";
    sql("DROP TABLE IF EXISTS " + owner + ".\"E2E_ROADS\"");
    sql("DELETE FROM mdsys.sdo_geom_metadata_table WHERE sdo_table_name = 'E2E_ROADS'");
    sql("CREATE TABLE " + owner + ".\"E2E_ROADS\" (\"ID\" integer, \"SHAPE\" mdsys.sdo_geometry)");
    sql("ALTER TABLE " + owner + ".\"E2E_ROADS\" OWNER TO " + owner);
    for (const char *point : {"1, 10, 20", "2, 30, 5", "3, 12, 44"})
      sql("INSERT INTO " + owner +
          ".\"E2E_ROADS\" SELECT v[1], mdsys.sdo_geometry(2001, NULL, "
          "mdsys.sdo_point_type(v[2], v[3], NULL), NULL, NULL) FROM (SELECT ARRAY[" +
          std::string(point) + "]::numeric[] AS v) p");
    sql(std::string("INSERT INTO mdsys.sdo_geom_metadata_table VALUES ('") + DB_TEST_USER +
        "', 'E2E_ROADS', 'SHAPE', mdsys.sdo_dim_array(mdsys.sdo_dim_element('X', 0, 1000, "
        "0.0005), mdsys.sdo_dim_element('Y', 0, 1000, 0.0005)), NULL)");
  }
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
  // The roads layer from the list: its index in `list`, or -1.
  static int32_t find_roads(VL_LAYERINFO **list, int32_t count)
  {
    for (int32_t i = 0; i < count; ++i)
      if (strcasecmp(list[i]->table, kTable) == 0)
        return i;
    return -1;
  }

  Hub &hub = plain_hub();
  VL_CONNECTION *connection = nullptr;
};

TEST_F(LayerRequests, TheListIsServedFromTheCacheUntilAnotherConnectionAltersALayer)
{
  VL_LAYERINFO **first = nullptr, **second = nullptr, **third = nullptr;
  int32_t first_count = 0, second_count = 0, third_count = 0;
  ASSERT_EQ(VL_layer_get_info_list(connection, &first, &first_count), 0)
      << connection->error.err_msg1;
  const int32_t roads = find_roads(first, first_count);
  ASSERT_GE(roads, 0);
  ASSERT_EQ(VL_layer_get_info_list(connection, &second, &second_count), 0);
  EXPECT_EQ(second_count, first_count);
  EXPECT_EQ(second[roads]->layer_id, first[roads]->layer_id);

  VL_CONNECTION *other = connect();
  ASSERT_NE(other, nullptr);
  VL_LAYERINFO *layer = nullptr;
  ASSERT_EQ(VL_layerinfo_create(nullptr, &layer), 0);
  ASSERT_EQ(VL_layer_get_info(other, kTable, kColumn, layer), 0) << other->error.err_msg1;
  ASSERT_EQ(VL_layerinfo_set_description(layer, "altered elsewhere"), 0);
  EXPECT_EQ(VL_layer_alter(other, layer), 0) << other->error.err_msg1;
  VL_layerinfo_free(layer);
  VL_connection_free(other);

  ASSERT_EQ(VL_layer_get_info_list(connection, &third, &third_count), 0);
  const int32_t again = find_roads(third, third_count);
  ASSERT_GE(again, 0);
  EXPECT_STREQ(third[again]->description, "altered elsewhere");
  VL_layer_free_info_list(first_count, first);
  VL_layer_free_info_list(second_count, second);
  VL_layer_free_info_list(third_count, third);
}

TEST_F(LayerRequests, TheExtentEqualsTheDatabasesAndLocksAndStatisticsAnswer)
{
  VL_ENVELOPE e{};
  double minz = 0, maxz = 0;
  ASSERT_EQ(VL_layer_calculate_extent(connection, kTable, kColumn, 0, &e, &minz, &maxz, nullptr), 0)
      << connection->error.err_msg1;
  const std::string expected =
      sql(std::string(
              "SELECT ST_XMin(b) || ' ' || ST_YMin(b) || ' ' || ST_XMax(b) || ' ' || "
              "ST_YMax(b) FROM (SELECT postgis.ST_Extent(mdsys.sdo_postgis(\"SHAPE\")) b FROM \"") +
          DB_TEST_USER + "\".\"E2E_ROADS\") e");
  char got[128];
  std::snprintf(got, sizeof got, "%g %g %g %g", e.minx, e.miny, e.maxx, e.maxy);
  EXPECT_EQ(got, expected);

  const VL_ENVELOPE area = {0, 0, 15, 25};
  EXPECT_EQ(VL_layer_lock_area(connection, kTable, kColumn, VL_WRITE_LOCK, &area), 0)
      << connection->error.err_msg1;
  int32_t count = 0;
  VL_LAYER_LOCKS *locks = nullptr;
  ASSERT_EQ(VL_layer_get_locks(connection, kTable, kColumn, &count, &locks), 0)
      << connection->error.err_msg1;
  EXPECT_EQ(count, 1);
  VL_layer_free_locks(locks);
  EXPECT_EQ(VL_connection_free_all_locks(connection), 0);

  VL_LAYER_STATS stats{};
  ASSERT_EQ(VL_layer_get_statistics(connection, kTable, kColumn, &stats), 0)
      << connection->error.err_msg1;
  EXPECT_EQ(stats.TotalFeatures, 3);
  EXPECT_EQ(connection->link_lost, 0);
}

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
