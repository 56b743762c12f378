// Drops of tables, indexes and views, and the emptying of tables.
#include <cstdio>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/names/upper_case.h"
#include "core/ora_errors.h"
#include "vlm_dbnames.h"
#include "vlm_dbtable_ddl.h"
#include "vlm_dbtables.h"

namespace
{

// Runs "<verb> <NAME>" with the name upper-cased; the Oracle number of a
// failure, or -66 for a name that is no plain object name.
int32_t drop_named(DB_INSTANCE *instance, const char *verb, const char *object, int32_t mode)
{
  db_clear_vlm_error(instance);
  if (!object || !db_is_plain_object_name(object))
    return -66;
  char name[DB_TABLE_NAME_SIZE + 1];
  std::snprintf(name, sizeof name, "%s", object);
  UPPERCASE(instance, name, sizeof name);
  char sql[sizeof name + 32];
  std::snprintf(sql, sizeof sql, "%s %s", verb, name);
  return db_execute_ddlsql(instance, sql, 0, mode);
}

} // namespace

extern "C" VL_ERROR_CODE DB_table_drop(DB_INSTANCE *instance, const char *table)
{
  switch (const int32_t ora = drop_named(instance, "drop table", table, DB_EXEC_RESET)) {
  case 0:
  case -66:
    return ora;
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

extern "C" VL_ERROR_CODE DB_view_drop(DB_INSTANCE *instance, const char *view)
{
  switch (const int32_t ora = drop_named(instance, "drop view", view, DB_EXEC_RESET)) {
  case 0:
  case -66:
    return ora;
  case 1403:
    return -22;
  case 942:
    return -239;
  case 1031:
    return -25;
  default:
    return -51;
  }
}

extern "C" VL_ERROR_CODE DB_table_drop_index(DB_INSTANCE *instance, const char *reserved,
                                             const char *index)
{
  (void)reserved;
  switch (const int32_t ora = drop_named(instance, "drop index", index, DB_EXEC_RESET)) {
  case 0:
  case -66:
    return ora;
  case 1418:
    return -64;
  default:
    return -51;
  }
}

extern "C" VL_ERROR_CODE DB_table_truncate(DB_INSTANCE *instance, const char *table)
{
  db_clear_vlm_error(instance);
  if (!table || !db_is_plain_object_name(table))
    return -66;
  char sql[DB_TABLE_NAME_SIZE + 48];
  std::snprintf(sql, sizeof sql, "truncate table %s drop storage\n", table);
  switch (db_execute_ddlsql(instance, sql, 0, DB_EXEC_DEFAULT)) {
  case 0:
    return 0;
  case 942:
    return -37;
  default:
    return -51;
  }
}
