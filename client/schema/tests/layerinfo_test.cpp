// The layer record in client memory: a new record, precision marks from a
// coordinate reference, shape types, storage kinds, grid sizes, the
// qualified table name, flags and copies.
#include "vlm_connection.h"
#include "vlm_coordref_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_spatial_index.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace layerinfo_test
{
namespace
{

class LayerRecord : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(VLS_connection_make(VLS_connection_check_word(7, &connection_), 7, &connection_), 0);
    ASSERT_EQ(VL_layerinfo_create(nullptr, &layer_), 0);
  }
  void TearDown() override
  {
    VL_layerinfo_free(layer_);
    VLS_connection_list_remove(connection_);
    VLS_connection_destroy(connection_);
  }
  VL_CONNECTION *connection_ = nullptr;
  VL_LAYERINFO *layer_ = nullptr;
};

TEST(LayerRecordAlone, NothingIsMadeWithoutAConnection)
{
  VL_LAYERINFO *layer = reinterpret_cast<VL_LAYERINFO *>(1);
  EXPECT_EQ(VL_layerinfo_create(nullptr, &layer), -5);
  EXPECT_EQ(VL_layerinfo_is_3D(nullptr), 0);
}

TEST_F(LayerRecord, ANewRecordHasItsDefaults)
{
  EXPECT_EQ(std::memcmp(layer_->tag, "LaY", 4), 0);
  EXPECT_EQ(layer_->minimum_id, 1u);
  EXPECT_EQ(layer_->eflags, 0);
  EXPECT_NE(layer_->layer_mask & VL_LAYER_DEFAULT_PRECISION, 0);
  EXPECT_EQ(layer_->envelope.minx, VL_EMPTY_EXTENT);
  EXPECT_EQ(layer_->envelope.maxy, -VL_EMPTY_EXTENT);
  EXPECT_EQ(layer_->zm_extent.minm, VL_EMPTY_EXTENT);
  int32_t kind = -9;
  double p1 = 1, p2 = 1, p3 = 1;
  ASSERT_EQ(VL_layerinfo_get_spatial_index(layer_, &kind, &p1, &p2, &p3), 0);
  EXPECT_EQ(kind, SPIDX_DBTUNE);
  struct tm date;
  std::memset(&date, 0x7f, sizeof date);
  ASSERT_EQ(VL_layerinfo_get_creation_date(layer_, &date), 0);
  EXPECT_EQ(date.tm_year, 0);
  EXPECT_EQ(date.tm_mday, 0);
  EXPECT_EQ(VL_layerinfo_has_autolocking(layer_), 1);
  EXPECT_EQ(VL_layerinfo_set_autolocking(layer_, 1), 0);
  EXPECT_EQ(layer_->eflags & VL_LAYER_NO_AUTOLOCKING, 0);
  EXPECT_EQ(VL_layerinfo_set_autolocking(layer_, 0), 0);
  EXPECT_EQ(VL_layerinfo_has_autolocking(layer_), 0);
}

TEST_F(LayerRecord, ACoordinateReferenceSetsThePrecisionMarks)
{
  VL_COORDREF *coordref = nullptr;
  ASSERT_EQ(VL_coordref_create(&coordref), 0);
  ASSERT_EQ(VL_coordref_set_precision(coordref, 64), 0);
  VL_LAYERINFO *wide = nullptr;
  ASSERT_EQ(VL_layerinfo_create(coordref, &wide), 0);
  EXPECT_NE(wide->eflags & VL_LAYER_64BIT_PRECISION, 0);
  EXPECT_EQ(wide->layer_mask & VL_LAYER_DEFAULT_PRECISION, 0);
  EXPECT_NE(wide->coordref, coordref);

  ASSERT_EQ(VL_coordref_set_precision(coordref, 32), 0);
  ASSERT_EQ(VL_layerinfo_set_coordref(wide, coordref), 0);
  EXPECT_EQ(wide->eflags & VL_LAYER_64BIT_PRECISION, 0);
  EXPECT_EQ(wide->layer_mask & VL_LAYER_DEFAULT_PRECISION, 0);
  VL_layerinfo_free(wide);
  VL_coordref_free(coordref);
}

TEST_F(LayerRecord, ShapeTypesAndStorageKindsAreChecked)
{
  layer_->eflags = VL_LAYER_3D;
  EXPECT_EQ(VL_layerinfo_set_shape_types(layer_, 0x40000), -31);
  EXPECT_EQ(VL_layerinfo_set_shape_types(layer_, 0x80 | 0x2), -31);
  ASSERT_EQ(VL_layerinfo_set_shape_types(layer_, 0x40012), 0);
  EXPECT_EQ(layer_->eflags, 0x40012 | VL_LAYER_3D);

  layer_->eflags = 0x20000000 | VL_LAYER_NO_SPATIAL_INDEX | VL_STORAGE_LOB | 0x2;
  EXPECT_EQ(VL_layerinfo_set_storage_type(layer_, 0x03000000), -196);
  EXPECT_EQ(VL_layerinfo_set_storage_type(layer_, 0x20000000), -196);
  ASSERT_EQ(VL_layerinfo_set_storage_type(layer_, VL_STORAGE_EXTERNAL), 0);
  EXPECT_EQ(layer_->eflags, 0x20000000 | VL_LAYER_NO_SPATIAL_INDEX | VL_STORAGE_EXTERNAL | 0x2);
  int32_t storage = 0;
  ASSERT_EQ(VL_layerinfo_get_storage_type(layer_, &storage), 0);
  EXPECT_EQ(storage, VL_STORAGE_EXTERNAL);
  EXPECT_EQ(VL_layerinfo_is_storage_external(layer_), 1);
  EXPECT_EQ(VL_layerinfo_has_spatial_index(layer_), 0);
  layer_->eflags = 0;
  EXPECT_EQ(VL_layerinfo_get_storage_type(layer_, &storage), -196);
}

