/* The state read of a stream's query over multiversioned tables: which
 * view of each table its state selection asks for and the lineage texts
 * the DBMS layer builds the versioned SQL from. */
#ifndef WORKER_STREAMS_QUERIES_STATE_SELECT_BUILD_H
#define WORKER_STREAMS_QUERIES_STATE_SELECT_BUILD_H

#include <stdint.h>

#include "streams/server_stream.h"
#include "vlm_query_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The state read kind of a difference kind 1-10 (6-15); 0 outside. */
int32_t state_filter_kind_of_difference(int32_t difference_kind);

/* 16, the read that returns no rows, when the sub-lineage text the
 * difference kind `kind` (6-15) needs is empty; else `kind`. */
int32_t state_filter_reduced_kind(int32_t kind, int32_t primary_sublineage_empty,
                                  int32_t difference_sublineage_empty,
                                  int32_t past_sublineage_empty);

/* Replaces the stream's state read by one for the construct's tables and
 * the selected columns (names, `count` of them): none when no table is
 * multiversioned, kind 1 while the primary selection is inactive, else the
 * primary lineage and, unless difference_off, the difference read of the
 * stream's kind (reduced to 16 when its texts show it returns no rows).
 * The stream keeps its state locks for the query. 0; -38 for a column
 * qualified with another table; -25; -12; a failed lock, look-up or
 * lineage text (the locks then released). */
VL_ERROR_CODE state_select_initialize(Server_Stream *stream, const VL_SQL_CONSTRUCT *construct,
                                      char **columns, int32_t count, int32_t difference_off);

#ifdef __cplusplus
}
#endif

#endif
