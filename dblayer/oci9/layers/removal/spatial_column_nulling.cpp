// The business table's spatial column set to NULL in committed batches.
#include <cstdlib>
#include <new>
#include <string>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/sql_string.h"
#include "layers/clause_checks.h"
#include "layers/io_mode/layer_statement.h"
#include "layers/removal/layer_removal.h"

namespace
{

constexpr int32_t kVersioned = 0x8;

// Lines 7 to 18 of the block: one table's loop of batches.
int32_t add_table_loop(SQLstring *block, const std::string &table, const std::string &key,
                       const std::string &column, const char *condition)
{
  const std::string select = "SELECT max(" + key + ") into max_count FROM " + table + "; ";
  const std::string update = "update " + table + " set " + column + " = NULL  ";
  const std::string where =
      condition ? std::string("WHERE (") + condition + ") AND " : std::string("WHERE ");
  const std::string lower = key + " > start_spatial_value  ";
  const std::string upper = "AND " + key + " < end_spatial_value;  ";
  for (const char *line :
       {select.c_str(), "start_spatial_value := 0; ", "end_spatial_value := commit_interval + 1; ",
        "while start_spatial_value <  max_count LOOP ", update.c_str(), where.c_str(),
        lower.c_str(), upper.c_str(), "COMMIT; ", "start_spatial_value := end_spatial_value - 1; ",
        "end_spatial_value := end_spatial_value + commit_interval; ", "end LOOP; "}) {
    if (int32_t status = db_SQLstring_addline(block, line, nullptr); status != 0)
      return status;
  }
  return 0;
}

int32_t build_block(const VL_LAYERINFO *layer, const VL_REGINFO *registration,
                    const char *condition, std::string *text)
{
  const bool sdo = (layer->eflags & DB_LAYER_STORAGE_SDO) != 0;
  const std::string key = sdo ? registration->rowid_column : layer->spatial_column;
  const std::string business = std::string(layer->owner) + "." + layer->table;
  SQLstring block = db_SQLstring_growable();
  const std::string interval =
      "commit_interval PLS_INTEGER := " + std::to_string(DB_NULL_COLUMN_COMMIT_INTERVAL) + "; ";
  int32_t status = 0;
  for (const char *line : {"DECLARE ", "max_count PLS_INTEGER; ",
                           "start_spatial_value PLS_INTEGER; ", "end_spatial_value PLS_INTEGER; ",
                           interval.c_str(), "BEGIN /* Velmor plsql */ "}) {
    if (status == 0)
      status = db_SQLstring_addline(&block, line, nullptr);
  }
  if (status == 0)
    status = add_table_loop(&block, business, key, layer->spatial_column, condition);
  if (status == 0 && registration && (registration->flags & kVersioned)) {
    char adds[DB_QUALIFIED_NAME_SIZE];
    db_make_adds_table_name(registration->reg_id, registration->owner, adds);
    status = add_table_loop(&block, adds, key, layer->spatial_column, condition);
  }
  if (status == 0)
    status = db_SQLstring_addline(&block, "END; ", nullptr);
  if (status == 0)
    *text = block.text;
  std::free(block.text);
  return status;
}

} // namespace

std::string db_null_spatial_column_block(const VL_LAYERINFO *layer,
                                         const VL_REGINFO *registration, const char *condition)
{
  std::string text;
  build_block(layer, registration, condition, &text);
  return text;
}

int32_t DB_layer_null_spatial_column(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                     const VL_REGINFO *registration, const char *condition)
{
  const bool sdo = (layer->eflags & DB_LAYER_STORAGE_SDO) != 0;
  if (!db_is_plain_identifier(layer->owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(layer->table, DB_TABLE_NAME_SIZE) ||
      !db_is_plain_identifier(layer->spatial_column, DB_COLUMN_NAME_SIZE) ||
      (sdo && (!registration ||
               !db_is_plain_identifier(registration->rowid_column, DB_COLUMN_NAME_SIZE)))) {
    return -66;
  }
  if (condition && condition[0] == '\0')
    condition = nullptr;
  if (condition && db_check_user_clause(condition) != 0)
    return -42;
  try {
    std::string block;
    if (int32_t status = build_block(layer, registration, condition, &block); status != 0)
      return status;
    DB_ORA_ERROR error;
    if (db_layer_execute(instance, block, &error) == 0)
      return 0;
    VLS_print_vlmerr(instance->log, 0, "DB_layer_null_spatial_column() Error executing SQL (%d).\n",
                     error.code);
    dberr(instance, error);
    return -51;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
