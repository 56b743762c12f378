// Copies of constraints into the entries of a where part. The entry's
// record owns what it points to; its tag word stays unused. Each copy
// replaces what the entry held of that kind; 0, -13 or a mapped geometry
// status, the entry left releasable.
#ifndef VLM_CONNECTION_WHERE_ENTRIES_H
#define VLM_CONNECTION_WHERE_ENTRIES_H

#include "vlm_error.h"
#include "vlm_query_builder.h"

namespace whereentries
{

VL_ERROR_CODE copy_attribute(const VL_ATTRIBUTECONSTRAINT &source, VL_ATTRIBUTECONSTRAINT &entry);
VL_ERROR_CODE copy_spatial(const VL_SPATIALCONSTRAINT &source, VL_SPATIALCONSTRAINT &entry);
VL_ERROR_CODE copy_xml(const VL_XMLCONSTRAINT &source, VL_XMLCONSTRAINT &entry);
// A whole entry into a zero-filled one (a raster entry's pointer as it is).
VL_ERROR_CODE copy_entry(const VL_QUERYWHERE_ENTRY &source, VL_QUERYWHERE_ENTRY &entry);

} // namespace whereentries

#endif
