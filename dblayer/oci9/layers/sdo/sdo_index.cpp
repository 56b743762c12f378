// The Oracle Spatial index of an SDO_GEOMETRY layer's column.
#include "layers/sdo/sdo_index.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "layers/ddl/analyze_object.h"
#include "vlm_spatial_index.h"

namespace
{

constexpr const char *kIndexType = "MDSYS.SPATIAL_INDEX";
constexpr int32_t kAutoRegistered = 0x20;
// Nil, line, simple line, area, multipart, measured, annotation, CAD.
constexpr int32_t kNotPointOnly = 0x6c001d;
constexpr int32_t kViewNotAppropriate = 1702;
constexpr int32_t kAlreadyIndexed = 29879;
constexpr int32_t kNoSuchIndex = 1418;
constexpr int32_t kNameBytes = 160;

void append_item(std::string *sql, const char *format, const char *name, int32_t value)
{
  char item[96];
  std::snprintf(item, sizeof item, format, name, value);
  *sql += item;
}

bool no_index(const VL_LAYERINFO *layer)
{
  return layer->grid_sizes[0] == -1.0;
}

bool plain_names(const VL_LAYERINFO *layer)
{
  return db_is_plain_identifier(layer->owner, DB_OWNER_NAME_SIZE) &&
         db_is_plain_identifier(layer->table, DB_TABLE_NAME_SIZE) &&
         db_is_plain_identifier(layer->spatial_column, DB_COLUMN_NAME_SIZE);
}

// "name" or "owner.name" of plain identifiers.
bool qualified_name(const char *name)
{
  if (!name)
    return false;
  const char *dot = std::strchr(name, '.');
  if (!dot)
    return db_is_plain_identifier(name, DB_TABLE_NAME_SIZE);
  const std::string owner(name, dot);
  return db_is_plain_identifier(owner.c_str(), DB_OWNER_NAME_SIZE) &&
         db_is_plain_identifier(dot + 1, DB_TABLE_NAME_SIZE);
}

// A failed index statement: logged with its text, recorded with the index
// type's name and rolled back.
void record_failure(DB_INSTANCE *instance, const char *caller, int32_t ora, const std::string &sql,
                    int32_t status)
{
  VLS_print_vlmerr(instance->log, 0, "%s ExImmed Error (%d)\nSQL:\n%s\n\n", caller, ora,
                   sql.c_str());
  instance->error.vlm_error = status;
  instance->error.ext_error = ora;
  dberr_append_msg(instance, kIndexType);
  db_rollback_ddlsql(instance);
}

int32_t read_config(DB_INSTANCE *instance, const char *keyword, DB_LAYER_CONFIG *config)
{
  return db_read_layer_config(instance, config,
                              keyword && keyword[0] != '\0' ? keyword : "DEFAULTS");
}

} // namespace

int32_t db_sqltype_gen_index_parameters(std::string *sql, const VL_LAYERINFO *layer,
                                        const DB_LAYER_CONFIG *config)
{
  int32_t kind = 0;
  double p1 = 0, p2 = 0, p3 = 0;
  if (int32_t status = VLS_layerinfo_get_spatial_index(layer, &kind, &p1, &p2, &p3, 0);
      status != 0) {
    return status;
  }
  if (kind != SPIDX_NONE && kind != SPIDX_HYBRID && kind != SPIDX_FIXED && kind != SPIDX_RTREE &&
      kind != SPIDX_DBTUNE) {
    return DB_SDO_INVALID_INDEX_TYPE;
  }
  // Configured texts stand inside the quoted parameters.
  if (config && (std::strchr(config->SDO_INDEX_SHAPE, '\'') ||
                 std::strchr(config->SDO_LAYER_GTYPE, '\''))) {
    return -66;
  }
  std::string items;
  if (kind == SPIDX_FIXED || kind == SPIDX_HYBRID)
    append_item(&items, "%sSDO_LEVEL = %d,", "", static_cast<int32_t>(p1));
  if (kind == SPIDX_HYBRID)
    append_item(&items, "%sSDO_NUMTILES = %d,", "", static_cast<int32_t>(p2));
  if (kind != SPIDX_NONE && config) {
    if (config->SDO_MAXLEVEL != -1)
      append_item(&items, "%sSDO_MAXLEVEL = %d,", "", config->SDO_MAXLEVEL);
    if (config->SDO_COMMIT_INTERVAL != -1)
      append_item(&items, "%sSDO_COMMIT_INTERVAL = %d,", "", config->SDO_COMMIT_INTERVAL);
    if ((layer->eflags & kNotPointOnly) == 0)
      items += std::string("LAYER_GTYPE = ") + config->SDO_LAYER_GTYPE + ",";
    if (config->SDO_INDEX_SHAPE[0] != '\0')
      items += std::string(" ") + config->SDO_INDEX_SHAPE + ",";
  }
  // Without any item the quotes stay, around a blank.
  if (items.empty())
    items = " ,";
  items.pop_back();
  *sql += items + "')";
  return 0;
}

