// The SDO_GEOMETRY column of an Oracle Spatial layer's business table: the
// column (and the adds table's), the row-id column, the annotation and CAD
// columns, the metadata row and the spatial index.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/db_sda.h"
#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/oci_lobs.h"
#include "core/ora_errors.h"
#include "layers/ddl/business_table.h"
#include "layers/sdo/sdo_index.h"
#include "layers/sdo/sdo_metadata.h"
#include "layers/sdo_layers/sdo_rowid_column.h"
#include "layers/sdo_layers/sdo_type_forms.h"

namespace
{

constexpr const char *kSdoType = "MDSYS.SDO_GEOMETRY";
constexpr int32_t kVersioned = 0x8;
constexpr int32_t kViewRegistration = 0x80;
constexpr int32_t kAutoRegistered = 0x20;
constexpr int32_t kViewLayer = 0x20000000;
constexpr int32_t kColumnExists = 1430;
constexpr int32_t kNotRegistered = -220;
constexpr int32_t kWrongColumnType = -114;
constexpr int32_t kOracleInteger = 3;
constexpr const char *kAnnoCadColumn = "VL_ANNO_CAD_DATA";
constexpr const char *kAnnoTextColumn = "VL_ANNO_TEXT";

struct Columns {
  DB_PARAM_DESC *list = nullptr;
  int32_t count = 0;
  ~Columns()
  {
    std::free(list);
  }
  const DB_PARAM_DESC *find(const char *name) const
  {
    const std::size_t length = std::strlen(name);
    for (int32_t k = 0; k < count; ++k)
      if (list[k].name_length == length && strncasecmp(list[k].name, name, length) == 0)
        return &list[k];
    return nullptr;
  }
};

int32_t ddl(DB_INSTANCE *instance, const std::string &sql)
{
  return db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_DEFAULT);
}

int32_t failed(DB_INSTANCE *instance, const char *format, const char *what, int32_t ora)
{
  VLS_print_vlmerr(instance->log, 0, format, what, ora);
  instance->error.vlm_error = -51;
  instance->error.ext_error = ora;
  return -51;
}

// Rows of the table; -51 (recorded) when the count fails.
int32_t count_rows(DB_INSTANCE *instance, const std::string &table, int32_t *count)
{
  uint32_t rows = 0;
  const std::string sql = "SELECT COUNT(*) FROM " + table;
  if (int32_t status = db_select_uint32(instance, sql.c_str(), &rows, nullptr, nullptr);
      status != 0) {
    return status;
  }
  *count = static_cast<int32_t>(rows);
  return 0;
}

// A business table of its spatial column alone, of a numeric type and
// without rows, made again with the column as SDO_GEOMETRY.
int32_t recreate_table(DB_INSTANCE *instance, const std::string &table, const char *column,
                       const VL_REGINFO &registration, const DB_PARAM_DESC &described)
{
  if (registration.reg_id == 0 && registration.table_name[0] == '\0') {
    VLS_print_vlmerr(instance->log, 0, "S_alter_spatial_column:: Business table is not registed \n");
    return kNotRegistered;
  }
  if (described.data_type != DB_ORACLE_NUMBER && described.data_type != kOracleInteger) {
    VLS_print_vlmerr(instance->log, 0, "S_alter_spatial_column:: spatial column not INTEGER type. \n");
    return kWrongColumnType;
  }
  int32_t rows = 0;
  if (int32_t status = count_rows(instance, table, &rows); status != 0)
    return status;
  if (rows != 0)
    return DB_SPATIAL_COLUMN_NOT_NULL;
  if (int32_t ora = ddl(instance, "DROP TABLE " + table); ora != 0)
    return failed(instance, "S_enable_spatial_type_column:: Attempted to drop table %s and re-create(%d)\n",
                  table.c_str(), ora);
  const std::string create =
      "CREATE TABLE " + table + " (" + column + " " + kSdoType + " NULL)";
  if (int32_t ora = ddl(instance, create); ora != 0)
    return failed(instance, "S_recreate_spatial_type_table::Error creating table %s (%d).\n",
                  table.c_str(), ora);
  return 0;
}

