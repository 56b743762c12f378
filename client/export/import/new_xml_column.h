// The XML column an import makes for its new table.
#ifndef VLM_EXPORT_IMPORT_NEW_XML_COLUMN_H
#define VLM_EXPORT_IMPORT_NEW_XML_COLUMN_H

#include "export/handle/vlmx_handle.h"

namespace vlmx_xml
{

// Creates the column the record describes, each attempt listed on the
// export message stream. While the server refuses the name of the
// record's index as taken (-333), the index is named "<table>_xmlidx",
// then "<table>_xmlidx1", "<table>_xmlidx2", ... (the table without its
// owner; a name that is no identifier of at most 31 characters: -66). The
// record is read back from the server.
VL_ERROR_CODE create_column(VL_VLMXINFO *handle, const char *table, VL_XMLCOLUMNINFO *column);

} // namespace vlmx_xml

#endif
