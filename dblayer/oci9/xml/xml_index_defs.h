// XML index definitions (VLM.vlm_xml_indexes) and their tags
// (VLM.vlm_xml_index_tags) as the XML column code shares them: reads by
// id (tables/xml_columns/xml_index_read.h), the tag insert, copies and the
// test whether a definition is used. The operations of vlm_dbxml.h are
// built on these.
#pragma once

#include <stdint.h>

#include "tables/xml_columns/xml_index_read.h"
#include "vlm_dbinstance.h"
#include "vlm_xml_records.h"

// Inserts the tags in order into the definition, each with a new tag id
// written back into it, through vlm.xml_util; stops at the first failure:
// its status (-66 before any SQL for a tag the record's fields cannot hold
// or a count above the wire's limit).
int32_t S_xml_tags_def_insert(DB_INSTANCE *instance, int32_t count, VL_XMLTAGINFO *tags,
                              int32_t index_id);
// -66 unless count and tags can be stored: 0 to CH_XML_MAX_TAGS tags, each
// name non-empty and terminated in its field, data type 1 or 2, the
// description terminated.
int32_t db_xml_tags_check(int32_t count, const VL_XMLTAGINFO *tags);
// A deep copy (the destination owns a tag array of its own). 0; -12.
int32_t S_xmlindex_copy(const VL_XMLINDEXINFO *source, VL_XMLINDEXINFO *destination);
// *in_use = 1 when more than one XML column uses the owner's definition of
// that name. 0; -51 (recorded).
int32_t S_xmlindex_in_use(DB_INSTANCE *instance, const char *owner, const char *name,
                          int32_t *in_use);
