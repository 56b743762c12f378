// The server packages of layers called with the blocks the layer definition
// writers send: LAYERS and GEOMETRY_COLUMNS rows written, changed and
// removed by their owner only, and a spatial column registered in one step.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/package_call.h"
#include "layers/tests/database/layer_package_blocks.h"
#include "layers/tests/database/layers_connection.h"

namespace vlmdb::test
{
namespace
{

class LayersPackage : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_catalog_tables();
  }
  void SetUp() override
  {
    clear_layer_tables();
    add_spatial_reference(1);
    ASSERT_EQ(c.status, 0) << c->error.err_msg1;
  }
  // Commits the connection's work and answers a query as the superuser.
  std::string committed(const std::string &sql)
  {
    EXPECT_EQ(db_transaction_commit(c.get()), 0);
    return superuser(sql);
  }
  VL_ERROR_CODE call(const std::string &body, Block values = Block())
  {
    return values.call(c.get(), "BEGIN /* Velmor plsql */ " + body + kEnd);
  }

  LayersConnection c;
};

TEST_F(LayersPackage, AnOwnerInsertsChangesAndRemovesItsLayer)
{
  const std::string owner = test_user();
  ASSERT_EQ(insert_values(7, owner, "ROADS").call(c.get(), kInsertBlock), 0) << c->error.err_msg2;
  EXPECT_EQ(committed("SELECT layer_id || owner || table_name || coalesce(description, '-') || "
                      "coalesce(minz::text, '-') FROM vlm.layers"),
            "7" + owner + "ROADSroads-");
  EXPECT_EQ(superuser("SELECT f_table_name || g_table_name || srid FROM vlm.geometry_columns"),
            "ROADSF71");

  ASSERT_EQ(call("vlm.layers_util.update_layer_mask (:layer_id,:layer_mask);",
                 Block().integer(":layer_id", 7).integer(":layer_mask", 2)),
            0);
  ASSERT_EQ(call("vlm.layers_util.change_layer_table_name (:table_name, :layer_id);",
                 Block().text(":table_name", "STREETS").integer(":layer_id", 7)),
            0);
  EXPECT_EQ(committed("SELECT table_name || layer_mask FROM vlm.layers"), "STREETS2");
  EXPECT_EQ(superuser("SELECT f_table_name || g_table_name FROM vlm.geometry_columns"),
            "STREETSF7");

  ASSERT_EQ(call("vlm.layers_util.delete_layer (:layer_id);", Block().integer(":layer_id", 7)), 0);
  EXPECT_EQ(committed("SELECT count(*) FROM vlm.layers"), "0");
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.geometry_columns"), "0");
}

