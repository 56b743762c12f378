/* Statistics of a table column: the four figures, the row count and the
 * distinct values, whose texts lie in blocks of 50 entries, each block
 * held by the first entry of its 50. */
#ifndef WORKER_SCHEMA_TABLE_STATISTICS_H
#define WORKER_SCHEMA_TABLE_STATISTICS_H

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_query_records.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Entries per text block of a distinct-value list. */
#define SV_DISTINCT_TEXT_BLOCK 50

/* -1003 when the distinct values were cut at `most_distinct` (the
 * statistics are then complete otherwise). *longest is the width of a
 * text column. */
VL_ERROR_CODE table_calculate_stats(Server_Connection *conn, const char *column, int32_t mask,
                                    VL_SQL_CONSTRUCT *construct, int32_t most_distinct,
                                    int32_t *longest, VL_STATS *statistics);
/* Frees the distinct-value list of the record (its text blocks, entries
 * and the list) and leaves the record without one. */
void table_free_stats_distinct(VL_STATS *statistics);

#ifdef __cplusplus
}
#endif

#endif
