// Entry point of the XML documents of in-place updates under a state; XML
// columns come with their own subsystem.
#include "xml/xml_state_updates.h"

int32_t db_xml_update_state(DB_STREAM *, const VL_REGINFO *, const int16_t *, void *const *,
                            int32_t *, int32_t *)
{
  return -83;
}
