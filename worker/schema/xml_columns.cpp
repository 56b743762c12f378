// XML index templates and XML columns: not built yet, every operation
// answers -83 "Function or option not implemented yet" and hands out
// nothing.
#include "schema/xml_columns.h"

#include <cstdlib>

#include "vlm_dbxml.h"

namespace
{
constexpr VL_ERROR_CODE kNotImplemented = -83;
}

extern "C" {

VL_ERROR_CODE xmlindex_create(Server_Connection *, VL_XMLINDEXINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE xmlindex_alter(Server_Connection *, VL_XMLINDEXINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE xmlindex_delete(Server_Connection *, const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE xmlindex_get_info(Server_Connection *, const char *, VL_XMLINDEXINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE xmlindex_get_list(Server_Connection *, int32_t *count, VL_XMLINDEXINFO **indexes)
{
  *count = 0;
  *indexes = nullptr;
  return kNotImplemented;
}

void xmlindex_free_list(int32_t count, VL_XMLINDEXINFO *indexes)
{
  for (int32_t i = 0; indexes && i < count; ++i)
    DB_xmlindex_free_tags(&indexes[i]);
  std::free(indexes);
}

VL_ERROR_CODE xmlindex_update_text_index(Server_Connection *, const char *, const char *)
{
  return kNotImplemented;
}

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

VL_ERROR_CODE xmlcolumn_create(Server_Connection *, VL_XMLCOLUMNINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE xmlcolumn_alter(Server_Connection *, VL_XMLCOLUMNINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE xmlcolumn_delete(Server_Connection *, const char *, const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE xmlcolumn_get_info(Server_Connection *, const char *, const char *,
                                 VL_XMLCOLUMNINFO *)
{
  return kNotImplemented;
}

} // extern "C"
