// Oracle srids checked against the coordinate system catalogue, and the
// spatial references of the layers they concern.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dbtune/layer_config.h"
#include "gk_coordref.h"
#include "layers/sdo/sdo_layer_coordref.h"
#include "layers/sdo/sdo_metadata.h"
#include "layers/sdo_layers/sdo_spatial_refs.h"
#include "layers/tests/database/layers_connection.h"

namespace vlmdb::test
{
namespace
{

constexpr int32_t kExternal = 0x08000000;

class SdoSpatialRefs : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_catalog_tables();
  }
  void SetUp() override
  {
    clear_layer_tables();
    ASSERT_EQ(c.status, 0) << c->error.err_msg1;
    ASSERT_EQ(GkCoordRefCreate(&layer.coordref), 0);
    layer.layer_id = 1;
    std::snprintf(layer.owner, sizeof layer.owner, "%s", test_user());
    std::snprintf(layer.table, sizeof layer.table, "ROADS");
    std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "SHAPE");
  }
  void TearDown() override
  {
    GkCoordRefFree(layer.coordref);
  }
  void add_user(int32_t layer_id, int32_t srid, int32_t eflags = 0x01000002)
  {
    LayerRow row;
    row.layer_id = layer_id;
    row.owner = test_user();
    row.table = "ROADS" + std::to_string(layer_id);
    row.srid = srid;
    row.eflags = eflags;
    add_layer(row);
  }
  std::string reference(int32_t srid)
  {
    return superuser("SELECT auth_srid || '|' || auth_name || '|' || substr(srtext, 1, 14) FROM "
                     "vlm.spatial_references WHERE srid = " +
                     std::to_string(srid));
  }

  LayersConnection c;
  VL_LAYERINFO layer{};
};

TEST_F(SdoSpatialRefs, TheCatalogueHoldsTheTextOfAnOracleSrid)
{
  char text[DB_CS_SRS_TEXT_SIZE];
  ASSERT_EQ(db_sqltype_select_cs_srs_text(c.get(), 4326, text), 0) << c->error.err_msg1;
  EXPECT_EQ(std::string(text).rfind("GEOGCS[\"WGS 84\"", 0), 0u) << text;
  EXPECT_EQ(db_sqltype_select_cs_srs_text(c.get(), 999999, text), -255);
  EXPECT_STREQ(text, "");
}

TEST_F(SdoSpatialRefs, AnSridMissingFromTheCatalogueKeepsTheLayersOwnSystem)
{
  int32_t srid = -1;
  ASSERT_EQ(db_sqltype_validate_spatial_ref_text(c.get(), &layer, 999999, &srid), 0);
  EXPECT_EQ(srid, 0);
  EXPECT_NE(c.log.text().find("DBTune SDO_SRID (999999) does not exits in mdsys.CS_SRS"),
            std::string::npos);
}

TEST_F(SdoSpatialRefs, TheSameSystemLeavesTheReferenceAlone)
{
  char text[DB_CS_SRS_TEXT_SIZE];
  ASSERT_EQ(db_sqltype_select_cs_srs_text(c.get(), 4326, text), 0);
  add_spatial_reference(1, 1000, text);
  add_user(1, 1);
  layer.coordref->text = strdup(text);
  layer.coordref->srid = 1;
  int32_t srid = 0;
  ASSERT_EQ(db_sqltype_validate_spatial_ref_text(c.get(), &layer, 4326, &srid), 0);
  EXPECT_EQ(srid, 4326);
  EXPECT_EQ(reference(1), "");
}

TEST_F(SdoSpatialRefs, AnotherSystemRewritesTheReferenceOfItsOnlyLayer)
{
  add_spatial_reference(1);
  add_user(1, 1);
  layer.coordref->srid = 1;
  int32_t srid = 0;
  ASSERT_EQ(db_sqltype_validate_spatial_ref_text(c.get(), &layer, 4326, &srid), 0)
      << c->error.err_msg1 << c->error.err_msg2;
  EXPECT_EQ(srid, 4326);
  EXPECT_EQ(reference(1).substr(0, 11), "4326|ORACLE");
  EXPECT_EQ(reference(1).substr(reference(1).size() - 14), "GEOGCS[\"WGS 84");
}

