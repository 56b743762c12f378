#include "versions/state_rows/id_logfile.h"

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "logfiles/id_tables.h"
#include "versions/state_rows/state_rows.h"
#include "vlm_dblog.h"
#include "vlm_errlog.h"

IdLogfile::~IdLogfile()
{
  if (!made_)
    return;
  const VL_ERROR kept = instance_->error;
  if (DB_log_delete(instance_, logfile_.logfile_name) != 0) {
    VLS_print_vlmerr(instance_->log, 1, "Unable to delete working logfile %s.\n",
                     logfile_.logfile_name);
  }
  instance_->error = kept;
}

int32_t IdLogfile::make(const VL_REGINFO *registration, const int32_t *ids, int32_t count)
{
  if (count >= 0 && count <= kLiteralIds && (ids || count == 0)) {
    literal_ = count == 0 ? "NULL" : "";
    for (int32_t i = 0; i < count; ++i)
      literal_ += (i == 0 ? "" : ",") + std::to_string(ids[i]);
    return 0;
  }
  const int32_t status =
      db_registered_table_make_id_logfile(instance_, registration, ids, count, &logfile_);
  made_ = status == 0;
  return status;
}

std::string IdLogfile::subquery() const
{
  if (!made_)
    return literal_;
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_data_table_name(instance_, &logfile_, instance_->user_name, table);
  std::string sql = std::string("SELECT vlm_row_id FROM ") + table;
  if (db_log_has_data_id_column(logfile_))
    sql += " WHERE logfile_data_id = " + std::to_string(logfile_.logfile_data_id);
  return sql;
}

int32_t db_state_rows_fetch_ids(DB_INSTANCE *instance, const std::string &sql,
                                std::vector<int32_t> *ids)
{
  constexpr int32_t kBatch = 100;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  int32_t batch[kBatch] = {};
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status != 0) {
    db_sda_free(&sda);
    return status;
  }
  status = db_sda_define_array_by_pos(&sda, 1, batch, sizeof batch[0], SQLT_INT, nullptr, nullptr,
                                      sizeof batch[0], nullptr);
  if (status == 0) {
    int32_t taken = 0;
    status = db_sda_execute_and_fetch(&sda, kBatch);
    while (status == 0 || status == 1403) {
      const int32_t processed = db_sda_get_rpc(&sda);
      ids->insert(ids->end(), batch, batch + (processed - taken));
      taken = processed;
      if (status == 1403) {
        status = 0;
        break;
      }
      status = db_sda_fetch(&sda, kBatch);
    }
  }
  if (status != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    status = -51;
  }
  db_sda_free(&sda);
  return status;
}
