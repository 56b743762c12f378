// Version definitions written through the server package, owner names
// folded on the writer's own copies.
#include <cstdio>

#include "schema/definitions/definition_writes.h"
#include "schema/definitions/versioned_definitions.h"
#include "vlm_dbversions.h"

namespace
{

using definitions::finish_write;
using definitions::fold_name;

VL_VERSIONINFO folded_copy(Server_Connection *conn, const VL_VERSIONINFO *version)
{
  VL_VERSIONINFO copy = *version;
  fold_name(conn, copy.owner, sizeof copy.owner);
  return copy;
}

// A folded copy of an owner name.
struct FoldedOwner {
  char value[sizeof VL_VERSIONINFO{}.owner] = "";
  FoldedOwner(Server_Connection *conn, const char *owner)
  {
    std::snprintf(value, sizeof value, "%s", owner);
    fold_name(conn, value, sizeof value);
  }
};

} // namespace

extern "C" {

VL_ERROR_CODE Hub_Version_Insert_Def(Server_Connection *conn, const VL_VERSIONINFO *version,
                                     int32_t name_rule, char *name)
{
  VL_VERSIONINFO copy = folded_copy(conn, version);
  fold_name(conn, copy.parent_owner, sizeof copy.parent_owner);
  return finish_write(conn, DB_sp_versions_def_insert(conn->dbms, &copy, name_rule, name));
}

VL_ERROR_CODE Hub_Version_Update_Def(Server_Connection *conn, const VL_VERSIONINFO *version)
{
  VL_VERSIONINFO copy = folded_copy(conn, version);
  return finish_write(conn, DB_sp_versions_def_update(conn->dbms, &copy));
}

VL_ERROR_CODE Hub_Version_Delete_Def(Server_Connection *conn, const char *owner, const char *name)
{
  const FoldedOwner folded(conn, owner);
  return finish_write(conn, DB_sp_versions_def_delete(conn->dbms, folded.value, name));
}

VL_ERROR_CODE Hub_Version_Rename(Server_Connection *conn, const char *owner, const char *old_name,
                                 const char *new_name)
{
  const FoldedOwner folded(conn, owner);
  return finish_write(conn,
                      DB_sp_versions_def_rename(conn->dbms, folded.value, old_name, new_name));
}

VL_ERROR_CODE Hub_Version_Change_State(Server_Connection *conn, const VL_VERSIONINFO *version,
                                       int32_t new_state)
{
  VL_VERSIONINFO copy = folded_copy(conn, version);
  return finish_write(conn, DB_sp_versions_def_change_state(conn->dbms, &copy, new_state));
}

} // extern "C"
