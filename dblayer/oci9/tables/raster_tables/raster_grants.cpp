// Privileges on a raster column: its business table and its four tables.
#include "tables/raster_tables/raster_grants.h"

#include <new>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/ora_errors.h"
#include "layers/ddl/ddl_statement.h"
#include "layers/ddl/table_grant.h"
#include "layers/ddl/table_revoke.h"
#include "tables/raster_tables/raster_table_names.h"
#include "vlm_dbnames.h"
#include "vlm_dbraster_grants.h"
#include "vlm_dbtables.h"
#include "vlm_errlog.h"

namespace
{

constexpr int32_t kWriting = DB_PRIVILEGE_UPDATE | DB_PRIVILEGE_INSERT | DB_PRIVILEGE_DELETE;
constexpr int32_t kGrantToOneself = 1749;
constexpr int32_t kMissingTable = 942;

std::string business_table(const VL_RASCOLINFO &record)
{
  if (!record.owner[0])
    return record.table_name;
  char name[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(record.owner, record.table_name, name);
  return name;
}

// The raster, auxiliary, band and block tables, in the order privileges
// reach them.
std::vector<std::string> column_tables(const VL_RASCOLINFO &record)
{
  DB_RASTER_TABLE_NAMES names = db_raster_table_names(record);
  return {names.raster, names.auxiliary, names.band, names.block};
}

} // namespace

extern "C" VL_ERROR_CODE DB_rastercolumn_grant_access(DB_INSTANCE *instance,
                                                      const VL_RASCOLINFO *record, int32_t mask,
                                                      int32_t grant_option, const char *user)
{
  try {
    const int32_t asked = mask;
    if (mask & kWriting)
      mask |= DB_PRIVILEGE_SELECT;
    if (int32_t status = db_table_grant_access(instance, business_table(*record).c_str(), mask,
                                               grant_option, user);
        status != 0) {
      return status;
    }
    if (asked & DB_PRIVILEGE_UPDATE)
      mask |= DB_PRIVILEGE_INSERT | DB_PRIVILEGE_DELETE;
    for (const std::string &table : column_tables(*record)) {
      if (int32_t status = db_table_grant_access(instance, table.c_str(), mask, grant_option, user);
          status != 0) {
        return status;
      }
    }
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

int32_t db_rastercolumn_revoke_access(DB_INSTANCE *instance, const VL_RASCOLINFO *record,
                                      int32_t mask, const char *user, int32_t held)
{
  try {
    if ((mask & DB_PRIVILEGE_SELECT) && (held & kWriting & ~mask))
      mask &= ~DB_PRIVILEGE_SELECT;
    if (mask == 0)
      return 0;
    if (int32_t status =
            db_table_revoke_access(instance, business_table(*record).c_str(), mask, user);
        status != 0) {
      return status;
    }
    if (mask & DB_PRIVILEGE_UPDATE) {
      if (!(held & DB_PRIVILEGE_INSERT))
        mask |= DB_PRIVILEGE_INSERT;
      if (!(held & DB_PRIVILEGE_DELETE))
        mask |= DB_PRIVILEGE_DELETE;
    } else if (held & DB_PRIVILEGE_UPDATE) {
      mask &= ~(DB_PRIVILEGE_INSERT | DB_PRIVILEGE_DELETE);
    }
    if (mask == 0)
      return 0;
    for (const std::string &table : column_tables(*record)) {
      if (int32_t status = db_table_revoke_access(instance, table.c_str(), mask, user);
          status != 0) {
        return status;
      }
    }
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

extern "C" VL_ERROR_CODE DB_rastercolumn_revoke_access(DB_INSTANCE *instance,
                                                       const VL_RASCOLINFO *record, int32_t mask,
                                                       const char *user)
{
  try {
    int32_t held = 0;
    if (int32_t status = db_table_get_granted_permissions(instance, user,
                                                          business_table(*record).c_str(), &held);
        status != 0) {
      return status;
    }
    return db_rastercolumn_revoke_access(instance, record, mask, user, held);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

extern "C" VL_ERROR_CODE DB_rastercolumn_grant_vlm_privileges(DB_INSTANCE *instance,
                                                              const VL_RASCOLINFO *record,
                                                              int32_t grant)
{
  try {
    db_clear_vlm_error(instance);
    const std::string table = business_table(*record);
    if (!db_is_grant_object_name(table.c_str()))
      return -66;
    const std::string sql = grant == 1 ? "GRANT SELECT ON " + table + " TO VLM"
                                       : "REVOKE SELECT ON " + table + " FROM VLM";
    DB_ORA_ERROR error;
    const int32_t status = db_ddl_execute_once(instance, sql, DB_EXEC_COMMIT, &error);
    if (status != 1)
      return status;
    const int32_t code = error.code < 0 ? -error.code : error.code;
    if (code == kGrantToOneself)
      return 0;
    VLS_print_vlmerr(instance->log, 0,
                     "DB_rastercolumn_grant_vlm_privileges Execute Immediate error (%d).\n", code);
    if (code == kMissingTable)
      return -37;
    dberr(instance, error);
    return -51;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
