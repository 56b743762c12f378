// The read of an XML index definition (VLM.vlm_xml_indexes) with its tags
// (VLM.vlm_xml_index_tags) by id, which the XML column cache fills its
// entries with.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_xml_records.h"

// The UTF-16 code units a tag name holds, its terminator excluded.
constexpr int32_t DB_XML_TAG_NAME_UNITS = 255;

// Reads the definition of the id with its tags into the cleared record.
// 0; -334 no such definition; -12; -51 (recorded).
int32_t db_xmlindex_get_info_by_id(DB_INSTANCE *instance, int32_t index_id, VL_XMLINDEXINFO *index);