TEST_F(LayerRecord, GridSizesFollowTheGridRule)
{
  struct Case {
    double g1, g2, g3;
    VL_ERROR_CODE expected;
  } cases[] = {
      {-2, 0, 0, 0}, {-5, 0, 0, -318}, {1000, 2000, 0, -33}, {1000, 3000, 0, 0}, {0, 0, 0, 0},
      {-1, 0, 0, 0}, {-3, 0, 0, 0},    {-4, 0, 0, 0},        {-0.5, 0, 0, -318}, {-4.5, 0, 0, -318},
  };
  for (const Case &c : cases) {
    layer_->grid_sizes[0] = 77;
    EXPECT_EQ(VL_layerinfo_set_grid_sizes(layer_, c.g1, c.g2, c.g3), c.expected) << c.g1;
    EXPECT_EQ(layer_->grid_sizes[0], c.expected == 0 ? c.g1 : 77) << c.g1;
  }
}

TEST_F(LayerRecord, TheTableNameIsQualifiedByItsParts)
{
  struct Case {
    const char *database, *owner, *expected;
  } cases[] = {
      {" SRV", "GIS", "SRV:GIS.ROADS"},
      {"DB", "GIS", "DB.GIS.ROADS"},
      {"", "", "ROADS"},
      {"", " X", "ROADS"},
  };
  ASSERT_EQ(VL_layerinfo_set_spatial_column(layer_, "ROADS", "SHAPE"), 0);
  for (const Case &c : cases) {
    std::strcpy(layer_->database, c.database);
    std::strcpy(layer_->owner, c.owner);
    char table[227] = {}, column[32] = {};
    ASSERT_EQ(VL_layerinfo_get_spatial_column(layer_, table, column), 0);
    EXPECT_STREQ(table, c.expected);
    EXPECT_STREQ(column, "SHAPE");
  }
  EXPECT_EQ(VL_layerinfo_set_spatial_column(layer_, "roads", "ROADS"), -161);
  EXPECT_EQ(VL_layerinfo_set_spatial_column(layer_, "roads", std::string(32, 'c').c_str()), -66);
  EXPECT_EQ(VL_layerinfo_set_spatial_column(layer_, std::string(159, 't').c_str(), "s"), 0);
  EXPECT_EQ(VL_layerinfo_set_spatial_column(layer_, std::string(160, 't').c_str(), "s"), -66);
}

TEST_F(LayerRecord, TextsAndValuesStayWithinTheirLimits)
{
  EXPECT_EQ(VL_layerinfo_set_creation_keyword(layer_, std::string(32, 'k').c_str()), -87);
  EXPECT_EQ(VL_layerinfo_set_creation_keyword(layer_, std::string(31, 'k').c_str()), 0);
  EXPECT_EQ(VL_layerinfo_set_description(layer_, std::string(64, 'd').c_str()), -66);
  EXPECT_EQ(VL_layerinfo_set_minimum_id(layer_, 0), -66);
  EXPECT_EQ(VL_layerinfo_set_array_size(layer_, -1), -66);
  EXPECT_EQ(VL_layerinfo_set_tdbtype(layer_, 2), -66);
  ASSERT_EQ(VL_layerinfo_set_tdbtype(layer_, 1), 0);
  EXPECT_EQ(layer_->eflags, 0x100);
  EXPECT_EQ(VL_layerinfo_set_3D(layer_, 2), -66);
  ASSERT_EQ(VL_layerinfo_set_measured(layer_, 1), 0);
  EXPECT_EQ(VL_layerinfo_is_measured(layer_), 1);
  ASSERT_EQ(VL_layerinfo_set_Zrange(layer_, 5, 2), 0);
  EXPECT_EQ(layer_->zm_extent.minz, VL_EMPTY_EXTENT);
  ASSERT_EQ(VL_layerinfo_set_Zrange(layer_, 2, 5), 0);
  EXPECT_EQ(layer_->zm_extent.maxz, 5);
  // Equal ends are a range of one value, not an empty one.
  ASSERT_EQ(VL_layerinfo_set_Zrange(layer_, 3, 3), 0);
  EXPECT_EQ(layer_->zm_extent.minz, 3);
  EXPECT_EQ(layer_->zm_extent.maxz, 3);
  ASSERT_EQ(VL_layerinfo_set_Mrange(layer_, -1, -1), 0);
  EXPECT_EQ(layer_->zm_extent.minm, -1);
  EXPECT_EQ(layer_->zm_extent.maxm, -1);
}

TEST_F(LayerRecord, ACopyHasACoordinateReferenceOfItsOwn)
{
  ASSERT_EQ(VL_layerinfo_set_description(layer_, "roads"), 0);
  ASSERT_EQ(VL_coordref_set_xy(layer_->coordref, 1, 2, 100), 0);
  VL_LAYERINFO *copy = nullptr;
  ASSERT_EQ(VL_layerinfo_create(nullptr, &copy), 0);
  ASSERT_EQ(VL_layerinfo_duplicate(layer_, copy), 0);
  EXPECT_STREQ(copy->description, "roads");
  EXPECT_NE(copy->coordref, layer_->coordref);
  double falsex = 0, falsey = 0, units = 0;
  ASSERT_EQ(VL_coordref_get_xy(copy->coordref, &falsex, &falsey, &units), 0);
  EXPECT_EQ(units, 100);
  VL_layerinfo_free(copy);
  EXPECT_EQ(VL_layerinfo_duplicate(layer_, nullptr), -2);
}

} // namespace
} // namespace layerinfo_test
