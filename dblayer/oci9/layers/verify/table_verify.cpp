// The business table and spatial column of a layer to be made, and the
// storage kind its keyword chooses.
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/db_sda.h"
#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "dbtune/layer_config.h"
#include "layers/sdo/sdo_metadata.h"
#include "layers/storage/layer_tables.h"
#include "layers/verify/layer_verify.h"
#include "vlm_row.h"

namespace
{

// Every storage kind a keyword may not override; a client's request for
// the SQL type is one: it becomes Oracle Spatial storage below.
constexpr int32_t kChosenStorage = static_cast<int32_t>(0x80000000u) | DB_LAYER_STORAGE_SDO |
                                   DB_LAYER_STORAGE_SQL_TYPE | DB_LAYER_STORAGE_WKB |
                                   DB_LAYER_STORAGE_BINARY | DB_LAYER_STORAGE_BLOB;
constexpr int32_t kColumnNotFound = -38;

struct StorageWord {
  const char *word;
  int32_t kind;
};
constexpr StorageWord kStorageWords[] = {
    {"SDO_GEOMETRY", DB_LAYER_STORAGE_SDO},
    {"VLMBINARY", DB_LAYER_STORAGE_BINARY},
    {"OGCWKB", DB_LAYER_STORAGE_WKB},
    {"VLMLOB", DB_LAYER_STORAGE_BLOB},
};

bool is_sdo(int32_t eflags)
{
  return (eflags & DB_LAYER_STORAGE_SDO) != 0;
}

void take_storage_word(const DB_LAYER_CONFIG &config, VL_LAYERINFO *layer)
{
  for (const StorageWord &entry : kStorageWords) {
    if (std::strcmp(config.GEOMETRY_STORAGE, entry.word) == 0) {
      layer->eflags |= entry.kind;
      return;
    }
  }
}

// A column name the layer cannot use: its table's own name, one beginning
// with "#" or holding "-".
bool unusable_column(const char *column, const char *table)
{
  char upper[DB_COLUMN_NAME_SIZE];
  std::snprintf(upper, sizeof upper, "%s", column);
  for (char *p = upper; *p; ++p)
    *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return std::strcmp(upper, table) == 0 || upper[0] == '#' || std::strchr(upper, '-') != nullptr;
}

bool keyword_gives_xy_bounds(const DB_LAYER_CONFIG &config)
{
  for (int i = 0; i < 2; ++i) {
    if (config.SDO_DIM[i].SDO_LB == -1.0 || config.SDO_DIM[i].SDO_UB == -1.0)
      return false;
  }
  return true;
}

// The column's type against the storage kind; an SDO_TOPO_GEOMETRY column
// makes the layer a topology layer.
int32_t check_column(DB_INSTANCE *instance, const DB_PARAM_DESC &param, VL_LAYERINFO *layer)
{
  VL_COLUMN_DEF column{};
  int32_t fetch_size = 0, fetch_type = 0;
  if (int32_t status = db_map_dbms_to_vlm_type(
          instance, param.name, param.data_type, param.data_size, param.precision, param.scale,
          param.nullable, param.charset_form, &column, &fetch_size, &fetch_type);
      status != 0) {
    return status;
  }
  if (!is_sdo(layer->eflags)) {
    if (column.vlm_type != VL_INT32_TYPE)
      return DB_LAYER_WRONG_COLUMN_TYPE;
    return column.nulls_allowed ? 0 : DB_LAYER_COLUMN_NOT_NULL;
  }
  const bool sql_type_asked = (layer->eflags & DB_LAYER_STORAGE_SQL_TYPE) != 0;
  if (column.vlm_type != VL_SHAPE_TYPE && (sql_type_asked || column.vlm_type != VL_INT32_TYPE))
    return DB_LAYER_WRONG_COLUMN_TYPE;
  if (column.vlm_type == VL_SHAPE_TYPE && strcasecmp(param.type_name, "SDO_TOPO_GEOMETRY") == 0)
    layer->eflags = (layer->eflags & ~DB_LAYER_STORAGE_SDO) | DB_LAYER_STORAGE_TOPOLOGY;
  return 0;
}

// The status of a failed describe: -37 and -38 for a missing table or
// column, else -51 with the Oracle error recorded.
int32_t describe_failure(DB_INSTANCE *instance, DB_SDA *sda, int32_t ora)
{
  if (int32_t status = db_execute_error_to_vlm(ora); status == -37 || status == kColumnNotFound)
    return status;
  dberr(instance, db_sda_oci_error(sda));
  return -51;
}

// Describes "SELECT column FROM owner.table" and checks the column; a
// missing column of a table is left to the layer's creation.
int32_t describe_column(DB_INSTANCE *instance, const char *owner, VL_LAYERINFO *layer)
{
  const std::string sql =
      std::string("SELECT ") + layer->spatial_column + " FROM " + owner + "." + layer->table;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  DB_PARAM_DESC param{};
  if (status == 0 && (status = db_sda_describe_params(&sda, &param, 1)) > 0)
    status = describe_failure(instance, &sda, status);
  if (status == 0)
    status = check_column(instance, param, layer);
  else if (status == kColumnNotFound && !(layer->eflags & DB_LAYER_VIEW))
    status = 0;
  db_sda_free(&sda);
  return status;
}

} // namespace

