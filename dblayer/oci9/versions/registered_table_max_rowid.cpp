// The highest row id in use in a registered table, from which its row-id
// sequence starts.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "vlm_dbnames.h"
#include "vlm_dbversions.h"
#include "vlm_errlog.h"

namespace
{

// MAX(column) of one query into *value: 0 for no row or a null maximum.
int32_t select_max(DB_INSTANCE *instance, const std::string &sql, const char *table,
                   const char *column, uint32_t *value)
{
  *value = 0;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  int16_t indicator = 0;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status == 0) {
    status =
        db_sda_define_by_pos(&sda, 1, value, sizeof *value, SQLT_UIN, &indicator, nullptr, nullptr);
  }
  if (status != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    db_sda_free(&sda);
    return -51;
  }
  status = db_sda_execute_and_fetch(&sda, 1);
  const DB_ORA_ERROR error = status == 0 ? DB_ORA_ERROR{} : db_sda_oci_error(&sda);
  if (status == 0 || error.code == 1403 || error.code == 1405) {
    if (status != 0 || indicator == -1)
      *value = 0;
    db_sda_free(&sda);
    return 0;
  }
  VLS_print_vlmerr(instance->log, 0,
                   "DB_registered_table_get_max_rowid(%s,%s) OCI Exec/Fet Error(%d)\n", table,
                   column, error.code);
  dberr(instance, error);
  db_sda_free(&sda);
  return -51;
}

} // namespace

extern "C" VL_ERROR_CODE DB_registered_table_get_max_rowid(DB_INSTANCE *instance,
                                                           const VL_REGINFO *registration,
                                                           uint32_t *max_id)
{
  *max_id = 0;
  const char *column = registration->rowid_column;
  if (!db_is_plain_identifier(column, DB_COLUMN_NAME_SIZE) ||
      !db_is_plain_identifier(registration->owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(registration->table_name, DB_TABLE_NAME_SIZE)) {
    return -66;
  }
  char table[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(registration->owner, registration->table_name, table);
  uint32_t value = 0;
  if (int32_t status =
          select_max(instance, std::string("SELECT MAX(") + column + ") FROM   " + table, table,
                     column, &value);
      status != 0) {
    return status;
  }
  *max_id = value;
  if ((registration->flags & VL_REG_MULTIVERSION) == 0)
    return 0;
  char adds[DB_QUALIFIED_NAME_SIZE];
  db_make_adds_table_name(registration->reg_id, registration->owner, adds);
  const std::string sql = std::string("SELECT MAX(") + column + ") FROM   " + adds + " WHERE  " +
                          column + " < " + std::to_string(DB_ADDS_ROWID_LIMIT);
  if (int32_t status = select_max(instance, sql, adds, column, &value); status != 0)
    return status;
  *max_id = std::max(*max_id, value);
  return 0;
}
