// The removal of an XML column answers -83 "Function or option not
// implemented yet": the DBMS layer does not remove XML columns yet. The
// other XML operations are in xml/.
#include "schema/xml_columns.h"

namespace
{
constexpr VL_ERROR_CODE kNotImplemented = -83;
}

extern "C" {

VL_ERROR_CODE xmlcolumn_delete(Server_Connection *, const char *, const char *)
{
  return kNotImplemented;
}

} // extern "C"
