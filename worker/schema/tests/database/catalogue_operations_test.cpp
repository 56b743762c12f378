// Metadata records and locators of tables on the live cluster through the
// worker's operations: records take their table from its registration,
// conditions are one clause, records of other tables are never changed
// through a table's request, and a table keeps its locator flag while a
// locator is attached.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gk_coordref.h"
#include "schema/locators.h"
#include "schema/registry.h"
#include "schema/spatial_references.h"
#include "schema/tables.h"
#include "schema/tests/database/system_schema.h"
#include "schema/tests/database/worker_instance.h"
#include "vlm_dbtrans.h"
#include "vlm_row.h"

namespace vlmdb::test::catalogue_operations_test
{
namespace
{

struct CatalogueOperations : ::testing::Test {
  static void SetUpTestSuite()
  {
    run_system_setup();
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.table_registry");
    superuser("DELETE FROM vlm.column_registry");
    superuser("DELETE FROM vlm.metadata");
    superuser("DELETE FROM vlm.locators");
    worker.open(conn, "catalogue");
    std::snprintf(conn.user_name, sizeof conn.user_name, "%s", test_user());
    conn.peer_release = 91003;
    for (const char *name : {"PARCELS", "ROADS"}) {
      superuser(std::string("DROP TABLE IF EXISTS ") + test_user() + "." + name + " CASCADE");
      VL_COLUMN_DEF id{};
      std::snprintf(id.column_name, sizeof id.column_name, "ID");
      id.vlm_type = VL_INT32_TYPE;
      id.nulls_allowed = 1;
      id.row_id_type = 3;
      ASSERT_EQ(table_create(&conn, name, 1, &id, ""), 0) << conn.error.err_msg1;
    }
  }
  void TearDown() override
  {
    WorkerInstance::close(conn);
  }
  VL_METADATAINFO record(const char *property, const char *value)
  {
    VL_METADATAINFO r{};
    std::memcpy(r.tag, "MtD", 4);
    std::snprintf(r.object_name, sizeof r.object_name, "SOMEONE_ELSES");
    std::snprintf(r.class_name, sizeof r.class_name, "survey");
    std::snprintf(r.property, sizeof r.property, "%s", property);
    std::snprintf(r.value, sizeof r.value, "%s", value);
    return r;
  }
  std::string stored()
  {
    EXPECT_EQ(DB_trans_updt_commit(conn.dbms), 0);
    return superuser("SELECT string_agg(object_name || ':' || property || '=' || "
                     "coalesce(prop_value, ''), ',' ORDER BY object_name, property) FROM "
                     "vlm.metadata WHERE object_type = 1");
  }
  int32_t flags(const char *table)
  {
    VL_REGINFO registration{};
    EXPECT_EQ(registration_get_by_name(conn.registry, table, &registration), 0);
    return registration.flags;
  }

