// Stream operations of the stream subsystem, not built yet.
#include "streams/stream_requests.h"

namespace
{
constexpr VL_ERROR_CODE not_implemented_yet = -83;
}

extern "C" {

VL_ERROR_CODE set_invalidshape_mode(Server_Stream *, int32_t)
{
  return not_implemented_yet;
}

VL_ERROR_CODE execute_delete_table(CHANLSYS *, Server_Stream *)
{
  return not_implemented_yet;
}

VL_ERROR_CODE delete_row(Server_Stream *, const char *, int32_t)
{
  return not_implemented_yet;
}

VL_ERROR_CODE delete_from_table_by_ids(Server_Stream *, const char *, const int32_t *, int32_t)
{
  return not_implemented_yet;
}

VL_ERROR_CODE delete_from_table_where(Server_Stream *, const char *, const char *)
{
  return not_implemented_yet;
}

VL_ERROR_CODE init_delete_table(Server_Stream *, const char *, const char *)
{
  return not_implemented_yet;
}

VL_ERROR_CODE copy_state_rows(Server_Stream *, const char *, const int32_t *, int32_t)
{
  return not_implemented_yet;
}

VL_ERROR_CODE restore_rows(Server_Stream *, const char *, const int32_t *, int32_t)
{
  return not_implemented_yet;
}

VL_ERROR_CODE restore_rows_from_lineage_by_rowid(Server_Stream *, const char *, const int32_t *,
                                                 int32_t)
{
  return not_implemented_yet;
}

} // extern "C"
