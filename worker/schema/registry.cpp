// The registration cache's record and its look-ups.
#include "schema/registry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "schema/schema_errors.h"
#include "vlm_dbms.h"
#include "vlm_dbnames.h"
#include "vlm_dbtable_access.h"
#include "vlm_smserver.h"
#include "vlm_smserver_refresh.h"
#include "vlm_smstamps.h"

namespace
{

constexpr VL_ERROR_CODE kNoRights = -25;

void fold_name(Server_Connection *conn, char *name, int32_t size)
{
  if (!DB_dbms_is_case_sensitive())
    VLS_CpgToUpper(name, size, &conn->code_page);
}

// Steps shared by both look-ups once the registration is read: the cached
// privileges and columns checked against the registrations' time of last
// change, the client's release
// and the caller's right to see the table.
VL_ERROR_CODE check_against_stamp(Registration_Cache *cache, VL_REGINFO *registration,
                                  const char *qualified_name)
{
  Server_Connection *conn = cache->conn;
  const int32_t stamp = static_cast<int32_t>(SM_registration_change_stamp(conn->sm_server));
  Registration_Cache_Entry *entry = registry_entry_find(cache, registration->reg_id);
  if (!entry) {
    VL_ERROR_CODE status = registry_entry_add(cache, registration->reg_id);
    if (status != 0)
      return status;
    entry = cache->entries;
  }
  const bool stale = entry->stamp == 0 || entry->stamp != stamp;
  VL_ERROR_CODE result = 0;
  if (stale || !(entry->valid & REGISTRY_PRIVILEGES_VALID)) {
    char user[SV_NAME_SIZE] = "";
    DB_instance_get_current_user(conn->dbms, user);
    int32_t privileges = 0;
    result = DB_table_get_permissions(conn->dbms, user, qualified_name, &privileges);
    if (result == 0) {
      entry->stamp = stamp;
      entry->privileges = privileges;
      entry->valid |= REGISTRY_PRIVILEGES_VALID;
      registration->privileges = privileges;
    } else {
      schema_copy_dbms_error(conn);
    }
  } else {
    registration->privileges = entry->privileges;
  }
  if (stale || !(entry->valid & REGISTRY_COLUMNS_VALID)) {
    std::free(entry->columns);
    entry->columns = nullptr;
    entry->column_count = 0;
    entry->valid &= ~REGISTRY_COLUMNS_VALID;
  }
  if ((registration->flags & REGISTRY_FLAG_64BIT_LAYER) &&
      conn->peer_release <= REGISTRY_LAST_32BIT_RELEASE)
    return -37;
  if (registration->privileges == 0 && !schema_user_is_admin(conn))
    return kNoRights;
  return result;
}

// A refusal may rest on privileges read before a grant: the registrations'
// times are read at once, and the privileges again when they moved.
VL_ERROR_CODE check_registration(Registration_Cache *cache, VL_REGINFO *registration,
                                 const char *qualified_name)
{
  const VL_ERROR_CODE status = check_against_stamp(cache, registration, qualified_name);
  if (status != kNoRights || SM_registration_refresh_now(cache->conn->sm_server) == 0)
    return status;
  return check_against_stamp(cache, registration, qualified_name);
}

} // namespace

extern "C" {

VL_ERROR_CODE registry_create(Server_Connection *conn, Registration_Cache **cache)
{
  *cache = static_cast<Registration_Cache *>(std::calloc(1, sizeof(Registration_Cache)));
  if (!*cache)
    return -12;
  (*cache)->max_registration_id =
      static_cast<int32_t>(SM_shared_info(conn->sm_server, SM_INFO_MAX_REGISTRATION_ID));
  (*cache)->kind = static_cast<int32_t>(SM_shared_info(conn->sm_server, SM_INFO_FIXED_26));
  (*cache)->conn = conn;
  return 0;
}

VL_ERROR_CODE registration_get_by_name(Registration_Cache *cache, const char *name,
                                       VL_REGINFO *registration)
{
  Server_Connection *conn = cache->conn;
  char database[sizeof registration->database] = "";
  char owner[DB_OWNER_NAME_SIZE] = "";
  char table[DB_TABLE_NAME_SIZE] = "";
  VL_ERROR_CODE status = DB_table_parse_name(conn->dbms, name, database, owner, table);
  if (status != 0)
    return status;
  fold_name(conn, owner, sizeof owner);
  fold_name(conn, table, sizeof table);
  status = SM_registration_find(conn->sm_server, database, owner, table, registration);
  if (status != 0)
    return status;
  char qualified[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(owner, table, qualified);
  return check_registration(cache, registration, qualified);
}

VL_ERROR_CODE registration_get_by_id(Registration_Cache *cache, int32_t registration_id,
                                     VL_REGINFO *registration)
{
  if (registration_id < 1)
    return -219;
  Server_Connection *conn = cache->conn;
  VL_ERROR_CODE status = SM_shared_registration_get(conn->sm_server, registration_id, registration);
  if (status != 0)
    return status;
  char qualified[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(registration->owner, registration->table_name, qualified);
  return check_registration(cache, registration, qualified);
}

VL_ERROR_CODE registration_touch(Registration_Cache *cache, int32_t registration_id)
{
  if (registration_id < 1)
    return -219;
  return SM_shared_registration_touch(cache->conn->sm_server);
}

} // extern "C"
