// Entry points of the XML documents of state deletes; XML columns come with
// their own subsystem.
#include "xml/xml_state_deletes.h"

namespace
{
constexpr int32_t kNotImplemented = -83;
}

int32_t db_construct_xml_cache(DB_INSTANCE *, DB_STREAM *, const StateFilterTable *)
{
  return kNotImplemented;
}

int32_t db_state_delete_xml(DB_STREAM *, const VL_REGINFO *, StateDeleteContext *, int32_t)
{
  return kNotImplemented;
}

int32_t db_state_delete_xmldocs(DB_STREAM *, StateDeleteContext *)
{
  return kNotImplemented;
}