TEST_F(LayersPackage, TheExtentAndTheAlterableColumnsAreRewritten)
{
  ASSERT_EQ(insert_values(7, test_user(), "ROADS").call(c.get(), kInsertBlock), 0);
  const std::string extent =
      std::string("DECLARE layer_id  vlm.layers_util.layer_id_t; minx      "
                  "vlm.layers.minx%TYPE; miny      vlm.layers.miny%TYPE; maxx      "
                  "vlm.layers.maxx%TYPE; maxy      vlm.layers.maxy%TYPE; minz      "
                  "vlm.layers.minz%TYPE; minm      vlm.layers.minm%TYPE; maxz      "
                  "vlm.layers.maxz%TYPE; maxm      vlm.layers.maxm%TYPE; BEGIN /* Velmor plsql */ "
                  "layer_id := :wanted_layer_id; minx     := :new_minx; miny     := :new_miny; "
                  "maxx     := :new_maxx; maxy     := :new_maxy; minz     := :new_minz; minm     "
                  ":= :new_minm; maxz     := :new_maxz; maxm     := :new_maxm; "
                  "vlm.layers_util.update_layer_extent (layer_id, minx, miny, maxx, maxy, minz, "
                  "minm, maxz, maxm);") +
      kEnd;
  ASSERT_EQ(Block()
                .integer(":wanted_layer_id", 7)
                .number(":new_minx", -1.25)
                .number(":new_miny", -2)
                .number(":new_maxx", 30)
                .number(":new_maxy", 40)
                .number(":new_minz", 0.1)
                .null(":new_minm", SQLT_FLT)
                .number(":new_maxz", 0.7)
                .null(":new_maxm", SQLT_FLT)
                .call(c.get(), extent),
            0)
      << c->error.err_msg2;
  EXPECT_EQ(committed("SELECT minx || ' ' || maxy || ' ' || minz || ' ' || coalesce(minm::text, "
                      "'-') FROM vlm.layers"),
            "-1.25 40 0.1 -");
  const std::string update =
      std::string("DECLARE layer  vlm.layers_util.layer_record_t; BEGIN /* Velmor plsql */ "
                  "layer.layer_id := :layer_id; layer.description := :description; layer.gsize1 "
                  ":= :gsize1; layer.gsize2 := :gsize2; layer.gsize3 := :gsize3; layer.minx := "
                  ":minx; layer.miny := :miny; layer.maxx := :maxx; layer.maxy := :maxy; "
                  "layer.minz := :minz; layer.minm := :minm; layer.maxz := :maxz; layer.maxm := "
                  ":maxm; layer.eflags := :eflags; layer.layer_mask := :layer_mask; "
                  "layer.layer_config := :layer_config; layer.optimal_array_size := "
                  ":optimal_array_size; layer.stats_date := :stats_date; layer.minimum_id := "
                  ":minimum_id; vlm.layers_util.update_layer (layer);") +
      kEnd;
  Block changed;
  changed.integer(":layer_id", 7).text(":description", "main roads").number(":gsize1", 50);
  changed.number(":gsize2", 0).number(":gsize3", 0).number(":minx", 0).number(":miny", 0);
  changed.number(":maxx", 1).number(":maxy", 1).null(":minz", SQLT_FLT).null(":minm", SQLT_FLT);
  changed.null(":maxz", SQLT_FLT).null(":maxm", SQLT_FLT).integer(":eflags", 0x10000012);
  changed.integer(":layer_mask", 4).text(":layer_config", "DEFAULTS");
  changed.integer(":optimal_array_size", 300).null(":stats_date").integer(":minimum_id", 9);
  ASSERT_EQ(changed.call(c.get(), update), 0) << c->error.err_msg2;
  EXPECT_EQ(committed("SELECT description || gsize1 || eflags || layer_config || minimum_id || "
                      "coalesce(minz::text, '-') FROM vlm.layers"),
            "main roads50268435474DEFAULTS9-");
}

TEST_F(LayersPackage, OnlyTheOwnerOrVlmChangesALayer)
{
  LayerRow theirs;
  theirs.layer_id = 8;
  theirs.owner = "SOMEONE_ELSE";
  add_layer(theirs);
  EXPECT_EQ(insert_values(9, "SOMEONE_ELSE", "RIVERS").call(c.get(), kInsertBlock), -25);
  for (const char *body : {"vlm.layers_util.delete_layer (:layer_id);",
                           "vlm.layers_util.update_layer_mask (:layer_id, 0);",
                           "vlm.layers_util.change_layer_table_name ('X', :layer_id);",
                           "vlm.layers_util.update_spatial_references (:layer_id, 'X');"}) {
    EXPECT_EQ(call(body, Block().integer(":layer_id", 8)), -25) << body;
    EXPECT_EQ(c->error.ext_error, 0);
    EXPECT_EQ(call(body, Block().integer(":layer_id", 99)), -20) << body;
  }
  EXPECT_EQ(committed("SELECT count(*) || table_name FROM vlm.layers GROUP BY table_name"),
            "1ROADS");

  const AdminInstance vlm = open_admin();
  EXPECT_EQ(
      Block()
          .integer(":layer_id", 8)
          .call(vlm.get(), std::string("BEGIN /* Velmor plsql */ vlm.layers_util.update_layer_mask "
                                       "(:layer_id, 6);") +
                               kEnd),
      0);
}

