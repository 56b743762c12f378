// Table operations not built yet: each answers -83 "Function or option not
// implemented yet" and hands out nothing. The built ones are in tables/,
// table locks in table_locks.cpp.
#include "schema/tables.h"

#include <cstdlib>

namespace
{
constexpr VL_ERROR_CODE kNotImplemented = -83;
}

extern "C" {

VL_ERROR_CODE table_create_view(Server_Connection *, const char *, int16_t, int16_t, char **,
                                char **, VL_SQL_CONSTRUCT *)
{
  return kNotImplemented;
}

} // extern "C"
