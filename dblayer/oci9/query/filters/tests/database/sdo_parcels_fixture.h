// The Oracle Spatial layer over PARCELS (key ID, layer and registration 8)
// that the layer-query tests of spatial filters and companion columns read.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "layers/writes/tests/database/feature_fixture.h"

namespace vlmdb::test
{

class SdoParcelsTest : public FeatureTableTest
{
protected:
  static constexpr int32_t kParcelsLayerId = 8;

  // PARCELS made afresh with the columns (SQL); selects are described by
  // the database.
  void make_parcels(const std::string &columns)
  {
    c->init.registered_column_get_list = [](void *, const char *, void **, int16_t *) {
      return -83;
    };
    c.sql("DELETE FROM USER_SDO_GEOM_METADATA WHERE TABLE_NAME = 'PARCELS'");
    c.sql("DROP TABLE parcels");
    ASSERT_EQ(c.sql("CREATE TABLE parcels (" + columns + ")"), 0);
  }
  // A stream over PARCELS as the layer with the flags, arrays of four rows.
  void open_parcels(int32_t eflags)
  {
    LayerRow row;
    row.layer_id = kParcelsLayerId;
    row.owner = test_user();
    row.table = "PARCELS";
    row.eflags = eflags;
    add_layer(row);
    superuser_ok("INSERT INTO vlm.table_registry (registration_id, table_name, owner, "
                 "object_flags, registration_date, rowid_column) VALUES (8, 'PARCELS', '" +
                 std::string(test_user()) + "', 4, 1000, 'ID')");
    VL_STREAM_SPEC spec{};
    spec.max_array_size = 4;
    ASSERT_EQ(DB_stream_init(&stream, c.get(), test_user(), "s", spec), 0);
    ASSERT_EQ(DB_layer_get_info(c.get(), stream, kParcelsLayerId, &stream->layer), 0);
  }
};

} // namespace vlmdb::test
