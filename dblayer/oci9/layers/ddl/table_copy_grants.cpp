// The grants made on one table made again on another.
#include "layers/ddl/table_copy_grants.h"

#include <strings.h>

#include <cctype>
#include <cstdio>

#include <new>
#include <string>

#include "core/instance.h"
#include "core/names/upper_case.h"
#include "layers/ddl/ddl_statement.h"
#include "layers/ddl/dictionary_rows.h"

namespace
{

struct GranteeLists {
  std::string grantee;
  std::string with_option; // privileges joined by ","
  std::string plain;
};

bool lists_privilege(const std::string &list, const char *privilege)
{
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = list.find(',', start);
    const std::string item = list.substr(start, comma == std::string::npos ? comma : comma - start);
    if (strcasecmp(item.c_str(), privilege) == 0)
      return true;
    if (comma == std::string::npos)
      return false;
    start = comma + 1;
  }
  return false;
}

int32_t grant(DB_INSTANCE *instance, const std::string &privileges, const char *target,
              const std::string &grantee, bool with_option)
{
  std::string sql = "GRANT " + privileges + " ON " + target + " TO " + grantee;
  if (with_option)
    sql += " WITH GRANT OPTION";
  return db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_RESET) == 0 ? 0 : -51;
}

int32_t flush(DB_INSTANCE *instance, GranteeLists &lists, const char *target, bool update_implies)
{
  if (lists.grantee.empty())
    return 0;
  if (!db_is_ddl_identifier(lists.grantee.c_str()))
    return -66;
  if (!lists.with_option.empty()) {
    if (int32_t status = grant(instance, lists.with_option, target, lists.grantee, true);
        status != 0) {
      return status;
    }
  }
  if (!lists.plain.empty()) {
    if (update_implies && lists_privilege(lists.plain, "UPDATE")) {
      if (!lists_privilege(lists.plain, "INSERT"))
        lists.plain += ", INSERT";
      if (!lists_privilege(lists.plain, "DELETE"))
        lists.plain += ", DELETE";
    }
    if (int32_t status = grant(instance, lists.plain, target, lists.grantee, false); status != 0)
      return status;
  }
  lists = GranteeLists{};
  return 0;
}

// A privilege name is words of letters ("SELECT", "QUERY REWRITE").
bool is_privilege(const std::string &privilege)
{
  if (privilege.empty())
    return false;
  for (char c : privilege) {
    if (!std::isalpha(static_cast<unsigned char>(c)) && c != ' ')
      return false;
  }
  return true;
}

void add(std::string &list, const std::string &privilege)
{
  list += list.empty() ? "" : ",";
  list += privilege;
}

} // namespace

int32_t db_table_duplicate_grants(DB_INSTANCE *instance, const char *source, const char *target,
                                  int32_t update_implies_insert_delete)
{
  if (!db_is_ddl_identifier(source) || !db_is_ddl_object_name(target))
    return -66;
  try {
    char table[DB_TABLE_NAME_SIZE] = {};
    std::snprintf(table, sizeof table, "%s", source);
    UPPERCASE(instance, table, sizeof table);
    const bool implies = update_implies_insert_delete != 0;
    GranteeLists lists;
    int32_t status = db_dictionary_rows(
        instance,
        "SELECT DISTINCT grantee,privilege,grantable FROM user_tab_privs_made WHERE table_name = "
        ":table_name ORDER BY grantee",
        {{":table_name", table}}, {31, 41, 3}, [&](const DB_DICTIONARY_ROW &row) {
          const std::string &grantee = row.values[0];
          if (grantee != lists.grantee) {
            if (int32_t flushed = flush(instance, lists, target, implies); flushed != 0)
              return flushed;
            lists.grantee = grantee;
          }
          if (!is_privilege(row.values[1]))
            return -66;
          const bool option = !row.null[2] && strcasecmp(row.values[2].c_str(), "YES") == 0;
          add(option ? lists.with_option : lists.plain, row.values[1]);
          return 0;
        });
    if (status == 0)
      status = flush(instance, lists, target, implies);
    return status;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
