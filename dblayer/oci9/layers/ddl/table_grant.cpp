// Grants of privileges on tables and sequences.
#include <string>

#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "layers/ddl/table_grant.h"
#include "layers/permission_statement.h"
#include "vlm_dbnames.h"
#include "vlm_dbtables.h"

namespace
{

constexpr int32_t kWritePrivileges =
    DB_PRIVILEGE_UPDATE | DB_PRIVILEGE_INSERT | DB_PRIVILEGE_DELETE;

} // namespace

// The lower half of the grant: the mask as it is given.
int32_t db_table_grant_access(DB_INSTANCE *instance, const char *table, int32_t mask,
                              int32_t grant_option, const char *grantee)
{
  if (!table || !grantee || !db_is_grant_object_name(table) || !db_is_grantee_name(grantee)) {
    return -66;
  }
  std::string sql = "GRANT ";
  if (mask & DB_PRIVILEGE_UPDATE)
    sql += "UPDATE, ";
  if (mask & DB_PRIVILEGE_INSERT)
    sql += "INSERT, ";
  if (mask & DB_PRIVILEGE_DELETE)
    sql += "DELETE, ";
  if (mask & DB_PRIVILEGE_SELECT)
    sql += "SELECT, ";
  if (sql.size() == 6)
    return -105;
  sql[sql.size() - 2] = ' ';
  sql += std::string(" ON ") + table + " to " + grantee;
  if (grant_option)
    sql += " WITH GRANT OPTION";
  const int32_t status = db_execute_permission_stmt(instance, sql.c_str(), 0);
  return status == 1749 ? -105 : status;
}

extern "C" VL_ERROR_CODE DB_table_grant_access(DB_INSTANCE *instance, const char *table,
                                               int32_t mask, int32_t grant_option,
                                               const char *grantee)
{
  if (mask & kWritePrivileges)
    mask |= DB_PRIVILEGE_SELECT;
  return db_table_grant_access(instance, table, mask, grant_option, grantee);
}
