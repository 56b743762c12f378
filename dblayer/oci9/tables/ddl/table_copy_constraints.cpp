// Column defaults and check constraints of one table made again on another.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/instance.h"
#include "core/names/upper_case.h"
#include "layers/ddl/ddl_statement.h"
#include "layers/ddl/dictionary_rows.h"
#include "tables/ddl/table_copy.h"

namespace
{

constexpr int32_t kShortText = 255;
constexpr int32_t kLongCondition = 2047;

std::string upper_name(DB_INSTANCE *instance, const char *name)
{
  char text[DB_TABLE_NAME_SIZE] = {};
  std::snprintf(text, sizeof text, "%s", name);
  UPPERCASE(instance, text, sizeof text);
  return text;
}

// The one text column of a bound query, read in full (up to size bytes).
int32_t read_whole(DB_INSTANCE *instance, const char *sql,
                   const std::vector<std::pair<const char *, std::string>> &binds, int32_t size,
                   std::string &text)
{
  return db_dictionary_rows(instance, sql, binds, {size}, [&](const DB_DICTIONARY_ROW &row) {
    text = row.values[0];
    return 0;
  });
}

int32_t alter(DB_INSTANCE *instance, const std::string &sql)
{
  return db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_RESET) == 0 ? 0 : -51;
}

} // namespace

int32_t db_table_duplicate_default_values(DB_INSTANCE *instance, const char *source,
                                          const char *target)
{
  if (!db_is_ddl_identifier(source) || !db_is_ddl_object_name(target))
    return -66;
  try {
    const std::string table = upper_name(instance, source);
    return db_dictionary_rows(
        instance,
        "SELECT column_name,data_default,default_length FROM user_tab_columns WHERE table_name = "
        ":table_name AND default_length > 0",
        {{":table_name", table}}, {31, kShortText, 11}, [&](const DB_DICTIONARY_ROW &row) {
          const std::string &column = row.values[0];
          std::string value = row.values[1];
          const int32_t length = std::atoi(row.values[2].c_str());
          if (length == 4 && value == "NULL")
            return 0;
          if (!db_is_ddl_identifier(column.c_str()))
            return -66;
          if (row.truncated[1]) {
            const int32_t status = read_whole(
                instance,
                "SELECT data_default FROM user_tab_columns WHERE table_name = :table_name AND "
                "column_name = :column_name",
                {{":table_name", table}, {":column_name", column}}, length + 1, value);
            if (status != 0)
              return status;
          }
          return alter(instance, std::string("ALTER TABLE ") + target + " MODIFY " + column +
                                     " DEFAULT " + value);
        });
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

int32_t db_table_duplicate_check_constraints(DB_INSTANCE *instance, const char *source,
                                             const char *target)
{
  if (!db_is_ddl_identifier(source) || !db_is_ddl_object_name(target))
    return -66;
  try {
    const std::string table = upper_name(instance, source);
    return db_dictionary_rows(
        instance,
        "SELECT search_condition,constraint_name FROM user_constraints WHERE table_name = "
        ":table_name AND owner = USER AND constraint_type = 'C' AND status = 'ENABLED'",
        {{":table_name", table}}, {kShortText, 31}, [&](const DB_DICTIONARY_ROW &row) {
          std::string condition = row.values[0];
          const std::size_t length = condition.size();
          // A column's NOT NULL check: the target has it from its column.
          if (!row.truncated[0] && length >= 14 && length <= 43 &&
              condition.find("IS NOT NULL") != std::string::npos) {
            return 0;
          }
          if (row.truncated[0]) {
            const int32_t status =
                read_whole(instance,
                           "SELECT search_condition FROM user_constraints WHERE constraint_name = "
                           ":constraint_name",
                           {{":constraint_name", row.values[1]}}, kLongCondition, condition);
            if (status != 0)
              return status;
          }
          return alter(instance,
                       std::string("ALTER TABLE ") + target + " ADD CHECK (" + condition + ")");
        });
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
