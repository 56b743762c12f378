// The dimensions of a layer's metadata record, the insert statement by
// release and the gtypes of the shape kinds emptied.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <string>

#include "core/layer_storage.h"
#include "layers/sdo/sdo_metadata.h"
#include "layers/sdo/sdo_metadata_dimensions.h"
#include "layers/sdo/sdo_null_shapes.h"

namespace
{

// A layer of envelope 10..20 x 30..40 and a cleared storage record.
class LayerDimensions : public ::testing::Test
{
protected:
  LayerDimensions()
  {
    layer.envelope = {10, 30, 20, 40};
    coordref.falseX = -400;
    coordref.falseY = -100;
    coordref.xyUnits = 1000;
    coordref.falseZ = -5;
    coordref.zUnits = 10;
    coordref.falseM = 0;
    coordref.mUnits = 1;
    layer.coordref = &coordref;
    DB_DBTUNE_ROW_LIST none{};
    db_layer_config_take_rows(config.get(), &none, "");
  }
  const DB_SDO_METADATA &build(int32_t coordref_bounds = 0, bool geodetic = false,
                               int32_t release = 12, const DB_LAYER_CONFIG *with = nullptr)
  {
    db_sdo_metadata_dimensions(&layer, with, coordref_bounds, geodetic, release, &metadata);
    return metadata;
  }
  VL_LAYERINFO layer{};
  VL_COORDREF coordref{};
  std::unique_ptr<DB_LAYER_CONFIG> config = std::make_unique<DB_LAYER_CONFIG>();
  DB_SDO_METADATA metadata{};
};

TEST_F(LayerDimensions, PlainLayerTakesItsEnvelopeAndTheFineTolerance)
{
  for (const DB_LAYER_CONFIG *with : {static_cast<const DB_LAYER_CONFIG *>(nullptr),
                                      static_cast<const DB_LAYER_CONFIG *>(config.get())}) {
    const DB_SDO_METADATA &m = build(0, false, 12, with);
    ASSERT_EQ(m.dimension_count, 2);
    EXPECT_STREQ(m.dimensions[0].name, "");
    EXPECT_EQ(m.dimensions[0].lower_bound, 10);
    EXPECT_EQ(m.dimensions[0].upper_bound, 20);
    EXPECT_EQ(m.dimensions[1].lower_bound, 30);
    EXPECT_EQ(m.dimensions[1].upper_bound, 40);
    EXPECT_EQ(m.dimensions[0].tolerance, 0.0000005);
    EXPECT_EQ(m.dimensions[1].tolerance, 0.0000005);
    EXPECT_FALSE(m.xy_bounds_configured);
  }
}

TEST_F(LayerDimensions, CoordinateReferenceRange)
{
  const DB_SDO_METADATA &m = build(1);
  EXPECT_EQ(m.dimensions[0].lower_bound, -400);
  EXPECT_DOUBLE_EQ(m.dimensions[0].upper_bound, -400 + 2147483647.0 / 1000);
  EXPECT_DOUBLE_EQ(m.dimensions[1].upper_bound, -100 + 2147483647.0 / 1000);
  // Units of at most 1 from an origin above 1 end at the integer range itself.
  coordref.falseX = 5;
  coordref.xyUnits = 1;
  EXPECT_EQ(build(1).dimensions[0].upper_bound, 2147483647.0);
}

TEST_F(LayerDimensions, GeodeticLayersIgnoreConfiguredBounds)
{
  config->SDO_DIM[0].SDO_LB = 1;
  config->SDO_DIM[0].SDO_UB = 2;
  config->SDO_DIM[1].SDO_LB = 3;
  config->SDO_DIM[1].SDO_UB = 4;
  const DB_SDO_METADATA &geodetic = build(1, true, 12, config.get());
  EXPECT_TRUE(geodetic.xy_bounds_configured);
  EXPECT_EQ(geodetic.dimensions[0].lower_bound, -180);
  EXPECT_EQ(geodetic.dimensions[0].upper_bound, 180);
  EXPECT_EQ(geodetic.dimensions[1].lower_bound, -90);
  EXPECT_EQ(geodetic.dimensions[1].upper_bound, 90);
  const DB_SDO_METADATA &plain = build(1, false, 12, config.get());
  EXPECT_EQ(plain.dimensions[0].lower_bound, 1);
  EXPECT_EQ(plain.dimensions[1].upper_bound, 4);
}

TEST_F(LayerDimensions, MeasuredAndThreeDimensionalLayersAddDimensions)
{
  layer.eflags = DB_LAYER_MEASURED;
  const DB_SDO_METADATA &measured = build();
  ASSERT_EQ(measured.dimension_count, 3);
  EXPECT_STREQ(measured.dimensions[2].name, "M");
  EXPECT_EQ(measured.dimensions[2].lower_bound, 0);
  EXPECT_EQ(measured.dimensions[2].upper_bound, 2147483647.0);

  layer.eflags = DB_LAYER_MEASURED | DB_LAYER_3D;
  std::snprintf(config->SDO_DIM[3].SDO_DIMNAME, DB_LAYER_CONFIG_DIMNAME_SIZE, "MEASURE");
  config->SDO_DIM[2].SDO_UB = 99;
  const DB_SDO_METADATA &both = build(0, false, 12, config.get());
  ASSERT_EQ(both.dimension_count, 4);
  EXPECT_STREQ(both.dimensions[2].name, "DEFAULT_3D");
  EXPECT_EQ(both.dimensions[2].lower_bound, -5);
  EXPECT_EQ(both.dimensions[2].upper_bound, 99);
  EXPECT_STREQ(both.dimensions[3].name, "MEASURE");
}

TEST_F(LayerDimensions, ToleranceRule)
{
  struct Case {
    int32_t srid;
    double configured;
    bool geodetic;
    int32_t release;
    double expected;
  };
  const Case cases[] = {
      {0, -1.0, false, 12, 0.0000005},  {4326, -1.0, false, 12, 0.001},
      {4326, -1.0, true, 8, 0.0000005}, {4326, -1.0, true, 10, 0.001},
      {0, 0.25, false, 12, 0.25},
  };
  for (const Case &c : cases) {
    config->SDO_SRID = c.srid;
    config->SDO_DIM[0].SDO_TOLERANCE = c.configured;
    EXPECT_EQ(build(0, c.geodetic, c.release, config.get()).dimensions[0].tolerance, c.expected)
        << c.srid << " " << c.release;
  }
}

std::set<std::string> placeholders(const std::string &sql, int32_t *count)
{
  std::set<std::string> names;
  *count = 0;
  const std::regex placeholder(":[0-9]+");
  for (auto it = std::sregex_iterator(sql.begin(), sql.end(), placeholder);
       it != std::sregex_iterator(); ++it, ++*count) {
    names.insert(it->str());
  }
  return names;
}

TEST(SdoMetadataInsert, PlaceholdersByReleaseAndDimensions)
{
  struct Case {
    int32_t dimensions, release, expected;
    const char *table;
  };
  for (const Case &c :
       {Case{4, 12, 19, "USER_SDO_GEOM_METADATA"}, Case{2, 8, 11, "USER_SDO_GEOM_METADATA"},
        Case{3, 7, 14, "USER_SDO_GEOM_METADATA"}, Case{2, 6, 10, "SDO_GEOM_METADATA"}}) {
    const std::string sql = db_sqltype_sdo_metadata_insert_sql(c.dimensions, c.release);
    int32_t count = 0;
    // Bound by position: every placeholder is its own.
    EXPECT_EQ(placeholders(sql, &count).size(), static_cast<std::size_t>(c.expected)) << sql;
    EXPECT_EQ(count, c.expected) << sql;
    EXPECT_EQ(sql.rfind(std::string("INSERT INTO ") + c.table + " (", 0), 0u) << sql;
    EXPECT_EQ(sql.find("srid") != std::string::npos, c.release >= 8) << sql;
  }
}

TEST(SdoNullShapes, GtypesOfTheMask)
{
  const auto lines = db_sqltype_null_gtypes(0x4);
  EXPECT_EQ(lines[0], 2002);
  EXPECT_EQ(lines[9], 3306);
  EXPECT_EQ(lines[11], 4406);
  EXPECT_EQ(lines[12], 0);
  EXPECT_EQ(db_sqltype_null_gtypes(0x8), lines);
  const auto all = db_sqltype_null_gtypes(0x1e);
  EXPECT_EQ(all[0], 2001);
  EXPECT_EQ(all[12], 2002);
  EXPECT_EQ(all[35], 4407);

  int32_t count = 0;
  const std::string sql = db_sqltype_null_shapes_sql("F1", "SHAPE", 0x3);
  EXPECT_EQ(placeholders(sql, &count).size(), 36u);
  EXPECT_NE(sql.find(":35)"), std::string::npos);
  EXPECT_NE(sql.find(" OR x.SHAPE.SDO_GTYPE is NULL"), std::string::npos);
  EXPECT_EQ(db_sqltype_null_shapes_sql("F1", "SHAPE", 0x2).find("is NULL"), std::string::npos);
}

TEST(SdoDiminfo, NullWhenTheFirstTwoDimensionsAreEmpty)
{
  DB_SDO_METADATA metadata{};
  EXPECT_TRUE(db_layer_is_sdo_diminfo_null(&metadata));
  metadata.dimensions[1].tolerance = 0.5;
  EXPECT_FALSE(db_layer_is_sdo_diminfo_null(&metadata));
  metadata = {};
  std::snprintf(metadata.dimensions[0].name, DB_SDO_DIMENSION_NAME_SIZE, "X");
  EXPECT_FALSE(db_layer_is_sdo_diminfo_null(&metadata));
}

} // namespace
