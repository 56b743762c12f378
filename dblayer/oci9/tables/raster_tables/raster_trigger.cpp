// The integrity trigger of a raster column and the switch between
// load-only and normal mode.
#include <new>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "layers/ddl/ddl_statement.h"
#include "tables/raster_tables/raster_tables.h"
#include "vlm_dbraster_tables.h"

namespace
{

std::string trigger_text(const VL_RASCOLINFO &record, const DB_RASTER_TABLE_NAMES &names)
{
  const std::string c = record.raster_column;
  return "CREATE OR REPLACE TRIGGER " + names.trigger + " AFTER INSERT OR DELETE OR UPDATE OF " +
         c + " ON " + record.table_name +
         " FOR EACH ROW\n"
         "\n"
         "DECLARE\n"
         "  CURSOR raster_id_cursor (new_rid NUMBER) IS\n"
         "    SELECT RASTER_ID\n"
         "    FROM   " +
         names.raster +
         "\n"
         "    WHERE  new_rid = RASTER_ID;\n"
         "  raster_id NUMBER;\n"
         "  exp       EXCEPTION;\n"
         "\n"
         "BEGIN\n"
         "  IF INSERTING AND (:new." +
         c + " IS NOT NULL) OR\n     UPDATING  AND (:new." + c +
         " IS NOT NULL AND\n                    :old." + c +
         " IS NULL) THEN\n"
         "    OPEN raster_id_cursor (:new." +
         c +
         ");\n"
         "    FETCH raster_id_cursor INTO raster_id;\n"
         "    IF raster_id_cursor%NOTFOUND THEN\n"
         "      RAISE exp;\n"
         "    END IF;\n"
         "    CLOSE raster_id_cursor;\n"
         "  END IF;\n"
         "\n"
         "  IF DELETING OR UPDATING AND (:new." +
         c + " IS NULL AND\n                               :old." + c +
         " IS NOT NULL) THEN\n"
         "    UPDATE " +
         names.raster +
         "\n"
         "    SET RASTER_FLAGS = RASTER_ID\n"
         "    WHERE RASTER_ID = :old." +
         c +
         ";\n"
         "  END IF;\n"
         "\n"
         "  IF UPDATING AND (:new." +
         c + " IS NOT NULL AND\n                   :old." + c +
         " IS NOT NULL AND\n                   :new." + c + " != :old." + c +
         ") THEN\n"
         "    RAISE exp;\n"
         "  END IF;\n"
         "\n"
         "EXCEPTION\n"
         "\n"
         "  WHEN exp THEN\n"
         "    raise_application_error (-20015, 'Integrity error on raster layer, invalid raster "
         "id '||TO_CHAR(:new." +
         c + ")||'.');\nEND;";
}

int32_t switch_trigger(DB_INSTANCE *instance, int32_t id, bool enable)
{
  const std::string sql =
      "ALTER TRIGGER " + db_raster_trigger_name(id) + (enable ? " ENABLE" : " DISABLE");
  return db_execute_ddlsql(instance, sql.c_str(), 1, DB_EXEC_RESET);
}

} // namespace

extern "C" VL_ERROR_CODE DB_rastercolumn_create_user_trigger(DB_INSTANCE *instance,
                                                             const VL_RASCOLINFO *record)
{
  if (!record || !db_is_raster_record_safe(*record))
    return -66;
  try {
    const std::string sql = trigger_text(*record, db_raster_table_names(*record));
    return db_execute_ddlsql(instance, sql.c_str(), 1, DB_EXEC_RESET);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

extern "C" VL_ERROR_CODE DB_rastercolumn_drop_user_trigger(DB_INSTANCE *instance,
                                                           int32_t rastercolumn_id)
{
  const std::string sql = "DROP TRIGGER " + db_raster_trigger_name(rastercolumn_id);
  DB_ORA_ERROR error;
  const int32_t status = db_ddl_execute_once(instance, sql, DB_EXEC_RESET, &error);
  if (status != 1 || error.code == 4080)
    return status == 1 ? 0 : status;
  VLS_print_vlmerr(instance->log, 0, "DB_rastercolumn_drop_user_trigger Exececute Error (%d).\n",
                   error.code);
  dberr(instance, error);
  return -51;
}

extern "C" VL_ERROR_CODE DB_rastercolumn_set_load_mode(DB_INSTANCE *instance,
                                                       const VL_RASCOLINFO *record,
                                                       const VL_REGINFO *registration,
                                                       int32_t load_only)
{
  if (!record || !db_is_raster_record_safe(*record))
    return -66;
  try {
    const DB_RASTER_TABLE_NAMES names = db_raster_table_names(*record);
    const bool plain = !db_is_multiversioned(registration);
    if (load_only) {
      if (plain) {
        if (int32_t status = switch_trigger(instance, record->rastercolumn_id, false); status != 0)
          return status;
      }
      DB_ORA_ERROR error;
      const int32_t status =
          db_ddl_execute_once(instance, "DROP INDEX " + names.block_index, DB_EXEC_RESET, &error);
      if (status != 1)
        return status;
      VLS_print_vlmerr(instance->log, 0, "S_drop_block_table_index Error(%d).\n", error.code);
      dberr(instance, error);
      return error.code;
    }
    if (plain) {
      if (int32_t status = switch_trigger(instance, record->rastercolumn_id, true); status != 0)
        return status;
    }
    DB_TABLE_STORAGE storage;
    if (int32_t status = db_read_raster_storage(instance, record->config_keyword, &storage);
        status != 0) {
      return status;
    }
    return db_create_block_table_index(instance, names, storage);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