TEST_F(LayersPackage, ASharedSpatialReferenceKeepsItsText)
{
  LayerRow mine;
  mine.layer_id = 7;
  mine.owner = test_user();
  add_layer(mine);
  const std::string body = "vlm.layers_util.update_spatial_references (:layer_id, :srtext);";
  ASSERT_EQ(call(body, Block().integer(":layer_id", 7).text(":srtext", "PROJCS[\"a\"]")), 0);
  EXPECT_EQ(committed("SELECT srtext FROM vlm.spatial_references"), "PROJCS[\"a\"]");
  superuser_ok("INSERT INTO vlm.raster_columns (rastercolumn_id, owner, table_name, raster_column, "
               "cdate, base_rastercolumn_id, rastercolumn_mask, srid) VALUES (1, 'X', 'IMAGES', "
               "'IMAGE', 0, 0, 0, 1)");
  EXPECT_EQ(call(body, Block().integer(":layer_id", 7).text(":srtext", "PROJCS[\"b\"]")), -25);
  EXPECT_EQ(committed("SELECT srtext FROM vlm.spatial_references"), "PROJCS[\"a\"]");
}

TEST_F(LayersPackage, ARegistrationWritesItsThreeRowsOrNone)
{
  const std::string owner = test_user();
  const std::string block =
      std::string("DECLARE layer         vlm.layers_util.layer_record_t; gcol          "
                  "vlm.layers_util.geocol_record_t;registration  "
                  "vlm.registry_util.registration_record_t; BEGIN /* Velmor plsql */ "
                  "layer.layer_id := :layer_id; layer.owner := :l_owner; layer.table_name := "
                  ":l_table_name; layer.spatial_column := 'SHAPE'; layer.eflags := 134217746; "
                  "layer.layer_mask := 0; layer.gsize1 := 0; layer.gsize2 := 0; layer.gsize3 := "
                  "0; layer.minx := 0; layer.miny := 0; layer.maxx := 1; layer.maxy := 1; "
                  "layer.cdate := 1; layer.minimum_id := 1; layer.srid := 1; "
                  "layer.base_layer_id := 0; gcol.f_table_schema := :l_owner; gcol.f_table_name "
                  ":= :l_table_name; gcol.f_geometry_column := 'SHAPE'; gcol.g_table_schema := "
                  ":l_owner; gcol.g_table_name := :l_table_name; gcol.storage_type := 0; "
                  "gcol.srid := 1; registration.registration_id := :registration_id; "
                  "registration.table_name := :l_table_name; registration.owner := :l_owner; "
                  "registration.object_flags := 4; registration.registration_date := 1; "
                  "registration.minimum_id := 1; vlm.sdo_util.register_layer "
                  "(layer,gcol,registration);") +
      kEnd;
  const auto values = [&](int32_t layer, int32_t registration, const std::string &table) {
    return Block()
        .integer(":layer_id", layer)
        .text(":l_owner", owner)
        .text(":l_table_name", table)
        .integer(":registration_id", registration);
  };
  ASSERT_EQ(values(7, 3, "PARCELS").call(c.get(), block), 0) << c->error.err_msg2;
  EXPECT_EQ(values(8, 3, "LOTS").call(c.get(), block), -51) << "the registration id is taken";
  EXPECT_EQ(committed("SELECT string_agg(table_name, ',') FROM vlm.layers"), "PARCELS");
  EXPECT_EQ(superuser("SELECT string_agg(f_table_name, ',') FROM vlm.geometry_columns"), "PARCELS");
  EXPECT_EQ(superuser("SELECT string_agg(table_name || object_flags, ',') FROM vlm.table_registry"),
            "PARCELS4");
}

} // namespace
} // namespace vlmdb::test
