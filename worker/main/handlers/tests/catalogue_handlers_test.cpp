// Spatial reference and metadata requests with scripted operations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gk_coordref.h"
#include "handler_harness.h"
#include "main/handlers/catalogue_operations.h"
#include "main/handlers/locator_operations.h"
#include "vlm_channel_records.h"

namespace catalogue_handlers_test
{

namespace
{

using handler_test::Harness;

class CatalogueRequests : public ::testing::Test
{
protected:
  void TearDown() override
  {
    SV_catalogue_operations = SV_catalogue_operations_default;
  }
  // A spatial reference of that id with a coordinate reference of its own.
  void send_spatial_ref(int32_t id)
  {
    VL_COORDREF *coordref = nullptr;
    ASSERT_EQ(GkCoordRefCreate(&coordref), 0);
    VL_SPATIALREF reference{};
    std::memcpy(reference.tag, "SrF", 4);
    reference.srid = id;
    reference.coordref = coordref;
    ASSERT_EQ(CH_write_spatialref(h.client, &reference), 0);
    GkCoordRefFree(coordref);
  }
  Harness h;
};

TEST_F(CatalogueRequests, CreatingAnExistingSpatialReferenceAnswersItAsStored)
{
  SV_catalogue_operations.spatial_ref_create = [](Server_Connection *,
                                                  VL_SPATIALREF *reference) -> VL_ERROR_CODE {
    std::strcpy(reference->description, "stored");
    return -254;
  };
  send_spatial_ref(26917);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(169), -254);
  EXPECT_EQ(h.read_long(), -254);
  VL_COORDREF *coordref = nullptr;
  ASSERT_EQ(GkCoordRefCreate(&coordref), 0);
  VL_SPATIALREF got{};
  got.coordref = coordref;
  ASSERT_EQ(CH_read_spatialref(h.client, &got), 0);
  EXPECT_EQ(got.srid, 26917);
  EXPECT_STREQ(got.description, "stored");
  GkCoordRefFree(coordref);
  h.expect_next_command(43);
}

TEST_F(CatalogueRequests, OtherStatusesOfSpatialReferencesAreAnsweredAlone)
{
  SV_catalogue_operations.spatial_ref_create =
      [](Server_Connection *, VL_SPATIALREF *) -> VL_ERROR_CODE { return -255; };
  send_spatial_ref(4326);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(169), -255);
  EXPECT_EQ(h.read_long(), -255);
  h.expect_next_command(43);
  EXPECT_EQ(h.waiting(), 0);
}

TEST_F(CatalogueRequests, EmptySpatialReferenceListIsZeroAndCountZero)
{
  SV_catalogue_operations.spatial_ref_get_info_list = [](Server_Connection *, VL_SPATIALREF **list,
                                                         int32_t *count) -> VL_ERROR_CODE {
    *list = nullptr;
    *count = 0;
    return 0;
  };
  EXPECT_EQ(h.run(172), 0);
  EXPECT_EQ(h.read_long(), 0);
  EXPECT_EQ(h.read_long(), 0);
  EXPECT_EQ(h.waiting(), 0);
}

// Records beyond what MAXARRAYBYTES allows are read and dropped; a
// negative count is refused.
TEST_F(CatalogueRequests, MetadataCountsAreCheckedBeforeTheyAllocate)
{
  static int32_t added = -1;
  SV_catalogue_operations.table_metadata_add = [](Server_Connection *, const char *, int32_t count,
                                                  VL_METADATAINFO *records) -> VL_ERROR_CODE {
    added = count;
    EXPECT_STREQ(records[1].property, "p1");
    return 0;
  };
  h.conn.max_array_bytes = 2 * static_cast<int32_t>(sizeof(VL_METADATAINFO));
  VL_METADATAINFO record{};
  std::memcpy(record.tag, "MeT", 4);
  const struct {
    int32_t count;
    VL_ERROR_CODE status;
  } cases[] = {{3, -12}, {2, 0}, {-1, -66}};
  for (const auto &c : cases) {
    ASSERT_EQ(CH_write_string(h.client, "PARCELS"), 0);
    ASSERT_EQ(CH_write_long(h.client, c.count), 0);
    for (int32_t i = 0; i < c.count; ++i) {
      std::snprintf(record.property, sizeof record.property, "p%d", i);
      ASSERT_EQ(CH_write_metadata(h.client, &record), 0);
    }
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    EXPECT_EQ(h.run(174), c.status) << c.count;
    EXPECT_EQ(h.read_long(), c.status);
    h.expect_next_command(43);
  }
  EXPECT_EQ(added, 2);
}

} // namespace

namespace
{

TEST(LocatorRequests, TableWithoutLocatorsAnswersZeroAndCountZero)
{
  handler_test::Harness h;
  SV_locator_operations.table_get = [](Server_Connection *, const char *, int32_t **ids,
                                       int32_t *count) -> VL_ERROR_CODE {
    *ids = nullptr;
    *count = 0;
    return 0;
  };
  ASSERT_EQ(CH_write_string(h.client, "PARCELS"), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(98), 0);
  EXPECT_EQ(h.read_long(), 0);
  EXPECT_EQ(h.read_long(), 0);
  h.expect_next_command(43);
  SV_locator_operations = SV_locator_operations_default;
}

TEST(LocatorRequests, LocatorRecordsAreReadWholeBeforeTheOperation)
{
  static std::string seen;
  SV_locator_operations.table_add = [](Server_Connection *, const char *table,
                                       VL_LOCATORINFO *received) -> VL_ERROR_CODE {
    seen = std::string(table) + " " + received->name + " " +
           std::to_string(received->num_properties) + " " + received->property_names[0] + "=" +
           received->property_values[0];
    return -220;
  };
  handler_test::Harness h;
  char name0[] = "CITY", value0[] = "yes";
  char *names[] = {name0}, *values[] = {value0};
  VL_LOCATORINFO locator{};
  std::memcpy(locator.tag, "LoC", 4);
  std::strcpy(locator.name, "GEOCODER");
  locator.num_properties = 1;
  locator.property_names = names;
  locator.property_values = values;
  ASSERT_EQ(CH_write_string(h.client, "PARCELS"), 0);
  ASSERT_EQ(CH_write_locator(h.client, &locator), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(96), -220);
  EXPECT_EQ(h.read_long(), -220);
  EXPECT_EQ(seen, "PARCELS GEOCODER 1 CITY=yes");
  h.expect_next_command(43);
  EXPECT_EQ(h.waiting(), 0);
  SV_locator_operations = SV_locator_operations_default;
}

} // namespace

} // namespace catalogue_handlers_test
