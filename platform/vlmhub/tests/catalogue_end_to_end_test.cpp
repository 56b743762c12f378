// Spatial references and metadata rows as a client reaches them: through
// the listener, a worker and the live cluster, with the public calls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client_statements.h"
#include "hub_fixture.h"
#include "hub_session.h"
#include "vlm_columninfo_api.h"
#include "vlm_connection_api.h"
#include "vlm_coordref_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_metadata_api.h"
#include "vlm_spatialref_api.h"
#include "vlm_table_api.h"

namespace catalogue_end_to_end_test
{
namespace
{

using namespace hub_test;

constexpr int32_t kGeographic = 4326;
constexpr char kTable[] = "E2E_SURVEYS";

class Catalogue : public ClientSession
{
};

// A geographic coordinate reference over the whole globe.
VL_COORDREF *geographic_reference()
{
  VL_COORDREF *coordref = nullptr;
  EXPECT_EQ(VL_coordref_create(&coordref), 0);
  EXPECT_EQ(VL_coordref_set_by_id(coordref, kGeographic), 0);
  const VL_ENVELOPE globe{-180, -90, 180, 90};
  EXPECT_EQ(VL_coordref_set_xy_by_envelope(coordref, &globe), 0);
  return coordref;
}

int32_t coordsys_id(const VL_COORDREF *coordref)
{
  int32_t id = 0;
  return VL_coordref_get_id(coordref, &id) == 0 ? id : -1;
}

TEST_F(Catalogue, ASpatialReferenceIsMadeFoundAgainUsedByALayerAndDeleted)
{
  VL_COORDREF *coordref = geographic_reference();
  VL_SPATIALREF *made = nullptr;
  ASSERT_EQ(VL_spatialrefinfo_create(&made), 0);
  ASSERT_EQ(VL_spatialrefinfo_set_coordref(made, coordref), 0);
  ASSERT_EQ(VL_spatialrefinfo_set_description(made, "e2e geographic"), 0);
  ASSERT_EQ(VL_spatialref_create(connection, made), 0) << connection->error.err_msg1;
  int32_t srid = 0;
  ASSERT_EQ(VL_spatialrefinfo_get_srid(made, &srid), 0);
  EXPECT_GT(srid, 0);

  // The same reference without an authority srid is found, not added.
  VL_SPATIALREF *again = nullptr;
  ASSERT_EQ(VL_spatialrefinfo_create(&again), 0);
  ASSERT_EQ(VL_spatialrefinfo_set_coordref(again, coordref), 0);
  EXPECT_EQ(VL_spatialref_create(connection, again), -254);
  EXPECT_EQ(again->srid, srid);

  VL_SPATIALREF *read = nullptr;
  ASSERT_EQ(VL_spatialrefinfo_create(&read), 0);
  ASSERT_EQ(VL_spatialref_get_info(connection, srid, read), 0) << connection->error.err_msg1;
  EXPECT_EQ(read->srid, srid);
  EXPECT_EQ(coordsys_id(read->coordref), kGeographic);
  ASSERT_EQ(VL_spatialrefinfo_set_description(made, "e2e geographic, renamed"), 0);
  ASSERT_EQ(VL_spatialref_alter(connection, made), 0) << connection->error.err_msg1;
  ASSERT_EQ(VL_spatialref_get_info(connection, srid, read), 0);
  EXPECT_STREQ(read->description, "e2e geographic, renamed");

  VL_SPATIALREF **list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_spatialref_get_info_list(connection, &list, &count), 0);
  int32_t listed = 0;
  for (int32_t i = 0; i < count; ++i)
    listed += list[i]->srid == srid && coordsys_id(list[i]->coordref) == kGeographic;
  EXPECT_EQ(listed, 1);
  VL_spatialref_free_info_list(count, list);

  // A layer's reference is a stored entry too: the same reference is
  // found as the layer's, which cannot go while the layer stands.
  ASSERT_EQ(stream_test::client_statement(connection,
                                          "CREATE TABLE E2E_SITES (ID INTEGER, SHAPE INTEGER)"),
            0);
  VL_LAYERINFO *layer = nullptr;
  ASSERT_EQ(VL_layerinfo_create(coordref, &layer), 0);
  const VL_ENVELOPE globe{-180, -90, 180, 90};
  EXPECT_EQ(VL_layerinfo_set_spatial_column(layer, "E2E_SITES", "SHAPE"), 0);
  EXPECT_EQ(VL_layerinfo_set_shape_types(layer, 0x02), 0);
  EXPECT_EQ(VL_layerinfo_set_storage_type(layer, VL_STORAGE_VLMBINARY), 0);
  EXPECT_EQ(VL_layerinfo_set_grid_sizes(layer, 10, 0, 0), 0);
  EXPECT_EQ(VL_layerinfo_set_envelope(layer, &globe), 0);
  ASSERT_EQ(VL_layer_create(connection, layer, 10, 1), 0) << connection->error.err_msg1;
  ASSERT_EQ(VL_layer_get_info(connection, "E2E_SITES", "SHAPE", layer), 0);
  VL_SPATIALREF *layers_own = nullptr;
  ASSERT_EQ(VL_spatialrefinfo_create(&layers_own), 0);
  ASSERT_EQ(VL_layerinfo_get_coordref(layer, layers_own->coordref), 0);
  EXPECT_EQ(VL_spatialref_create(connection, layers_own), -254);
  const int32_t layer_srid = layers_own->srid;
  EXPECT_EQ(worker_test::worker_database->superuser(
                "SELECT srid FROM vlm.layers WHERE table_name ILIKE 'E2E_SITES'"),
            std::to_string(layer_srid));
  EXPECT_EQ(coordsys_id(layers_own->coordref), kGeographic);
  EXPECT_EQ(VL_spatialref_delete(connection, layer_srid), -256);
  ASSERT_EQ(VL_layer_delete(connection, "E2E_SITES", "SHAPE"), 0) << connection->error.err_msg1;
  EXPECT_EQ(stream_test::client_statement(connection, "DROP TABLE E2E_SITES"), 0);
  if (layer_srid != srid)
    EXPECT_EQ(VL_spatialref_delete(connection, layer_srid), 0) << connection->error.err_msg1;
  VL_spatialrefinfo_free(layers_own);

