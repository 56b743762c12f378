// The catalog tables of layers made afresh by the administrator and rows put
// into them as the cluster's superuser (the connections of layer tests:
// layers/tests/database/layers_connection.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/instance.h"
#include "core/systables/systab_config.h"
#include "runtime/registrations/tests/database/registry_fixture.h"
#include "runtime/shared/tests/database/shared_fixture.h"
#include "vlm_dbsystem_tables.h"

namespace vlmdb::test
{

// Drops and makes SPATIAL_REFERENCES, GEOMETRY_COLUMNS, LAYERS and
// RASTER_COLUMNS.
inline void recreate_layer_tables()
{
  const AdminInstance admin = open_admin();
  ASSERT_NE(admin, nullptr);
  for (const char *table : {"raster_columns", "geometry_columns", "layers", "spatial_references"})
    db_execute_ddlsql(admin.get(), ("DROP TABLE " + std::string(table)).c_str(), 0, DB_EXEC_RESET);
  const DB_SYSTAB_CONFIG config{};
  for (auto create : {DB_instance_spatial_ref_table_create, DB_instance_geocol_table_create,
                      DB_instance_layers_table_create, DB_instance_rascol_table_create}) {
    ASSERT_EQ(create(admin.get(), &config), 0) << admin->error.err_msg1;
  }
}

// The tables above and TABLE_REGISTRY made afresh.
inline void recreate_catalog_tables()
{
  recreate_layer_tables();
  recreate_table_registry();
}

inline void clear_layer_tables()
{
  superuser("DELETE FROM vlm.table_registry; DELETE FROM vlm.geometry_columns; "
            "DELETE FROM vlm.layers; DELETE FROM vlm.raster_columns; "
            "DELETE FROM vlm.spatial_references");
}

// Runs statements as the superuser and fails the test on an error.
inline void superuser_ok(const std::string &sql)
{
  const std::string out = superuser(sql);
  ASSERT_EQ(out.rfind("error", 0), std::string::npos) << out << "\n" << sql;
}

// A SPATIAL_REFERENCES row with origins 0 and z and m units of 1.
inline void add_spatial_reference(int32_t srid, double xyunits = 1000,
                                  const std::string &srtext = "UNKNOWN", int32_t flags = 0)
{
  superuser_ok("INSERT INTO vlm.spatial_references (srid, falsex, falsey, xyunits, falsez, zunits, "
               "falsem, munits, object_flags, srtext) VALUES (" +
               std::to_string(srid) + ", 0, 0, " + std::to_string(xyunits) + ", 0, 1, 0, 1, " +
               std::to_string(flags) + ", '" + srtext + "')");
}

// A LAYERS row; the nullable columns hold SQL literals.
struct LayerRow {
  int32_t layer_id = 1;
  std::string owner;
  std::string table = "ROADS";
  std::string column = "SHAPE";
  int32_t eflags = 0x01000002;
  int32_t layer_mask = 0;
  int32_t srid = 1;
  int32_t base_layer_id = 0;
  int32_t cdate = 1000;
  std::string envelope = "0, 0, 100, 100"; // minx, miny, maxx, maxy
  std::string description = "NULL";
  std::string database_name = "NULL";
  std::string layer_config = "NULL";
  std::string optimal_array_size = "NULL";
  std::string stats_date = "NULL";
  std::string minimum_id = "NULL";
  std::string zm = "NULL, NULL, NULL, NULL"; // minz, minm, maxz, maxm
};

inline void add_layer(const LayerRow &row)
{
  superuser_ok("INSERT INTO vlm.layers (layer_id, description, database_name, owner, table_name, "
               "spatial_column, eflags, layer_mask, gsize1, gsize2, gsize3, minx, miny, maxx, "
               "maxy, cdate, layer_config, optimal_array_size, stats_date, minimum_id, srid, "
               "base_layer_id, minz, minm, maxz, maxm) VALUES (" +
               std::to_string(row.layer_id) + ", " + row.description + ", " + row.database_name +
               ", '" + row.owner + "', '" + row.table + "', '" + row.column + "', " +
               std::to_string(row.eflags) + ", " + std::to_string(row.layer_mask) +
               ", 100, 0, 0, " + row.envelope + ", " + std::to_string(row.cdate) + ", " +
               row.layer_config + ", " + row.optimal_array_size + ", " + row.stats_date + ", " +
               row.minimum_id + ", " + std::to_string(row.srid) + ", " +
               std::to_string(row.base_layer_id) + ", " + row.zm + ")");
}

// A registration of a table with a layer (flag 4).
inline void register_layer_table(int32_t id, const std::string &owner, const std::string &table)
{
  superuser_ok("INSERT INTO vlm.table_registry (registration_id, table_name, owner, object_flags, "
               "registration_date, rowid_column) VALUES (" +
               std::to_string(id) + ", '" + table + "', '" + owner + "', 4, 1000, 'OBJECTID')");
}

} // namespace vlmdb::test