// ALTER TABLE ... ADD of a companion column; 1430 counts as success.
int32_t add_column(DB_INSTANCE *instance, const std::string &table, const char *column,
                   const char *type)
{
  const int32_t ora = ddl(instance, "ALTER TABLE " + table + " ADD " + column + " " + type);
  if (ora == 0 || ora == kColumnExists)
    return ora;
  return failed(instance, "S_alter_spatial_column::Error adding %s column (%d)\n", column, ora);
}

int32_t annotation_columns(DB_INSTANCE *instance, const VL_LAYERINFO &layer,
                           const std::string &table, const char *adds)
{
  if ((layer.eflags & kAutoRegistered) || !(layer.eflags & (DB_LAYER_ANNOTATION | DB_LAYER_CAD)))
    return 0;
  int32_t status = add_column(instance, table, kAnnoCadColumn, "BLOB");
  if (status == kColumnExists) {
    Columns columns;
    if (int32_t found = db_oci_describe_all_columns(instance, layer.owner, layer.table,
                                                    &columns.list, &columns.count);
        found != 0) {
      return found == -12 ? -12 : failed(instance, "S_alter_spatial_column::Error describing %s (%d)\n",
                                         table.c_str(), db_oci_get_trans_error(instance).code);
    }
    const DB_PARAM_DESC *cad = columns.find(kAnnoCadColumn);
    if (cad && cad->data_type == DB_ORACLE_LONG_RAW) {
      if (int32_t ora = ddl(instance, "ALTER TABLE " + table + " DROP COLUMN " + kAnnoCadColumn);
          ora != 0) {
        return failed(instance, "S_alter_spatial_column::Error adding %s column (%d)\n",
                      kAnnoCadColumn, ora);
      }
      status = add_column(instance, table, kAnnoCadColumn, "BLOB");
    }
  }
  if (status != 0 && status != kColumnExists)
    return status;
  if (layer.eflags & DB_LAYER_ANNOTATION) {
    status = add_column(instance, table, kAnnoTextColumn, "VARCHAR2(256)");
    if (status != 0 && status != kColumnExists)
      return status;
  }
  if (adds) {
    status = add_column(instance, adds, kAnnoCadColumn, "BLOB");
    if (status == 0 && (layer.eflags & DB_LAYER_ANNOTATION))
      status = add_column(instance, adds, kAnnoTextColumn, "VARCHAR2(256)");
    if (status != 0 && status != kColumnExists)
      return status;
  }
  return 0;
}

// The metadata row when missing, then the index when the connected user
// owns the table or is the administrative user.
int32_t metadata_and_index(DB_INSTANCE *instance, VL_LAYERINFO *layer)
{
  std::unique_ptr<DB_LAYER_CONFIG> config(new (std::nothrow) DB_LAYER_CONFIG{});
  if (!config)
    return -12;
  if (int32_t status = db_read_layer_config(
          instance, config.get(), layer->layer_config[0] ? layer->layer_config : "DEFAULTS");
      status != 0) {
    return status;
  }
  DB_SDO_METADATA metadata{};
  int32_t status = db_sqltype_select_sdo_geom_metadata(instance, layer->owner, layer->table,
                                                       layer->spatial_column, 0, &metadata);
  if (status == DB_SDO_METADATA_NOT_FOUND) {
    status = db_sqltype_get_sdo_metadata(instance, layer, config.get(), 1, &metadata);
    if (status == 0)
      status = db_sqltype_insert_sdo_geom_metadata(instance, &metadata, 0);
  }
  if (status != 0)
    return status;
  char user[DB_USER_NAME_SIZE] = "";
  DB_instance_get_current_user(instance, user);
  if (strcasecmp(user, layer->owner) != 0 && strcasecmp(user, "VLM") != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "(AUTOREG) S_enable_spatial_type_column - spatial index won't be created "
                     "\nCurrent User %s does not own table %s.%s \n",
                     user, layer->owner, layer->table);
    return 0;
  }
  return db_sqltype_create_index(instance, layer, config.get());
}

} // namespace

