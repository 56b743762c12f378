#include "core/instance.h"
#include "core/names/object_names.h"
#include "logfiles/catalog.h"
#include "logfiles/choice.h"
#include "logfiles/id_tables.h"
#include "versions/state_select/state_select_pieces.h"
#include "vlm_dblayers.h"
#include "vlm_dblog.h"

bool db_state_select_logfile_applies(const StateFilter &filter, const StateFilterTable &entry)
{
  return filter.logfile && filter.logfile->registration_id == entry.registration_id;
}

int32_t db_state_select_logfile_from(DB_INSTANCE *instance, const VL_LOGINFO *logfile,
                                     SQLstring *sql)
{
  char owner[DB_OWNER_NAME_SIZE];
  char name[DB_TABLE_NAME_SIZE];
  if (int32_t status =
          db_log_split_name(instance, logfile->logfile_name, nullptr, nullptr, owner, name);
      status != 0) {
    return status;
  }
  char id_table[DB_QUALIFIED_NAME_SIZE];
  char hint[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_data_table_name(instance, logfile, owner, id_table);
  db_make_logdata_table_for_index_hint(instance, logfile, hint);
  int32_t status = db_SQLstring_addline(sql, " (SELECT /*+ USE_HASH (", hint,
                                        ") */ DISTINCT vlm_row_id ", nullptr);
  if (status == 0)
    status = db_SQLstring_addline(sql, "FROM ", id_table, " ", nullptr);
  if (status == 0 && db_log_has_data_id_column(*logfile)) {
    status =
        db_SQLstring_addline(sql, " WHERE ", id_table, ".logfile_data_id = :lf_data_id ", nullptr);
    instance->lf_data_id_pending = 1;
    instance->lf_data_id = logfile->logfile_data_id;
  }
  return status != 0 ? status : db_SQLstring_addline(sql, ") LF,", nullptr);
}

int32_t db_state_select_logfile_where(DB_INSTANCE *instance, const VL_LOGINFO *logfile,
                                      const char *alias, SQLstring *sql)
{
  const char *column = logfile->registration.rowid_column;
  if (logfile->flags & DB_LOG_LAYER_TARGET) {
    VL_LAYERINFO *layer = nullptr;
    if (int32_t status =
            DB_layer_get_info_by_table_name(instance, nullptr, logfile->table_name,
                                            logfile->spatial_column, instance->user_name, &layer);
        status != 0) {
      return status;
    }
    if (!db_layer_shapes_in_sdo_column(layer))
      column = logfile->spatial_column;
  }
  return db_SQLstring_addline(sql, " AND LF.vlm_row_id = ", alias, ".", column, " ", nullptr);
}
