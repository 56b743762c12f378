// Drops of tables.
#include <cstdio>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/names/upper_case.h"
#include "core/ora_errors.h"
#include "tables/object_name_check.h"
#include "vlm_dbnames.h"
#include "vlm_dbtables.h"

extern "C" VL_ERROR_CODE DB_table_drop(DB_INSTANCE *instance, const char *table)
{
  db_clear_vlm_error(instance);
  if (!table || !db_is_plain_object_name(table))
    return -66;
  char name[DB_TABLE_NAME_SIZE + 1];
  std::snprintf(name, sizeof name, "%s", table);
  UPPERCASE(instance, name, sizeof name);
  char sql[sizeof name + 16];
  std::snprintf(sql, sizeof sql, "drop table %s", name);
  switch (db_execute_ddlsql(instance, sql, 0, DB_EXEC_RESET)) {
  case 0:
    return 0;
  case 1403:
    return -22;
  case 942:
    return -37;
  case 1031:
    return -25;
  default:
    return -51;
  }
}