int32_t DB_sqltype_create_index(DB_INSTANCE *instance, const VL_LAYERINFO *layer)
{
  DB_instance_clear_xerr(instance);
  std::unique_ptr<DB_LAYER_CONFIG> config(new (std::nothrow) DB_LAYER_CONFIG{});
  if (!config)
    return -12;
  if (int32_t status = read_config(instance, layer->layer_config, config.get()); status != 0)
    return status;
  return db_sqltype_create_index(instance, layer, config.get());
}

int32_t db_sqltype_create_index(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                const DB_LAYER_CONFIG *config)
{
  if (no_index(layer)) {
    const int32_t dropped = db_sqltype_drop_index(instance, layer);
    VLS_print_vlmerr(instance->log, 1, "db_sqltype_create_index: drop_spidx ret=%d\n", dropped);
    return 0;
  }
  if (!plain_names(layer))
    return -66;
  try {
    char index[DB_QUALIFIED_NAME_SIZE];
    db_make_business_shape_index_name(layer->layer_id, layer->owner, index);
    std::string sql = std::string("CREATE INDEX ") + index + " ON " + layer->owner + "." +
                      layer->table + "(" + layer->spatial_column + ") INDEXTYPE IS " +
                      kIndexType + " PARAMETERS('";
    if (int32_t status = db_sqltype_gen_index_parameters(&sql, layer, config); status != 0)
      return status;
    if (layer->eflags & kAutoRegistered)
      return 0;
    const int32_t ora = db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_DEFAULT);
    if (ora == kAlreadyIndexed)
      return 0;
    if (ora != 0 && ora != kViewNotAppropriate) {
      record_failure(instance, "db_sqltype_create_index()", ora, sql, -51);
      return -51;
    }
  } catch (const std::bad_alloc &) {
    return -12;
  }
  return db_sqltype_analyze_index_table(instance, layer->layer_id, layer->owner);
}

int32_t db_sqltype_alter_index_rebuild(DB_INSTANCE *instance, const VL_LAYERINFO *layer)
{
  if (no_index(layer)) {
    const int32_t dropped = db_sqltype_drop_index(instance, layer);
    VLS_print_vlmerr(instance->log, 1, "db_sqltype_alter_index_rebuild: drop_spidx  rc=%d\n",
                     dropped);
    return 0;
  }
  if (!plain_names(layer))
    return -66;
  std::unique_ptr<DB_LAYER_CONFIG> config(new (std::nothrow) DB_LAYER_CONFIG{});
  if (!config)
    return -12;
  if (int32_t status = read_config(instance, layer->layer_config, config.get()); status != 0)
    return status;
  try {
    char index[DB_QUALIFIED_NAME_SIZE];
    db_make_business_shape_index_name(layer->layer_id, nullptr, index);
    std::string sql = std::string("ALTER INDEX ") + index + " REBUILD PARAMETERS ('";
    if (int32_t status = db_sqltype_gen_index_parameters(&sql, layer, config.get()); status != 0)
      return status;
    const int32_t ora = db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_DEFAULT);
    if (ora != 0 && ora != kViewNotAppropriate) {
      record_failure(instance, "db_sqltype_alter_index_rebuild()", ora, sql, ora);
      return ora;
    }
  } catch (const std::bad_alloc &) {
    return -12;
  }
  return db_sqltype_analyze_index_table(instance, layer->layer_id, layer->owner);
}

