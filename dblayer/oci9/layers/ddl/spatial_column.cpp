// The spatial column of a layer's business table.
#include <cstdio>
#include <new>
#include <string>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "layers/ddl/business_table.h"

namespace
{

constexpr int32_t kVersioned = 0x8;
constexpr int32_t kColumnExists = 1430;
constexpr int32_t kAlreadyIndexed = 1408;
constexpr int32_t kInvalidIdentifier = 904;

// Rows whose spatial column already holds a value; a missing column counts
// none.
int32_t count_values(DB_INSTANCE *instance, const std::string &sql, int32_t *count)
{
  *count = 0;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status == 0)
    status = db_sda_define_by_pos(&sda, 1, count, sizeof *count, SQLT_INT, nullptr, nullptr,
                                  nullptr);
  if (status == 0)
    status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
  if (status != 0 && status != 1403) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    if (error.code == kInvalidIdentifier) {
      status = 0;
    } else {
      dberr(instance, error);
      status = -51;
    }
  } else {
    status = 0;
  }
  db_sda_free(&sda);
  return status;
}

int32_t add_column(DB_INSTANCE *instance, const std::string &table, const char *column)
{
  const std::string sql = "ALTER TABLE " + table + " ADD (" + column + " INTEGER DEFAULT NULL)";
  const int32_t ora = db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_DEFAULT);
  if (ora == 0 || ora == kColumnExists)
    return 0;
  VLS_print_vlmerr(instance->log, 0, "DB_alter_spatial_table() Error executing SQL (%d).\n", ora);
  if (ora == 942)
    return -25;
  instance->error.vlm_error = -51;
  instance->error.ext_error = ora;
  return -51;
}

int32_t create_index(DB_INSTANCE *instance, const std::string &name, const std::string &table,
                     const char *column)
{
  const std::string sql = "CREATE UNIQUE INDEX " + name + " ON " + table + " (" + column + ")";
  const int32_t ora = db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_DEFAULT);
  if (ora == 0 || ora == kAlreadyIndexed || ora == 955)
    return 0;
  VLS_print_vlmerr(instance->log, 0, "DB_alter_user_table() Error creating index (%d).\n", ora);
  instance->error.vlm_error = -51;
  instance->error.ext_error = ora;
  return -51;
}

} // namespace

int32_t DB_layer_alter_user_table(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                  const VL_REGINFO *registration)
{
  if (layer->eflags & DB_LAYER_STORAGE_TOPOLOGY)
    return -83;
  const char *column = layer->spatial_column;
  if (!db_is_plain_identifier(layer->owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(layer->table, DB_TABLE_NAME_SIZE) ||
      !db_is_plain_identifier(column, DB_COLUMN_NAME_SIZE)) {
    return -66;
  }
  if (layer->eflags & DB_LAYER_STORAGE_SDO) {
    VL_LAYERINFO sdo_layer = *layer;
    VL_REGINFO sdo_registration = registration ? *registration : VL_REGINFO{};
    try {
      return S_alter_spatial_column(instance, &sdo_layer, &sdo_registration);
    } catch (const std::bad_alloc &) {
      return -12;
    }
  }
  const bool versioned = registration && (registration->flags & kVersioned);
  try {
    const std::string table = std::string(layer->owner) + "." + layer->table;
    char adds[DB_QUALIFIED_NAME_SIZE] = "";
    if (versioned)
      db_make_adds_table_name(registration->reg_id, layer->owner, adds);
    const std::string c = column;
    const std::string sql =
        versioned ? "SELECT COUNT(*) FROM (SELECT " + c + " FROM " + adds + " WHERE " + c +
                        " IS NOT NULL UNION SELECT " + c + " FROM " + table + " WHERE " + c +
                        " IS NOT NULL)"
                  : "SELECT COUNT(*) FROM " + table + " WHERE " + c + " IS NOT NULL";
    int32_t count = 0;
    if (int32_t status = count_values(instance, sql, &count); status != 0)
      return status;
    if (count != 0) {
      VLS_print_vlmerr(instance->log, 0,
                       "DB_alter_user_table() Invalid Spatial column (%s.%s).\nColumn must be "
                       "NULL before spatially enabling it.\n",
                       table.c_str(), column);
      return DB_SPATIAL_COLUMN_NOT_NULL;
    }
    if (int32_t status = add_column(instance, table, column); status != 0)
      return status;
    if (versioned)
      if (int32_t status = add_column(instance, adds, column); status != 0)
        return status;
    const bool load_only = (layer->eflags & DB_LAYER_LOAD_ONLY) != 0;
    if (!versioned) {
      if (int32_t status = DB_layer_create_user_trigger(instance, layer); status != 0) {
        VLS_print_vlmerr(instance->log, 0, "DB_alter_user_table() Error creating trigger (%d).\n",
                         status);
        return status;
      }
      if (load_only)
        if (int32_t status = db_disable_user_trigger(instance, "SPCOL_DEL_CASCADE",
                                                     layer->layer_id);
            status != 0) {
          return status;
        }
    }
    if (load_only)
      return 0;
    char index[DB_QUALIFIED_NAME_SIZE];
    std::snprintf(index, sizeof index, "A%u_IX1", static_cast<uint32_t>(layer->layer_id));
    if (int32_t status = create_index(instance, index, table, column); status != 0)
      return status;
    if (versioned) {
      char adds_index[DB_QUALIFIED_NAME_SIZE];
      db_make_adds_index_name(index, adds_index);
      if (int32_t status = create_index(instance, adds_index, adds, column); status != 0)
        return status;
    }
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
