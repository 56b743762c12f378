// CREATE INDEX from a column list or from index definitions.
#include "tables/ddl/table_index_ddl.h"

#include <new>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "layers/ddl/ddl_statement.h"
#include "tables/ddl/table_kind_storage.h"
#include "tables/ddl/table_storage.h"
#include "vlm_dbtable_ddl.h"

namespace
{

// The status of a failed CREATE INDEX; the error is recorded with the
// table's name, and an unmapped one logged under `function`.
int32_t index_failure(DB_INSTANCE *instance, const char *function, const DB_ORA_ERROR &error,
                      const std::string &sql, const char *table, const char *log_format)
{
  int32_t status = -51;
  switch (error.code) {
  case 942:
    status = -37;
    break;
  case 904:
    status = -38;
    break;
  case 955:
  case 1408:
    status = -63;
    break;
  default:
    VLS_print_vlmerr(instance->log, 0, log_format, function, error.code, sql.c_str());
    break;
  }
  db_ddl_record_error(instance, error, table);
  return status;
}

// Runs one CREATE INDEX: 0, a preparation's status, or the mapped failure.
int32_t run_index(DB_INSTANCE *instance, const char *function, const std::string &sql,
                  const char *table, const char *log_format)
{
  DB_ORA_ERROR error;
  const int32_t status = db_ddl_execute_once(instance, sql, DB_EXEC_RESET, &error);
  return status == 1 ? index_failure(instance, function, error, sql, table, log_format) : status;
}

constexpr const char *kSqlAfterLine = "%s Execute Error (%d)\nSQL:\n%s\n\n";
constexpr const char *kSqlQuoted = "%s Execute Error (%d)\nSQL \"%s\"\n";

int32_t read_storage(DB_INSTANCE *instance, const char *keyword, DB_TABLE_STORAGE *storage)
{
  return keyword && keyword[0] ? db_read_keyword_storage(instance, keyword, storage) : 0;
}

// The CREATE INDEX of one definition.
int32_t definition_statement(const char *table, const VL_INDEX_DEF &index, const char *clause,
                             std::string &sql)
{
  if (index.num_columns < 1 || !index.column_names || !db_is_ddl_object_name(index.index_name))
    return -66;
  sql = std::string("CREATE ") + (index.unique == 1 ? "UNIQUE" : "") + " INDEX " +
        index.index_name + " on " + table + " (";
  for (int16_t c = 0; c < index.num_columns; ++c) {
    if (!db_is_ddl_identifier(index.column_names[c]))
      return -66;
    const bool ascending = !index.ascending || index.ascending[c] == 1;
    sql += c == 0 ? "" : ",";
    sql += std::string(index.column_names[c]) + (ascending ? " ASC" : " DESC");
  }
  sql += ")";
  if (clause)
    sql += clause;
  return 0;
}

} // namespace

bool db_is_ddl_column_list(const char *columns)
{
  if (!columns)
    return false;
  const std::string list = columns;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    std::string name = list.substr(start, comma == std::string::npos ? comma : comma - start);
    const std::size_t first = name.find_first_not_of(' ');
    const std::size_t last = name.find_last_not_of(' ');
    name = first == std::string::npos ? "" : name.substr(first, last - first + 1);
    if (!db_is_ddl_identifier(name.c_str()))
      return false;
    if (comma == std::string::npos)
      return true;
    start = comma + 1;
  }
}

extern "C" VL_ERROR_CODE DB_table_create_index(DB_INSTANCE *instance, const char *table,
                                               const char *columns, int32_t unique,
                                               int32_t reserved, const char *index,
                                               const char *keyword, DB_TABLE_KIND kind)
{
  (void)reserved;
  db_clear_vlm_error(instance);
  if (!db_is_ddl_object_name(table) || !db_is_ddl_object_name(index) ||
      !db_is_ddl_column_list(columns)) {
    return -66;
  }
  try {
    std::string sql = std::string("CREATE ") + (unique == 1 ? "UNIQUE" : "") + " INDEX " + index +
                      " on " + table + " (" + columns + ") ";
    DB_TABLE_STORAGE storage;
    if (int32_t status = read_storage(instance, keyword, &storage); status != 0)
      return status;
    if (const char *clause = storage.clause(db_table_index_parameter(kind)))
      sql += clause;
    return run_index(instance, "DB_table_create_index()", sql, table, kSqlAfterLine);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

extern "C" VL_ERROR_CODE DB_table_create_indexes(DB_INSTANCE *instance, const char *table,
                                                 int32_t count, const VL_INDEX_DEF *indexes,
                                                 const char *keyword, DB_TABLE_KIND kind)
{
  db_clear_vlm_error(instance);
  if (!db_is_ddl_object_name(table) || count < 0 || (count > 0 && !indexes))
    return -66;
  try {
    DB_TABLE_STORAGE storage;
    if (int32_t status = read_storage(instance, keyword, &storage); status != 0)
      return status;
    const char *clause = storage.clause(db_table_index_parameter(kind));
    std::vector<std::string> made;
    for (int32_t i = 0; i < count; ++i) {
      std::string sql;
      int32_t status = definition_statement(table, indexes[i], clause, sql);
      if (status == 0)
        status = run_index(instance, "DB_table_create_index()", sql, table, kSqlQuoted);
      if (status != 0) {
        // The error record of the failure stays across the drops.
        const VL_ERROR kept = instance->error;
        for (const std::string &name : made)
          db_execute_ddlsql(instance, (" DROP INDEX " + name).c_str(), 0, DB_EXEC_RESET);
        instance->error = kept;
        return status;
      }
      made.emplace_back(indexes[i].index_name);
    }
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

int32_t db_create_adds_table_shape_index(DB_INSTANCE *instance, const char *table,
                                         const char *index, const char *column, const char *keyword)
{
  if (!db_is_ddl_object_name(table) || !db_is_ddl_object_name(index) ||
      !db_is_ddl_column_list(column)) {
    return -66;
  }
  try {
    std::string sql = std::string("CREATE INDEX ") + index + " on " + table + " (" + column + ") ";
    DB_TABLE_STORAGE storage;
    if (int32_t status = read_storage(instance, keyword, &storage); status != 0)
      return status;
    if (const char *clause = storage.clause("A_INDEX_SHAPE"))
      sql += clause;
    return run_index(instance, "S_create_adds_tab_shape_index()", sql, table, kSqlQuoted);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
