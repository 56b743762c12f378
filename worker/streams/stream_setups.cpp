// The set-ups of stream inserts and updates, not built yet: each answers -83
// "Function or option not implemented yet".
#include "streams/stream_setups.h"

namespace
{
constexpr VL_ERROR_CODE not_implemented_yet = -83;
}

extern "C" {

VL_ERROR_CODE init_insert_table(Server_Stream *, const char *, int16_t, char **)
{
  return not_implemented_yet;
}

VL_ERROR_CODE init_update_table(Server_Stream *, const char *, int16_t, char **, const char *)
{
  return not_implemented_yet;
}

VL_ERROR_CODE init_set_row(Server_Stream *, const char *, int32_t, int16_t, char **)
{
  return not_implemented_yet;
}

VL_ERROR_CODE init_update_row(Server_Stream *, const char *, int16_t, char **)
{
  return not_implemented_yet;
}

VL_ERROR_CODE init_update_ordered(Server_Stream *, const char *, const int32_t *, int32_t, int16_t,
                                  char **)
{
  return not_implemented_yet;
}

} // extern "C"
