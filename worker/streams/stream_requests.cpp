// Stream operations not built yet: the fetch of invalid shapes.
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

} // extern "C"
