// The listing of every layer with the user's privileges, and the view
// layers of a base layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "gk_coordref.h"
#include "layers/scan/layer_scan.h"
#include "layers/tests/database/layers_connection.h"
#include "vlm_dblayers.h"

namespace vlmdb::test
{
namespace
{

constexpr const char *kOwner = "SCAN_OWNER";
constexpr const char *kStranger = "SCAN_STRANGER";

struct Listed {
  int32_t layer_id;
  VL_ERROR_CODE status;
  int32_t privileges;
};

class LayerScans : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_catalog_tables();
    const std::string user = test_user();
    Instance owner;
    ASSERT_EQ(owner.open(kOwner, login_password(kOwner)), 0);
    for (const std::string &sql : std::vector<std::string>{
             "CREATE TABLE parcels (a INTEGER)", "CREATE TABLE f2 (a INTEGER)",
             "CREATE TABLE roads (a INTEGER)", "CREATE TABLE f3 (a INTEGER)",
             "CREATE TABLE hidden (a INTEGER)", "CREATE TABLE f5 (a INTEGER)",
             "GRANT SELECT, UPDATE ON parcels TO " + user,
             "GRANT SELECT, UPDATE, INSERT ON f2 TO " + user, "GRANT SELECT ON roads TO " + user,
             "GRANT SELECT ON f5 TO " + user}) {
      db_execute_ddlsql(owner.get(), sql.c_str(), 0, DB_EXEC_COMMIT);
    }
    // A table F3 of another owner names no feature table of SCAN_OWNER's
    // layer 3.
    Instance stranger;
    ASSERT_EQ(stranger.open(kStranger, login_password(kStranger)), 0);
    for (const std::string &sql : std::vector<std::string>{
             std::string("CREATE TABLE f3 (a INTEGER)"), "GRANT SELECT, DELETE ON f3 TO " + user}) {
      db_execute_ddlsql(stranger.get(), sql.c_str(), 0, DB_EXEC_COMMIT);
    }
  }
  void SetUp() override
  {
    clear_layer_tables();
    add_spatial_reference(1);
    ASSERT_EQ(c.status, 0) << c->error.err_msg1;
  }
  void TearDown() override
  {
    GkCoordRefFree(record.coordref);
  }
  void layer(int32_t id, const std::string &owner, const std::string &table,
             const std::string &column = "SHAPE")
  {
    LayerRow r;
    r.layer_id = id;
    r.owner = owner;
    r.table = table;
    r.column = column;
    add_layer(r);
  }
  std::vector<Listed> list()
  {
    std::vector<Listed> listed;
    VL_ERROR_CODE status = DB_layer_first(c.get(), &record);
    while (status != -4 && listed.size() < 10000) {
      listed.push_back({record.layer_id, status, status == 0 ? record.privileges : 0});
      if (status != 0 && status != -25)
        break;
      status = DB_layer_next(c.get(), &record);
    }
    return listed;
  }

  LayersConnection c;
  VL_LAYERINFO record{};
};

TEST_F(LayerScans, AnEmptyLayersTableEndsAtTheFirstStep)
{
  EXPECT_EQ(DB_layer_first(c.get(), &record), -4);
  EXPECT_EQ(c->layer_scan, nullptr);
  EXPECT_EQ(DB_layer_next(c.get(), &record), -4) << "no listing open";
}

TEST_F(LayerScans, EveryLayerInIdOrderOverSeveralFetches)
{
  superuser_ok("INSERT INTO vlm.layers (layer_id, owner, table_name, spatial_column, eflags, "
               "layer_mask, gsize1, gsize2, gsize3, minx, miny, maxx, maxy, cdate, srid, "
               "base_layer_id) SELECT g, '" +
               std::string(test_user()) +
               "', 'T' || g, 'SHAPE', 16777218, 0, 100, 0, 0, 0, 0, 100, 100, 1000, 1, 0 FROM "
               "generate_series(1130, 1, -1) g");
  const std::vector<Listed> listed = list();
  ASSERT_EQ(listed.size(), 1130u);
  for (int32_t i = 0; i < 1130; ++i) {
    EXPECT_EQ(listed[i].layer_id, i + 1);
    EXPECT_EQ(listed[i].status, 0);
    EXPECT_EQ(listed[i].privileges, 0x1e);
  }
  EXPECT_STREQ(record.table, "T1130");
  EXPECT_DOUBLE_EQ(record.coordref->xyUnits, 1000);
  EXPECT_EQ(c->layer_scan, nullptr) << "gone after the last layer";
}

TEST_F(LayerScans, OtherOwnersLayersCarryTheirGrants)
{
  layer(1, test_user(), "MINE");
  layer(2, kOwner, "PARCELS");
  layer(3, kOwner, "ROADS");
  layer(4, kOwner, "HIDDEN");
  layer(5, kOwner, "PARCELS", "SHAPE2");
  layer(6, kOwner, "ROADS", "SHAPE2");
  const std::vector<Listed> listed = list();
  const Listed expected[] = {
      {1, 0, 0x1e}, {2, 0, 2 | 4}, // the table's and F2's common bits
      {3, -25, 0},                 // the F3 granted is another owner's: none on the feature table
      {4, -25, 0},                 // nothing granted
      {5, 0, 2},                   // the grants of PARCELS, which layer 2 also has, and F5's SELECT
      {6, -25, 0},                 // F6 is not granted
  };
  ASSERT_EQ(listed.size(), std::size(expected));
  for (std::size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(listed[i].layer_id, expected[i].layer_id);
    EXPECT_EQ(listed[i].status, expected[i].status) << expected[i].layer_id;
    EXPECT_EQ(listed[i].privileges, expected[i].privileges) << expected[i].layer_id;
  }
}

TEST_F(LayerScans, ANewListingStartsFromTheFirstLayer)
{
  for (int32_t id = 1; id <= 3; ++id)
    layer(id, test_user(), "T" + std::to_string(id));
  ASSERT_EQ(DB_layer_first(c.get(), &record), 0);
  ASSERT_EQ(DB_layer_next(c.get(), &record), 0);
  EXPECT_EQ(record.layer_id, 2);
  ASSERT_EQ(DB_layer_first(c.get(), &record), 0);
  EXPECT_EQ(record.layer_id, 1);
}

TEST_F(LayerScans, TheViewLayersOfABaseLayer)
{
  for (int32_t id = 1; id <= 13; ++id) {
    LayerRow r;
    r.layer_id = id;
    r.owner = test_user();
    r.table = "V" + std::to_string(id);
    r.base_layer_id = id == 1 ? 0 : 1;
    add_layer(r);
  }
  int32_t count = 0;
  int32_t *ids = nullptr;
  ASSERT_EQ(DB_view_layer_get_ids(c.get(), 1, &count, &ids), 0) << c->error.err_msg1;
  ASSERT_EQ(count, 12);
  std::vector<int32_t> got(ids, ids + count);
  std::sort(got.begin(), got.end());
  for (int32_t i = 0; i < 12; ++i)
    EXPECT_EQ(got[i], i + 2);
  std::free(ids);

  count = 0;
  ids = nullptr;
  ASSERT_EQ(DB_view_layer_get_ids(c.get(), 5, &count, &ids), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ids, nullptr);
}

} // namespace
} // namespace vlmdb::test
