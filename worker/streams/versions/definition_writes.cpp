// State and version definition writes: not built yet, every write answers
// -83 "Function or option not implemented yet".
#include "streams/versions/definition_writes.h"

namespace
{
constexpr VL_ERROR_CODE kNotImplemented = -83;
}

extern "C" {

VL_ERROR_CODE sv_write_new_state(Server_Connection *, VL_STATEINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE sv_write_state_closing(Server_Connection *, const VL_STATEINFO *, uint32_t *)
{
  return kNotImplemented;
}

VL_ERROR_CODE sv_write_new_edit_state(Server_Connection *, VL_STATEINFO *)
{
  return kNotImplemented;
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
