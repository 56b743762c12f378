// Creation of the catalog tables: spatial references, geometry columns,
// layers, metadata, raster columns and the table registry.
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/systables/table_statement.h"
#include "vlm_dbsystem_tables.h"

namespace
{

#define DB_FLOAT_NOT_NULL " FLOAT(64) NOT NULL, "

// The table, then SELECT for PUBLIC; a failing CREATE is returned without
// the grant.
int32_t create(DB_INSTANCE *instance, const char *name, const char *columns,
               const std::vector<DB_SYSTAB_CONSTRAINT> &constraints, const char *grant,
               const DB_SYSTAB_CONFIG *config)
{
  const std::string sql = db_systab_create_statement(name, columns, constraints, config);
  if (int32_t status = db_execute_ddlsql(instance, sql.c_str(), 1, DB_EXEC_RESET); status != 0)
    return status;
  return db_execute_ddlsql(instance, grant, 1, DB_EXEC_COMMIT);
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_instance_spatial_ref_table_create(DB_INSTANCE *instance,
                                                   const DB_SYSTAB_CONFIG *config)
{
  return create(instance, "spatial_references",
                "srid INTEGER NOT NULL, description VARCHAR2(64) NULL, auth_name VARCHAR2(256) "
                "NULL, auth_srid INTEGER NULL, falsex" DB_FLOAT_NOT_NULL "falsey" DB_FLOAT_NOT_NULL
                "xyunits" DB_FLOAT_NOT_NULL "falsez" DB_FLOAT_NOT_NULL "zunits" DB_FLOAT_NOT_NULL
                "falsem" DB_FLOAT_NOT_NULL "munits" DB_FLOAT_NOT_NULL
                "object_flags INTEGER NOT NULL, srtext VARCHAR2(1024) NOT NULL",
                {{"spatial_ref_ck1 CHECK (xyunits >= 1)", false},
                 {"spatial_ref_ck2 CHECK (zunits >= 1)", false},
                 {"spatial_ref_ck3 CHECK (munits >= 1)", false},
                 {"spatial_ref_pk PRIMARY KEY (srid)", true}},
                "GRANT SELECT ON spatial_references TO PUBLIC", config);
}

VL_ERROR_CODE DB_instance_geocol_table_create(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config)
{
  return create(instance, "geometry_columns",
                "f_table_catalog VARCHAR2(32) NULL, f_table_schema VARCHAR2(32) NOT NULL, "
                "f_table_name VARCHAR2(160) NOT NULL, f_geometry_column VARCHAR2(32) NOT NULL, "
                "g_table_catalog VARCHAR2(32) NULL, g_table_schema VARCHAR2(32) NOT NULL, "
                "g_table_name VARCHAR2(160) NOT NULL, storage_type INTEGER NULL, geometry_type "
                "INTEGER NULL, coord_dimension INTEGER NULL, max_ppr INTEGER NULL, srid INTEGER "
                "NOT NULL",
                {{"geocol_pk PRIMARY KEY (f_table_schema, f_table_name, f_geometry_column)", true},
                 {"geocol_fk FOREIGN KEY (srid) REFERENCES spatial_references (srid)", false}},
                "GRANT SELECT ON geometry_columns TO PUBLIC", config);
}

VL_ERROR_CODE DB_instance_layers_table_create(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config)
{
  return create(instance, "layers",
                "layer_id INTEGER NOT NULL, description VARCHAR2(65) NULL, database_name "
                "VARCHAR2(32) NULL, owner VARCHAR2(32) NOT NULL, table_name VARCHAR2(160) NOT "
                "NULL, spatial_column VARCHAR2(32) NOT NULL, eflags INTEGER NOT NULL, layer_mask "
                "INTEGER NOT NULL, gsize1" DB_FLOAT_NOT_NULL "gsize2" DB_FLOAT_NOT_NULL
                "gsize3" DB_FLOAT_NOT_NULL "minx" DB_FLOAT_NOT_NULL "miny" DB_FLOAT_NOT_NULL
                "maxx" DB_FLOAT_NOT_NULL "maxy" DB_FLOAT_NOT_NULL
                "cdate INTEGER NOT NULL, layer_config VARCHAR2(32) NULL, optimal_array_size "
                "INTEGER NULL, stats_date INTEGER NULL, minimum_id INTEGER NULL, srid INTEGER NOT "
                "NULL, base_layer_id INTEGER NOT NULL, minz FLOAT(64) DEFAULT NULL, minm "
                "FLOAT(64) DEFAULT NULL, maxz FLOAT(64) DEFAULT NULL, maxm FLOAT(64) DEFAULT NULL",
                {{"layers_uk UNIQUE (layer_id)", true},
                 {"layers_pk PRIMARY KEY (owner, table_name, spatial_column)", true},
                 {"layers_fk FOREIGN KEY (srid) REFERENCES spatial_references (srid)", false}},
                "grant select on layers to public", config);
}

// object_name is 160 wide in both forms: the record and the worker hold
// names of that length.
VL_ERROR_CODE DB_instance_metadata_table_create(DB_INSTANCE *instance,
                                                const DB_SYSTAB_CONFIG *config)
{
  return create(instance, "metadata",
                "record_id INTEGER NOT NULL, object_name VARCHAR2(160) NOT NULL, object_owner "
                "VARCHAR2(32) NOT NULL, object_type INTEGER NOT NULL, class_name VARCHAR2(32) "
                "NULL, property VARCHAR2(32) NULL, prop_value VARCHAR2(255) NULL, description "
                "VARCHAR2(65) NULL, creation_date DATE NOT NULL",
                {{"metadata_pk PRIMARY KEY (record_id)", true}},
                "GRANT SELECT ON metadata TO PUBLIC", config);
}

VL_ERROR_CODE DB_instance_rascol_table_create(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config)
{
  return create(instance, "raster_columns",
                "rastercolumn_id INTEGER NOT NULL, description VARCHAR2(65) NULL, database_name "
                "VARCHAR2(32) NULL, owner VARCHAR2(32) NOT NULL, table_name VARCHAR2(160) NOT "
                "NULL, raster_column VARCHAR2(32) NOT NULL, cdate INTEGER NOT NULL, "
                "config_keyword VARCHAR2(32) NULL, minimum_id INTEGER NULL, base_rastercolumn_id "
                "INTEGER NOT NULL, rastercolumn_mask INTEGER NOT NULL, srid INTEGER NULL",
                {{"rascol_uk UNIQUE (rastercolumn_id)", true},
                 {"rascol_pk PRIMARY KEY (owner, table_name, raster_column)", true},
                 {"rascol_fk FOREIGN KEY (srid) REFERENCES spatial_references (srid)", false}},
                "GRANT SELECT ON raster_columns TO PUBLIC", config);
}

VL_ERROR_CODE DB_instance_registry_table_create(DB_INSTANCE *instance,
                                                const DB_SYSTAB_CONFIG *config)
{
  return create(instance, "table_registry",
                "registration_id INTEGER NOT NULL, table_name VARCHAR2(160) NOT NULL, owner "
                "VARCHAR2(32) NOT NULL, rowid_column VARCHAR2(32) NULL, description VARCHAR2(65) "
                "NULL, object_flags INTEGER NOT NULL, registration_date INTEGER NOT NULL, "
                "config_keyword VARCHAR2(32) NULL, minimum_id INTEGER NULL, imv_view_name "
                "VARCHAR2(32) NULL",
                {{"registry_pk PRIMARY KEY (registration_id)", true},
                 {"registry_uk2 UNIQUE (table_name, owner)", true}},
                "GRANT SELECT ON table_registry TO PUBLIC", config);
}

VL_ERROR_CODE DB_instance_current_state_lineage_table_create(DB_INSTANCE *)
{
  return 0;
}

VL_ERROR_CODE DB_instance_current_state_lineage_table_exists(DB_INSTANCE *)
{
  return 0;
}

} // extern "C"