int32_t db_sdo_column_check(DB_INSTANCE *instance, const VL_LAYERINFO *layer)
{
  Columns columns;
  if (int32_t status = db_oci_describe_all_columns(instance, layer->owner, layer->table,
                                                   &columns.list, &columns.count);
      status != 0) {
    if (status == -12)
      return -12;
    const DB_ORA_ERROR error = db_oci_get_trans_error(instance);
    dberr(instance, error);
    return error.code == 942 || error.code == 4043 ? -37 : -51;
  }
  const DB_PARAM_DESC *described = columns.find(layer->spatial_column);
  if (described && !db_is_dbmstype_Spatial_type(*described) && columns.count != 1)
    return kWrongColumnType;
  return 0;
}

int32_t S_alter_spatial_column(DB_INSTANCE *instance, VL_LAYERINFO *layer,
                               VL_REGINFO *registration)
{
  const char *column = layer->spatial_column;
  const std::string table = std::string(layer->owner) + "." + layer->table;
  const bool versioned = (registration->flags & kVersioned) != 0;
  char adds[DB_QUALIFIED_NAME_SIZE] = "";
  if (versioned)
    db_make_adds_table_name(registration->reg_id, layer->owner, adds);
  Columns columns;
  if (int32_t status = db_oci_describe_all_columns(instance, layer->owner, layer->table,
                                                   &columns.list, &columns.count);
      status != 0) {
    if (status == -12)
      return -12;
    const DB_ORA_ERROR error = db_oci_get_trans_error(instance);
    dberr(instance, error);
    return error.code == 942 || error.code == 4043 ? -37 : -51;
  }
  if (int32_t status = S_is_spatialtype_view(instance, layer); status != 0)
    return status;
  if (layer->eflags & kViewLayer) {
    registration->flags |= kViewRegistration;
    return 0;
  }
  const DB_PARAM_DESC *described = columns.find(column);
  bool rowid_known = false;
  if (!described) {
    if (int32_t ora = ddl(instance, "ALTER TABLE " + table + " ADD (" + column + " " + kSdoType +
                                        " NULL)");
        ora != 0) {
      return failed(instance, "S_alter_spatial_column::Error adding %s column (%d)\n", kSdoType,
                    ora);
    }
    if (versioned)
      if (int32_t ora = ddl(instance, std::string("ALTER TABLE ") + adds + " ADD " + column + " " +
                                          kSdoType);
          ora != 0) {
        return failed(instance, "S_alter_spatial_column::Error adding %s adds column (%d)\n",
                      kSdoType, ora);
      }
    if (int32_t status = db_sqltype_add_objectid_column(instance, table.c_str(),
                                                        versioned ? adds : nullptr, registration);
        status != 0) {
      return status;
    }
    rowid_known = true;
  } else if (!db_is_dbmstype_Spatial_type(*described)) {
    // Only a table of the column alone is made again; in a wider table the
    // column keeps its values and cannot hold shapes.
    if (columns.count != 1)
      return kWrongColumnType;
    if (int32_t status = recreate_table(instance, table, column, *registration, *described);
        status != 0) {
      return status;
    }
    if (versioned) {
      if (int32_t ora = ddl(instance, std::string("ALTER TABLE ") + adds + " DROP COLUMN " + column);
          ora != 0) {
        return failed(instance, "S_alter_spatial_column::Error dropping adds column %s (%d)\n",
                      column, ora);
      }
      if (int32_t ora = ddl(instance, std::string("ALTER TABLE ") + adds + " ADD " + column +
                                          " " + kSdoType);
          ora != 0) {
        return failed(instance, "S_alter_spatial_column::Error adding %s adds column (%d)\n",
                      kSdoType, ora);
      }
    }
    if (int32_t status = db_sqltype_add_objectid_column(instance, table.c_str(),
                                                        versioned ? adds : nullptr, registration);
        status != 0) {
      return status;
    }
    rowid_known = true;
  }
  if (!rowid_known)
    if (int32_t status =
            db_sqltype_find_rowid_column(instance, layer->owner, layer->table, registration);
        status != 0) {
      return status;
    }
  if (int32_t status = annotation_columns(instance, *layer, table, versioned ? adds : nullptr);
      status != 0) {
    return status;
  }
  if (layer->eflags & DB_LAYER_LOAD_ONLY)
    return 0;
  return metadata_and_index(instance, layer);
}
