// State definitions are written through the DBMS layer's state calls;
// version definitions are not built yet and answer -83 "Function or option
// not implemented yet".
#include "streams/versions/definition_writes.h"

#include <ctime>

#include "main/server_connection.h"
#include "vlm_dbversions.h"

namespace
{
constexpr VL_ERROR_CODE kNotImplemented = -83;

// The id, lineage name and creation time of a state just written.
void take_new_state(VL_STATEINFO *state, int32_t id, int32_t lineage_name, time_t created)
{
  state->id = id;
  state->lineage_name = lineage_name;
  state->creation_time = static_cast<uint32_t>(created);
}
} // namespace

extern "C" {

VL_ERROR_CODE sv_write_new_state(Server_Connection *conn, VL_STATEINFO *state)
{
  int32_t id = 0, lineage_name = 0;
  time_t created = 0;
  const VL_ERROR_CODE status =
      DB_sp_states_def_insert(conn->dbms, state, &id, &lineage_name, &created);
  if (status == 0)
    take_new_state(state, id, lineage_name, created);
  return status;
}

VL_ERROR_CODE sv_write_state_closing(Server_Connection *conn, const VL_STATEINFO *state,
                                     uint32_t *time)
{
  time_t closing = 0;
  const VL_ERROR_CODE status = DB_sp_states_def_update(conn->dbms, state, &closing);
  if (status == 0)
    *time =
        closing != 0 ? static_cast<uint32_t>(closing) : static_cast<uint32_t>(std::time(nullptr));
  return status;
}

VL_ERROR_CODE sv_write_new_edit_state(Server_Connection *conn, VL_STATEINFO *state)
{
  int32_t id = 0, lineage_name = 0;
  time_t created = 0;
  const VL_ERROR_CODE status =
      DB_sp_states_new_edit(conn->dbms, state, &id, &lineage_name, &created);
  if (status == 0)
    take_new_state(state, id, lineage_name, created);
  return status;
}

VL_ERROR_CODE sv_write_new_version(Server_Connection *, const VL_VERSIONINFO *, int32_t, char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE sv_write_version_access(Server_Connection *, const VL_VERSIONINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE sv_write_version_removal(Server_Connection *, const char *, const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE sv_write_version_name(Server_Connection *, const char *, const char *, const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE sv_write_version_state(Server_Connection *, const VL_VERSIONINFO *, int32_t)
{
  return kNotImplemented;
}

} // extern "C"