int32_t DB_layer_verify_table(DB_INSTANCE *instance, VL_LAYERINFO *layer)
{
  char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE];
  db_parse_table_name(instance, layer->table, instance->user_name, nullptr, owner, table);
  if (strcasecmp(owner, instance->user_name) != 0)
    return DB_LAYER_NOT_TABLE_OWNER;

  auto config = std::make_unique<DB_LAYER_CONFIG>();
  S_init_layer_config(config.get());
  const bool keyword_read = layer->layer_config[0] != '\0';
  if (keyword_read) {
    if (int32_t status = db_read_layer_config(instance, config.get(), layer->layer_config);
        status != 0) {
      return status;
    }
    if (config->found_count < DB_LAYER_CONFIG_KEYWORD_FOUND) {
      VLS_print_vlmerr(instance->log, 0,
                       "DB_layer_verify_table() Invalid Layer Configuration keyword '%s'.\n",
                       layer->layer_config);
      return DB_INVALID_LAYER_KEYWORD;
    }
    if (!(layer->eflags & kChosenStorage))
      take_storage_word(*config, layer);
  }
  if ((layer->eflags & DB_LAYER_STORAGE_SQL_TYPE) && !is_sdo(layer->eflags))
    layer->eflags = (layer->eflags & ~DB_LAYER_STORAGE_SQL_TYPE) | DB_LAYER_STORAGE_SDO;

  if (unusable_column(layer->spatial_column, table))
    return DB_LAYER_INVALID_SPATIAL_COLUMN;
  if (!db_is_plain_identifier(layer->spatial_column, DB_COLUMN_NAME_SIZE) ||
      !db_is_plain_identifier(table, DB_TABLE_NAME_SIZE)) {
    return -66;
  }
  std::snprintf(layer->table, sizeof layer->table, "%s", table);
  if (is_sdo(layer->eflags)) {
    VL_LAYERINFO probe = *layer;
    std::snprintf(probe.owner, sizeof probe.owner, "%s", owner);
    if (int32_t status = S_is_spatialtype_view(instance, &probe); status != 0)
      return status;
    layer->eflags = probe.eflags;
  }
  if (int32_t status = describe_column(instance, owner, layer); status != 0)
    return status;
  if (is_sdo(layer->eflags) && keyword_read && keyword_gives_xy_bounds(*config))
    layer->eflags |= DB_LAYER_SDO_KEYWORD_BOUNDS;
  return 0;
}
