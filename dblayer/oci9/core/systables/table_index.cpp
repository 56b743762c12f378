#include "core/systables/table_index.h"

#include <new>
#include <string>

#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/storage_clause.h"

int32_t db_table_create_index_by_config_string(DB_INSTANCE *instance, const char *table,
                                               const char *const *columns, int32_t count,
                                               const char *index, const char *storage)
{
  if (count < 1 || !columns || !db_is_grant_object_name(table) || !db_is_grant_object_name(index) ||
      (storage && !db_is_single_storage_clause(storage))) {
    return -66;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (!db_is_dbms_identifier(columns[i]))
      return -66;
  }
  std::string sql;
  try {
    sql = std::string("CREATE INDEX ") + index + " ON " + table + "(";
    for (int32_t i = 0; i < count; ++i) {
      sql += columns[i];
      sql += i + 1 < count ? "," : ")";
    }
    if (storage) {
      sql += " ";
      sql += storage;
    }
  } catch (const std::bad_alloc &) {
    return -12;
  }
  const int32_t result = db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_RESET);
  if (result == 0)
    return 0;
  if (result == 955 || result == 1408)
    return -63;
  VLS_print_vlmerr(instance->log, 1,
                   "db_table_create_index_by_config_string: \nError creating index %s on table "
                   "%s, Oracle Error %d\nSQL: %s\n\n",
                   index, table, result, sql.c_str());
  return -51;
}
