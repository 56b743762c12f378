// The XML documents of rows deleted under a version state: the XML column
// handle made from a table's columns, the documents no other row references
// collected per fetched row, and the collected documents deleted.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_reginfo.h"

struct DB_STREAM;
struct StateDeleteContext;
struct StateFilterTable;

// Makes the stream's XML column handle for the XML columns among the
// table's listed columns (none: no handle). 0; -12; the cache's failure.
int32_t db_construct_xml_cache(DB_INSTANCE *instance, DB_STREAM *stream,
                               const StateFilterTable *table);
// Collects, for fetched row `row`, the document ids of its XML columns that
// no other row (base or adds of another state) references.
int32_t db_state_delete_xml(DB_STREAM *stream, const VL_REGINFO *registration,
                            StateDeleteContext *context, int32_t row);
// Deletes the collected documents of every XML column in one statement
// each, with context->xml_placeholders ids (the unused ones NULL), and
// empties the collections. -51 with the Oracle error on the stream.
int32_t db_state_delete_xmldocs(DB_STREAM *stream, StateDeleteContext *context);