int32_t db_sqltype_drop_index(DB_INSTANCE *instance, const VL_LAYERINFO *layer)
{
  if (layer->eflags & kAutoRegistered)
    return 0;
  char index[DB_QUALIFIED_NAME_SIZE];
  db_make_business_shape_index_name(layer->layer_id, nullptr, index);
  const std::string sql = std::string("DROP INDEX ") + index + " ";
  const int32_t ora = db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_DEFAULT);
  if (ora == 0 || ora == kViewNotAppropriate)
    return 0;
  record_failure(instance, "db_sqltype_drop_index()", ora, sql, ora);
  return ora;
}

int32_t db_sqltype_create_index_by_param(DB_INSTANCE *instance, const char *table,
                                         const char *index, const char *column,
                                         const char *parameters, const char *keyword)
{
  if (!qualified_name(table) || !qualified_name(index) ||
      !db_is_plain_identifier(column, DB_COLUMN_NAME_SIZE)) {
    return -66;
  }
  std::string text = parameters ? parameters : "";
  if (!parameters) {
    std::unique_ptr<DB_LAYER_CONFIG> config(new (std::nothrow) DB_LAYER_CONFIG{});
    if (!config)
      return -12;
    if (int32_t status = read_config(instance, keyword, config.get()); status != 0)
      return status;
    text = config->SDO_INDEX_SHAPE[0] != '\0' ? config->SDO_INDEX_SHAPE : " ";
  }
  if (text.find('\'') != std::string::npos)
    return -66;
  const std::string sql = std::string("CREATE INDEX ") + index + " ON " + table + "(" + column +
                          ") INDEXTYPE IS " + kIndexType + " PARAMETERS('" + text + "')";
  const int32_t ora = db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_DEFAULT);
  if (ora == 0)
    return 0;
  record_failure(instance, "db_sqltype_create_index_by_param()", ora, sql, ora);
  return -51;
}

int32_t DB_layer_disable_sqltype_index(DB_INSTANCE *instance, int32_t layer_id)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_feature_table_name(instance, layer_id, table);
  std::string sql = std::string("DROP INDEX ") + table + "_sql_ix1";
  int32_t ora = db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_DEFAULT);
  if (ora == kNoSuchIndex) {
    const char *dot = std::strrchr(table, '.');
    sql = std::string("DROP INDEX x1_") + (dot ? dot + 1 : table);
    ora = db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_DEFAULT);
  }
  if (ora == 0 || ora == kNoSuchIndex)
    return ora;
  VLS_print_vlmerr(instance->log, 0, "DB_layer_disable_spix_indices ExImmed Error (%d)\n", ora);
  instance->error.vlm_error = ora;
  db_rollback_ddlsql(instance);
  return -1;
}

int32_t db_sqltype_set_index_config_defaults(DB_LAYER_CONFIG *config)
{
  if (config->SDO_LEVEL < 1)
    config->SDO_LEVEL = 6;
  if (config->SDO_COMMIT_INTERVAL < 1)
    config->SDO_COMMIT_INTERVAL = 100;
  if (config->SDO_MAXLEVEL < 1)
    config->SDO_MAXLEVEL = 30;
  return 0;
}

int32_t db_sqltype_analyze_index_table(DB_INSTANCE *instance, int32_t layer_id, const char *owner)
{
  char index[DB_QUALIFIED_NAME_SIZE];
  db_make_business_shape_index_name(layer_id, nullptr, index);
  char table[kNameBytes] = "";
  int16_t indicator = 0;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  sda.binds_requested = 1;
  int32_t status = db_sda_prepare_stmt(
      &sda, "select sdo_index_table from USER_SDO_INDEX_METADATA where sdo_index_name = :idx_name");
  if (status != 0) {
    db_sda_free(&sda);
    return status;
  }
  status = db_sda_define_by_pos(&sda, 1, table, sizeof table, SQLT_STR, &indicator, nullptr,
                                nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(&sda, ":idx_name", index,
                                 static_cast<int32_t>(std::strlen(index)) + 1, SQLT_STR, nullptr,
                                 nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 1);
  if (status == 1403 || (status == 0 && indicator == -1)) {
    db_sda_free(&sda);
    return 0;
  }
  if (status != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    db_sda_free(&sda);
    return -51;
  }
  db_sda_free(&sda);
  return db_table_analyze_schema_object(instance, 1, owner, table, DB_STATS_ESTIMATE);
}
