// The lock table of a registration: its name, creation, drop and emptying.
#include <cstdio>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "versions/row_locks.h"
#include "vlm_dbnames.h"
#include "vlm_dbtable_ddl.h"
#include "vlm_dbtables.h"
#include "vlm_errlog.h"

namespace
{

constexpr int32_t kTableExists = -62;
constexpr int32_t kNameInUse = 955;

} // namespace

void db_make_row_lock_table_name(int32_t registration_id, const char *owner, char *name)
{
  if (owner && *owner)
    std::snprintf(name, DB_QUALIFIED_NAME_SIZE, "%s.L%d", owner, registration_id);
  else
    std::snprintf(name, DB_QUALIFIED_NAME_SIZE, "L%d", registration_id);
}

int32_t DB_row_lock_table_create(DB_INSTANCE *instance, const VL_REGINFO *registration)
{
  DB_instance_clear_xerr(instance);
  if (!registration)
    return -65;
  char name[DB_QUALIFIED_NAME_SIZE];
  db_make_row_lock_table_name(registration->reg_id, nullptr, name);
  const std::string sql = std::string("CREATE TABLE ") + name +
                          " ( ROW_ID     INTEGER NOT NULL, USER_NAME  VARCHAR2(32) NOT NULL, "
                          "CONSTRAINT L" +
                          std::to_string(registration->reg_id) + "_UK1 UNIQUE (ROW_ID))";
  DB_SDA sda;
  db_sda_init(instance, &sda);
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status != 0) {
    db_sda_free(&sda);
    return status;
  }
  status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
  if (status != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    if (error.code == kNameInUse) {
      status = kTableExists;
    } else {
      VLS_print_vlmerr(instance->log, 1, "DB_row_lock_table_create: OCI Define Error (%d).\n",
                       error.code);
      dberr(instance, error);
      dberr_append_msg(instance, (std::string("(") + name + ")").c_str());
      status = -51;
    }
  }
  db_sda_free(&sda);
  return status;
}

int32_t DB_row_lock_table_drop(DB_INSTANCE *instance, const VL_REGINFO *registration)
{
  DB_instance_clear_xerr(instance);
  if (!registration)
    return -65;
  char name[DB_QUALIFIED_NAME_SIZE];
  db_make_row_lock_table_name(registration->reg_id, nullptr, name);
  return DB_table_drop(instance, name);
}

int32_t DB_row_lock_table_truncate(DB_INSTANCE *instance, const VL_REGINFO *registration)
{
  if (!registration)
    return -65;
  char name[DB_QUALIFIED_NAME_SIZE];
  db_make_row_lock_table_name(registration->reg_id, nullptr, name);
  return DB_table_truncate(instance, name);
}
