// The delete-cascade trigger of a layer's business table.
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

constexpr int32_t kTriggerMissing = 4080;

int32_t run_trigger_statement(DB_INSTANCE *instance, const std::string &sql, const char *message)
{
  const int32_t ora = db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_DEFAULT);
  if (ora == 0 || ora == kTriggerMissing)
    return 0;
  VLS_print_vlmerr(instance->log, 0, message, ora);
  instance->error.vlm_error = -51;
  instance->error.ext_error = ora;
  return -51;
}

std::string trigger_name(const char *prefix, int32_t id)
{
  return std::string(prefix) + "_" + std::to_string(id);
}

} // namespace

std::string db_layer_user_trigger_text(DB_INSTANCE *instance, const VL_LAYERINFO *layer)
{
  const std::string c = layer->spatial_column;
  const std::string old_value = ":old." + c, new_value = ":new." + c;
  char name[DB_QUALIFIED_NAME_SIZE];
  db_get_feature_table_name(layer, name, 1);
  const std::string f = name;
  db_make_spix_table_name(instance, layer->layer_id, name);
  const std::string s = name;
  const std::string fid = f + ".fid";
  std::string remove;
  if (db_layer_storage_kind_of(layer->eflags) == DB_LAYER_STORAGE_SQL_TYPE)
    remove = "  EXECUTE IMMEDIATE 'DELETE FROM " + f + " WHERE " + fid + " = :1' USING " +
             old_value + ";\n";
  else
    remove = "DELETE FROM " + f + " WHERE " + fid + " = " + old_value + ";\n    DELETE FROM " +
             s + " WHERE " + s + ".sp_fid = " + old_value + "\n;";
  auto check = [](const std::string &value) {
    return "OPEN select_fid (" + value +
           ");\n                           FETCH select_fid INTO feature;\n"
           "                           IF select_fid%NOTFOUND THEN\n"
           "                             CLOSE select_fid;\n"
           "                             RAISE inv_spatial_col2;\n"
           "                           ELSE\n"
           "                             CLOSE select_fid;\n"
           "                           END IF;\n";
  };
  std::string text = "CREATE OR REPLACE TRIGGER SPCOL_DEL_CASCADE_" +
                     std::to_string(layer->layer_id) +
                     "\n           AFTER INSERT OR DELETE OR UPDATE OF " + c + " ON " +
                     layer->owner + "." + layer->table +
                     "\n           FOR EACH ROW\n           \n           DECLARE\n"
                     "             feature NUMBER;\n"
                     "             inv_spatial_col1 EXCEPTION;\n"
                     "             inv_spatial_col2 EXCEPTION;\n"
                     "           CURSOR select_fid (new_fid NUMBER) IS\n"
                     "                  SELECT " +
                     fid + "\n                  FROM " + f + "\n                  WHERE new_fid = " +
                     fid + ";\n           BEGIN\n           IF DELETING THEN\n           " + remove +
                     "\n           END IF;";
  text += "\n          IF INSERTING AND (" + new_value + " IS NOT NULL) THEN\n          " +
          check(new_value) + "\n          END IF;\n";
  text += "\n          IF UPDATING AND (" + new_value + " != " + old_value + " AND " + old_value +
          " IS NOT NULL) THEN\n            RAISE inv_spatial_col1;\n          END IF;";
  text += "\n          IF UPDATING AND (" + new_value + " IS NULL AND " + old_value +
          " IS NOT NULL) THEN\n          " + remove + "\n          END IF;\n";
  text += "\n          IF UPDATING AND (" + old_value + " IS NULL AND " + new_value +
          " IS NOT NULL) THEN\n          " + check(new_value) + "\n          END IF;\n";
  text += "\n          EXCEPTION\n            WHEN inv_spatial_col1 THEN\n"
          "            raise_application_error (-20013,'Invalid VLM spatial column UPDATE. Cannot "
          "update spatial column value '||TO_CHAR(" +
          new_value + ")||' to non-NULL value.');";
  text += "\n            WHEN inv_spatial_col2 THEN\n"
          "            raise_application_error (-20014,'VLM spatial column integrity error. "
          "Spatial column value '||TO_CHAR(" +
          new_value + ")||' does not exist in VLM feature table " + f + ".');\nEND;";
  return text;
}

int32_t DB_layer_create_user_trigger(DB_INSTANCE *instance, const VL_LAYERINFO *layer)
{
  if (!db_is_plain_identifier(layer->owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(layer->table, DB_TABLE_NAME_SIZE) ||
      !db_is_plain_identifier(layer->spatial_column, DB_COLUMN_NAME_SIZE)) {
    return -66;
  }
  try {
    const std::string sql = db_layer_user_trigger_text(instance, layer);
    const int32_t ora = db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_DEFAULT);
    if (ora == 0)
      return 0;
    VLS_print_vlmerr(instance->log, 0, "SQL Stmt: <%s>\n", sql.c_str());
    instance->error.vlm_error = -51;
    instance->error.ext_error = ora;
    return -51;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

int32_t DB_layer_drop_user_trigger(DB_INSTANCE *instance, int32_t layer_id)
{
  return run_trigger_statement(instance, "DROP TRIGGER " + trigger_name("SPCOL_DEL_CASCADE", layer_id),
                               "DB_layer_drop_user_trigger Exececute Error (%d).\n");
}

int32_t db_disable_user_trigger(DB_INSTANCE *instance, const char *prefix, int32_t id)
{
  return run_trigger_statement(instance, "ALTER TRIGGER " + trigger_name(prefix, id) + " DISABLE",
                               "db_disable_user_trigger Execute Error (%d).\n");
}

int32_t db_enable_user_trigger(DB_INSTANCE *instance, const char *prefix, int32_t id)
{
  return run_trigger_statement(instance, "ALTER TRIGGER " + trigger_name(prefix, id) + " ENABLE",
                               "db_enable_user_trigger Execute Error (%d).\n");
}