  EXPECT_EQ(VL_spatialref_delete(connection, srid), 0) << connection->error.err_msg1;
  EXPECT_NE(VL_spatialref_get_info(connection, srid, read), 0);
  EXPECT_EQ(connection->link_lost, 0);
  VL_layerinfo_free(layer);
  VL_spatialrefinfo_free(read);
  VL_spatialrefinfo_free(again);
  VL_spatialrefinfo_free(made);
  VL_coordref_free(coordref);
}

TEST_F(Catalogue, MetadataRowsAreAddedListedAndDeletedByOneCondition)
{
  VL_table_delete(connection, kTable);
  VL_COLUMN_DEF id{};
  std::strcpy(id.column_name, "ID");
  id.vlm_type = VL_INT32_TYPE;
  id.nulls_allowed = 1;
  id.row_id_type = VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE;
  ASSERT_EQ(VL_table_create(connection, kTable, 1, &id, nullptr), 0) << connection->error.err_msg1;

  VL_METADATAINFO *records[3] = {};
  const char *classes[] = {"A", "B", "A"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(VL_metadatainfo_create(&records[i]), 0);
    ASSERT_EQ(VL_metadatainfo_set_classname(records[i], classes[i]), 0);
    ASSERT_EQ(VL_metadatainfo_set_property(records[i], "surveyed"), 0);
    ASSERT_EQ(VL_metadatainfo_set_value(records[i], std::to_string(2000 + i).c_str()), 0);
  }
  ASSERT_EQ(VL_table_metadata_add(connection, kTable, 3, records), 0) << connection->error.err_msg1;

  VL_METADATAINFO **list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_table_metadata_get_info_list(connection, kTable, &list, &count), 0)
      << connection->error.err_msg1;
  ASSERT_EQ(count, 3);
  int32_t id_of_b = 0;
  for (int32_t i = 0; i < count; ++i) {
    char name[227] = "";
    ASSERT_EQ(VL_metadatainfo_get_object_name(list[i], name), 0);
    EXPECT_NE(std::strstr(name, kTable), nullptr) << name;
    if (std::strcmp(list[i]->class_name, "B") == 0)
      id_of_b = list[i]->record_id;
  }
  VL_table_metadata_free_info_list(count, list);
  ASSERT_GT(id_of_b, 0);

  VL_METADATAINFO *one = records[0];
  ASSERT_EQ(VL_metadata_get_info_by_id(connection, id_of_b, one), 0);
  EXPECT_STREQ(one->value, "2001");

  ASSERT_EQ(VL_metadata_get_info_list(connection, "class_name = 'A'", &list, &count), 0)
      << connection->error.err_msg1;
  int32_t of_a = 0;
  for (int32_t i = 0; i < count; ++i)
    of_a += std::strcmp(list[i]->object_name, kTable) == 0;
  EXPECT_EQ(of_a, 2);
  VL_metadata_free_info_list(count, list);

  // Two conditions are refused whole and delete nothing.
  EXPECT_EQ(VL_table_metadata_delete_where(connection, kTable, "1=1) OR (1=1"), -66);
  ASSERT_EQ(VL_table_metadata_get_info_list(connection, kTable, &list, &count), 0);
  EXPECT_EQ(count, 3);
  VL_table_metadata_free_info_list(count, list);
  EXPECT_EQ(VL_table_metadata_delete_where(connection, kTable, "class_name = 'A'"), 0)
      << connection->error.err_msg1;
  ASSERT_EQ(VL_table_metadata_get_info_list(connection, kTable, &list, &count), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(list[0]->record_id, id_of_b);
  VL_table_metadata_free_info_list(count, list);
  EXPECT_EQ(VL_table_metadata_delete(connection, kTable, 1, &id_of_b), 0);
  ASSERT_EQ(VL_table_metadata_get_info_list(connection, kTable, &list, &count), 0);
  EXPECT_EQ(count, 0);

  for (VL_METADATAINFO *record : records)
    VL_metadatainfo_free(record);
  EXPECT_EQ(VL_table_delete(connection, kTable), 0) << connection->error.err_msg1;
  EXPECT_EQ(connection->link_lost, 0);
}

} // namespace
} // namespace catalogue_end_to_end_test
