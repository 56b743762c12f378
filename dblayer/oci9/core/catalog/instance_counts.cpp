// Counts of layers, raster columns, states and metadata records.
#include <cstdio>
#include <string>

#include "core/catalog/row_count.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/names/upper_case.h"
#include "core/ora_errors.h"
#include "core/where_clause.h"
#include "vlm_dbcounts.h"

namespace
{

// Spatial columns of the geometry metadata that are not layers yet; the
// metadata of the system's delta tables and version views is left out.
constexpr const char *kUnregisteredSpatialColumns =
    "SELECT count(*) FROM ALL_SDO_GEOM_METADATA m             WHERE "
    "(m.owner,m.table_name,m.column_name) NOT IN             ((SELECT "
    "l.owner,l.table_name,l.spatial_column FROM VLM.LAYERS l)              UNION ALL (SELECT "
    "md.owner,md.table_name,md.column_name              FROM ALL_SDO_GEOM_METADATA md, "
    "table(md.diminfo) d              WHERE (md.table_name LIKE 'A%' AND d.sdo_dimname = "
    "'_Velmor Delta Table_')                  OR d.sdo_dimname = '_Velmor IMV Table_'))";

bool auto_registration_allowed(const DB_INSTANCE *instance)
{
  return instance->server_info == nullptr || instance->server_info->DisableAutoReg == 0;
}

std::string count_of(const char *table)
{
  return std::string("SELECT count(*) FROM ") + table;
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_instance_get_layer_count(DB_INSTANCE *instance, int32_t *count)
{
  db_clear_vlm_error(instance);
  *count = 0;
  int32_t layers = 0;
  if (int32_t status = db_count_rows(instance, "SELECT count(*) FROM  VLM.layers", &layers);
      status != 0) {
    return status;
  }
  int32_t spatial = 0;
  if (auto_registration_allowed(instance)) {
    int32_t ora = 0;
    const int32_t status =
        db_count_rows(instance, kUnregisteredSpatialColumns, &spatial, nullptr, nullptr, &ora);
    if (status == -51 && ora == 942) {
      db_clear_vlm_error(instance); // no geometry metadata to read
      spatial = 0;
    } else if (status != 0) {
      return status;
    }
  }
  *count = layers + spatial;
  return 0;
}

VL_ERROR_CODE DB_instance_get_rascol_count(DB_INSTANCE *instance, int32_t *count)
{
  db_clear_vlm_error(instance);
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_rascol_table_name(table);
  return db_count_rows(instance, count_of(table).c_str(), count);
}

VL_ERROR_CODE DB_instance_get_state_count(DB_INSTANCE *instance, int32_t *count)
{
  db_clear_vlm_error(instance);
  return db_count_rows(instance, "SELECT count(*) FROM  VLM.states", count);
}

VL_ERROR_CODE DB_instance_get_metadata_count(DB_INSTANCE *instance, const char *where,
                                             int32_t *count)
{
  db_clear_vlm_error(instance);
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_vlmmetadata_table_name(table);
  std::string sql = count_of(table);
  // The caller's condition is the feature: it goes in as written.
  if (where && db_leftjust_where_clause(where))
    sql += std::string(" WHERE ") + where;
  return db_count_rows(instance, sql.c_str(), count);
}

VL_ERROR_CODE DB_instance_get_metadata_count_by_table(DB_INSTANCE *instance,
                                                      const char *object_name, int32_t *count)
{
  db_clear_vlm_error(instance);
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_vlmmetadata_table_name(table);
  char name[DB_QUALIFIED_NAME_SIZE + 1];
  std::snprintf(name, sizeof name, "%s", object_name ? object_name : "");
  UPPERCASE(instance, name, sizeof name);
  return db_count_rows(instance, (count_of(table) + " WHERE object_name = :object_name").c_str(),
                       count, ":object_name", name);
}

} // extern "C"