  WorkerInstance worker;
  Server_Connection conn{};
};

TEST_F(CatalogueOperations, RecordsTakeTheirTableAndOnlyItsOwnAreChangedThroughIt)
{
  VL_METADATAINFO parcels[] = {record("area", "12"), record("zone", "A")};
  ASSERT_EQ(table_metadata_add(&conn, "PARCELS", 2, parcels), 0) << conn.error.err_msg1;
  EXPECT_STREQ(parcels[0].object_name, "PARCELS");
  EXPECT_NE(parcels[0].record_id, parcels[1].record_id);
  VL_METADATAINFO roads[] = {record("length", "5")};
  ASSERT_EQ(table_metadata_add(&conn, "ROADS", 1, roads), 0) << conn.error.err_msg1;
  EXPECT_EQ(stored(), "PARCELS:area=12,PARCELS:zone=A,ROADS:length=5");

  // Through PARCELS, the record of ROADS stays as it is.
  std::snprintf(roads[0].value, sizeof roads[0].value, "99");
  std::snprintf(parcels[1].value, sizeof parcels[1].value, "B");
  VL_METADATAINFO changed[] = {roads[0], parcels[1]};
  EXPECT_EQ(table_metadata_alter(&conn, "PARCELS", 2, changed), 0);
  const int32_t ids[] = {roads[0].record_id};
  EXPECT_EQ(table_metadata_remove(&conn, "PARCELS", 1, ids), 0);
  EXPECT_EQ(stored(), "PARCELS:area=12,PARCELS:zone=B,ROADS:length=5");

  VL_METADATAINFO *list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(table_metadata_get_list(&conn, "PARCELS", &list, &count), 0);
  EXPECT_EQ(count, 2);
  metadata_free_list(count, list);
  ASSERT_EQ(metadata_get_list(&conn, "property = 'length'", &list, &count), 0);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(list[0].object_name, "ROADS");
  metadata_free_list(count, list);
}

TEST_F(CatalogueOperations, ConditionsAreOneClause)
{
  VL_METADATAINFO parcels[] = {record("area", "12")};
  ASSERT_EQ(table_metadata_add(&conn, "PARCELS", 1, parcels), 0) << conn.error.err_msg1;
  VL_METADATAINFO *list = nullptr;
  int32_t count = 0;
  VL_LOCATORINFO *locators = nullptr;
  for (const char *where : {"1=1) OR (1=1", "1=1; DELETE FROM vlm.metadata", "1=1 --"}) {
    SCOPED_TRACE(where);
    EXPECT_EQ(table_metadata_remove_where(&conn, "PARCELS", where), -66);
    EXPECT_EQ(metadata_get_list(&conn, where, &list, &count), -66);
    EXPECT_EQ(locator_get_info_list(&conn, where, &locators, &count), -66);
  }
  EXPECT_EQ(stored(), "PARCELS:area=12");
  ASSERT_EQ(table_metadata_remove_where(&conn, "PARCELS", "property = 'area'"), 0)
      << conn.error.err_msg1;
  EXPECT_EQ(stored(), "");
}

TEST_F(CatalogueOperations, ALocatorAttachedToTwoTablesClearsBothFlagsWhenRemoved)
{
  VL_LOCATORINFO locator{};
  std::memcpy(locator.tag, "LoC", 4);
  std::snprintf(locator.name, sizeof locator.name, "STREETS");
  std::snprintf(locator.category, sizeof locator.category, "address");
  ASSERT_EQ(table_add_locator(&conn, "PARCELS", &locator), 0) << conn.error.err_msg1;
  EXPECT_GT(locator.locator_id, 0);
  EXPECT_STRCASEEQ(locator.owner, test_user());
  ASSERT_EQ(table_add_locator(&conn, "ROADS", &locator), 0) << conn.error.err_msg1;
  EXPECT_EQ(flags("PARCELS") & 0x100, 0x100);
  EXPECT_EQ(flags("ROADS") & 0x100, 0x100);
  // Written for every connection to see.
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.table_registry WHERE object_flags::int & 256 = "
                      "256"),
            "2");
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.metadata WHERE property = 'Locator ID'"), "2");
  int32_t *ids = nullptr;
  int32_t count = 0;
  ASSERT_EQ(table_get_locator(&conn, "ROADS", &ids, &count), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(ids[0], locator.locator_id);
  table_free_locator_ids(ids);

  ASSERT_EQ(locator_remove(&conn, locator.locator_id), 0) << conn.error.err_msg1;
  EXPECT_EQ(flags("PARCELS") & 0x100, 0);
  EXPECT_EQ(flags("ROADS") & 0x100, 0);
  EXPECT_EQ(table_get_locator(&conn, "ROADS", &ids, &count), -272);
  EXPECT_EQ(stored(), "");
}

TEST_F(CatalogueOperations, ALocatorKeepsItsIdAndGetsNewPropertyRecordsWhenAltered)
{
  char name[] = "side", value[] = "left";
  char *names[] = {name}, *values[] = {value};
  VL_LOCATORINFO locator{};
  std::memcpy(locator.tag, "LoC", 4);
  std::snprintf(locator.name, sizeof locator.name, "GRID");
  ASSERT_EQ(locator_create(&conn, &locator), 0) << conn.error.err_msg1;
  locator.num_properties = 1;
  locator.property_names = names;
  locator.property_values = values;
  ASSERT_EQ(locator_alter(&conn, &locator), 0) << conn.error.err_msg1;
  VL_LOCATORINFO read{};
  ASSERT_EQ(locator_get_info_by_id(&conn, locator.locator_id, &read), 0);
  EXPECT_STREQ(read.name, "GRID");
  ASSERT_EQ(read.num_properties, 1);
  EXPECT_STREQ(read.property_values[0], "left");
  std::free(read.property_names);
  std::free(read.property_values);
  EXPECT_EQ(table_delete_locator(&conn, "PARCELS", locator.locator_id), -272);
}

} // namespace
} // namespace vlmdb::test::catalogue_operations_test

namespace vlmdb::test::catalogue_operations_test
{
namespace
{

// A spatial reference record owning its coordinate reference.
VL_SPATIALREF spatial_reference(const char *description)
{
  VL_SPATIALREF r{};
  std::memcpy(r.tag, "SrF", 4);
  std::snprintf(r.description, sizeof r.description, "%s", description);
  EXPECT_EQ(GkCoordRefCreate(&r.coordref), 0);
  r.coordref->falseX = -400;
  r.coordref->falseY = 0.5;
  r.coordref->xyUnits = 1000;
  r.coordref->zUnits = r.coordref->mUnits = 1;
  r.coordref->text = strdup("UNKNOWN");
  return r;
}

TEST_F(CatalogueOperations, SpatialReferencesReachTheDatabaseAndAnEqualOneIsFound)
{
  VL_SPATIALREF first = spatial_reference("first");
  VL_SPATIALREF second = spatial_reference("second");
  ASSERT_EQ(spatial_ref_create(&conn, &first), 0) << conn.error.err_msg1;
  EXPECT_GT(first.srid, 0);
  // An equal reference without an authority srid is the existing one.
  EXPECT_EQ(spatial_ref_create(&conn, &second), -254);
  EXPECT_EQ(second.srid, first.srid);
  EXPECT_STREQ(second.description, "first");
  // The entry read back lands in the caller's own coordinate reference.
  VL_COORDREF *own = second.coordref;
  ASSERT_EQ(spatial_ref_get_info(&conn, first.srid, &second), 0) << conn.error.err_msg1;
  EXPECT_EQ(second.coordref, own);
  EXPECT_EQ(second.coordref->falseX, -400);

  VL_SPATIALREF *list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(spatial_ref_get_info_list(&conn, &list, &count), 0);
  int32_t found = 0;
  for (int32_t i = 0; i < count; ++i)
    found += list[i].srid == first.srid ? 1 : 0;
  EXPECT_EQ(found, 1);
  spatial_ref_free_list(count, list);

  EXPECT_EQ(spatial_ref_delete(&conn, first.srid), 0);
  EXPECT_EQ(spatial_ref_get_info(&conn, first.srid, &second), -255);
  GkCoordRefFree(first.coordref);
  GkCoordRefFree(second.coordref);
}

} // namespace
} // namespace vlmdb::test::catalogue_operations_test
