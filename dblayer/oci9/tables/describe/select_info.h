// The describe-cache entry of a stream's select.
#pragma once

#include <stdint.h>

#include "vlm_query_records.h"

struct DB_STREAM;

// Looks every table of the query up in the registry and finds or builds
// the description of its select (scan_flags as db_describe_cache_scan)
// into the stream's describe-cache entry. 0; -1 when the select is not
// kept (a table without a registration, or a select the cache cannot
// describe), the stream then having no entry; -12; a failure of the
// look-ups or the describe.
int32_t db_describe_cache_get_select_info(DB_STREAM *stream, const VL_QUERYINFO *query,
                                          int32_t scan_flags);
