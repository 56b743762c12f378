#include "layers/io_mode/layer_keys.h"

#include <memory>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "dbtune/layer_config.h"
#include "layers/io_mode/layer_statement.h"

namespace
{

constexpr int32_t kNameUsed = 955;
constexpr int32_t kNoSuchTable = 942;
constexpr int32_t kKeyExists = 2260;
constexpr int32_t kConstraintExists = 2275;
constexpr int32_t kNoPrimaryKey = 2441;

std::string feature_table(DB_INSTANCE *instance, int32_t layer_id)
{
  char name[DB_QUALIFIED_NAME_SIZE];
  db_make_feature_table_name(instance, layer_id, name);
  return name;
}

std::string exceptions_clause(const char *owner)
{
  return std::string(" EXCEPTIONS INTO ") + owner + ".VLM_EXCEPTIONS";
}

// " USING INDEX <F_INDEX_FID>" of the layer's keyword, or empty.
int32_t using_index_clause(DB_INSTANCE *instance, const char *keyword, std::string *clause)
{
  clause->clear();
  if (keyword[0] == '\0')
    return 0;
  auto config = std::make_unique<DB_LAYER_CONFIG>();
  if (int32_t status = db_read_layer_config(instance, config.get(), keyword); status != 0)
    return status;
  if (config->found_count != 0 && config->F_INDEX_FID[0] != '\0')
    *clause = std::string(" USING INDEX ") + config->F_INDEX_FID;
  return 0;
}

int32_t failed(DB_INSTANCE *instance, const DB_ORA_ERROR &error, const char *message,
               const std::string &object, const std::string *sql = nullptr)
{
  if (sql)
    VLS_print_vlmerr(instance->log, 0, message, error.code, sql->c_str());
  else
    VLS_print_vlmerr(instance->log, 0, message, error.code);
  return db_layer_ddl_failed(instance, error, error.code, object);
}

} // namespace

int32_t db_create_exceptions_table(DB_INSTANCE *instance, const char *owner)
{
  const std::string table = std::string(owner) + ".VLM_EXCEPTIONS";
  DB_ORA_ERROR error;
  const int32_t ora = db_layer_execute(
      instance,
      "CREATE TABLE " + table +
          " (row_id rowid, owner varchar2(30), table_name varchar2(30), \"CONSTRAINT\" "
          "varchar2(30)) STORAGE (initial 10K next 10K minextents 2 maxextents 249)",
      &error);
  if (ora == 0) {
    db_transaction_commit(instance);
    return 0;
  }
  if (ora == kNameUsed)
    return db_layer_execute(instance, "DELETE FROM " + table, &error);
  VLS_print_vlmerr(instance->log, 0, "S_create_Exceptions_table Error(%d).\n", ora);
  return ora;
}

int32_t db_add_primary_constraint(DB_INSTANCE *instance, const VL_LAYERINFO *layer)
{
  if (int32_t ora = db_create_exceptions_table(instance, layer->owner); ora != 0)
    return ora;
  const std::string table = feature_table(instance, layer->layer_id);
  const std::string key = "F" + std::to_string(layer->layer_id) + "_PK";
  std::string using_index;
  if (int32_t status = using_index_clause(instance, layer->layer_config, &using_index);
      status != 0) {
    return status;
  }
  const std::string add = "ALTER TABLE " + table + " ADD CONSTRAINT " + key +
                          " PRIMARY KEY (FID) " + using_index + exceptions_clause(layer->owner);
  DB_ORA_ERROR error;
  const int32_t ora = db_layer_execute(instance, add, &error);
  if (ora == 0)
    return 0;
  if (ora == kConstraintExists || ora == kKeyExists) {
    // A key left by an earlier check is checked again from scratch.
    if (int32_t status = db_drop_primary_constraint(instance, layer->layer_id); status != 0)
      return status;
    if (db_layer_execute(instance, add, &error) == 0)
      return 0;
    return failed(instance, error, "S_enable_primary_constraint() ExImmed Error (%d)\n", key);
  }
  return failed(instance, error, "S_add_primary_constraint() ExImmed Error (%d)\nSQL stmt <%s>\n",
                table + "_PK", &add);
}

int32_t db_add_foreign_key_constraint(DB_INSTANCE *instance, const VL_LAYERINFO *layer)
{
  const std::string key = "A" + std::to_string(layer->layer_id) + "_FK1";
  const std::string table = std::string(layer->owner) + "." + layer->table;
  DB_ORA_ERROR error;
  const int32_t ora = db_layer_execute(
      instance,
      "ALTER TABLE " + table + " ADD CONSTRAINT " + key + " FOREIGN KEY (" +
          layer->spatial_column + ") REFERENCES " + feature_table(instance, layer->layer_id) +
          exceptions_clause(layer->owner),
      &error);
  if (ora == 0)
    return 0;
  if (ora == kConstraintExists) {
    if (db_layer_execute(instance,
                         "ALTER TABLE " + table + " ENABLE CONSTRAINT " + key +
                             exceptions_clause(layer->owner),
                         &error) == 0) {
      return 0;
    }
    return failed(instance, error, "S_enable_foreign_constraint() ExImmed Error (%d)\n", key);
  }
  return failed(instance, error, "S_add_foreign_key_constraint() ExImmed Error (%d)\n", key);
}

int32_t db_drop_primary_constraint(DB_INSTANCE *instance, int32_t layer_id)
{
  const std::string table = feature_table(instance, layer_id);
  DB_ORA_ERROR error;
  const int32_t ora =
      db_layer_execute(instance, "ALTER TABLE " + table + " DROP PRIMARY KEY CASCADE", &error);
  if (ora == 0 || ora == kNoPrimaryKey)
    return 0;
  if (ora == kNoSuchTable)
    return -37;
  return failed(instance, error, "db_drop_primary_constraint() ExImmed Error (%d)\n",
                table + "_PK");
}

int32_t db_validate_layer_keys(DB_INSTANCE *instance, const VL_LAYERINFO *layer)
{
  if (int32_t status = db_add_primary_constraint(instance, layer); status != 0)
    return status;
  if (int32_t status = db_add_foreign_key_constraint(instance, layer); status != 0) {
    const VL_ERROR error = instance->error;
    db_drop_primary_constraint(instance, layer->layer_id);
    instance->error = error;
    return status;
  }
  return db_drop_primary_constraint(instance, layer->layer_id);
}