TEST_F(SdoSpatialRefs, ASharedReferenceIsCopiedUnlessTheLayersMayShareIt)
{
  add_spatial_reference(1);
  add_user(1, 1);
  add_user(2, 1);
  layer.coordref->srid = 1;
  int32_t srid = 0;
  ASSERT_EQ(db_sqltype_validate_spatial_ref_text(c.get(), &layer, 4326, &srid), 0)
      << c->error.err_msg1 << c->error.err_msg2;
  EXPECT_EQ(reference(1), "");
  EXPECT_EQ(reference(2).substr(0, 4), "4326");
  EXPECT_EQ(superuser("SELECT string_agg(layer_id || ':' || srid, ' ' ORDER BY layer_id) FROM "
                      "vlm.layers"),
            "1:2 2:1");

  // Layers in external storage with equal (here: no) dimension information
  // may share the reference.
  int32_t shared = 0;
  superuser_ok("UPDATE vlm.layers SET eflags = " + std::to_string(kExternal) + ", srid = 1");
  ASSERT_EQ(db_check_shared_srid_conditions(c.get(), &layer, 1, 2, &shared), 0);
  EXPECT_EQ(shared, 1);
  superuser_ok("UPDATE vlm.layers SET eflags = 2 WHERE layer_id = 2");
  ASSERT_EQ(db_check_shared_srid_conditions(c.get(), &layer, 1, 2, &shared), 0);
  EXPECT_EQ(shared, 0);
}

TEST_F(SdoSpatialRefs, ALookUpWithoutAnEqualRowAnswersNotFound)
{
  add_spatial_reference(3);
  VL_SPATIALREF record{};
  record.coordref = layer.coordref;
  VL_COORDREF &c_ = *layer.coordref;
  c_.falseX = c_.falseY = c_.falseZ = c_.falseM = 0;
  c_.xyUnits = 1000;
  c_.zUnits = c_.mUnits = 1;
  c_.precisionFlags = 0;
  int32_t srid = 0;
  ASSERT_EQ(db_sref_lookup_srid(c.get(), &record, &srid), 0) << c->error.err_msg1;
  EXPECT_EQ(srid, 3);
  layer.coordref->xyUnits = 10;
  EXPECT_EQ(db_sref_lookup_srid(c.get(), &record, &srid), -255);
}

// A layer's metadata record built with the srid its keyword sets: the
// srid checked against the catalogue first, geographic ones geodetic.
TEST_F(SdoSpatialRefs, AConfiguredSridIsCheckedBeforeTheMetadataIsBuilt)
{
  struct Case {
    int32_t configured;
    int32_t srid;
    bool geodetic;
    double min_x, max_x, tolerance;
  };
  const Case cases[] = {
      {4326, 4326, true, -180.0, 180.0, 0.001},
      {32633, 32633, false, 10.0, 20.0, 0.001},
      {999999, 0, false, 10.0, 20.0, 0.001}, // not in the catalogue: no srid, logged
  };
  for (const Case &k : cases) {
    clear_layer_tables();
    add_spatial_reference(1);
    add_user(1, 1, kExternal);
    layer.coordref->srid = 1;
    layer.layer_mask = 0;
    layer.envelope = {10.0, 30.0, 20.0, 40.0};
    DB_LAYER_CONFIG config;
    S_init_layer_config(&config);
    config.SDO_SRID = k.configured;
    DB_SDO_METADATA metadata{};
    ASSERT_EQ(db_sqltype_get_sdo_metadata(c.get(), &layer, &config, 0, &metadata), 0)
        << k.configured << c->error.err_msg1;
    EXPECT_EQ(metadata.srid, k.srid) << k.configured;
    EXPECT_EQ((layer.layer_mask & DB_LAYER_MASK_GEODETIC) != 0, k.geodetic) << k.configured;
    ASSERT_EQ(metadata.dimension_count, 2);
    EXPECT_EQ(metadata.dimensions[0].lower_bound, k.min_x) << k.configured;
    EXPECT_EQ(metadata.dimensions[0].upper_bound, k.max_x) << k.configured;
    EXPECT_EQ(metadata.dimensions[1].tolerance, k.tolerance) << k.configured;
  }
}

} // namespace
} // namespace vlmdb::test
