// The XML requests' table of entry points.
#include "main/handlers/xml/xml_operations.h"

extern "C" {

const SV_XML_OPERATIONS SV_xml_operations_default = {
    xmlindex_create,
    xmlindex_alter,
    xmlindex_delete,
    xmlindex_get_info,
    xmlindex_get_list,
    xmlindex_free_list,
    xmlindex_update_text_index,
    generate_xmlindex_from_doc,
    xmldoc_get_tag_conflicts,
    xmldoc_free_tag_conflicts,
    xmlcolumn_create,
    xmlcolumn_alter,
    xmlcolumn_delete,
    xmlcolumn_get_info,
};

SV_XML_OPERATIONS SV_xml_operations = SV_xml_operations_default;

} // extern "C"
