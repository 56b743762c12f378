// XML operations not built yet: each answers -83 "Function or option not
// implemented yet" and hands out nothing. The built ones are in xml/.
#include "schema/xml_columns.h"

#include <cstdlib>

#include "vlm_dbxml.h"

namespace
{
constexpr VL_ERROR_CODE kNotImplemented = -83;
}

extern "C" {








VL_ERROR_CODE generate_xmlindex_from_doc(Server_Connection *, VL_XMLDOC *, VL_XMLINDEXINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE xmldoc_get_tag_conflicts(Server_Connection *, VL_XMLDOC *, VL_XMLINDEXINFO *,
                                       int32_t *count, VL_XMLTAGINFO **tags)
{
  *count = 0;
  *tags = nullptr;
  return kNotImplemented;
}

void xmldoc_free_tag_conflicts(VL_XMLTAGINFO *tags)
{
  std::free(tags);
}


VL_ERROR_CODE xmlcolumn_alter(Server_Connection *, VL_XMLCOLUMNINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE xmlcolumn_delete(Server_Connection *, const char *, const char *)
{
  return kNotImplemented;
}


} // extern "C"
