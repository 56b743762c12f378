/* Statistics of a table's column over the rows a construct selects, and
 * of a layer's shapes. */
#ifndef VLM_DBSTATISTICS_H
#define VLM_DBSTATISTICS_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"
#include "vlm_loginfo.h"
#include "vlm_query_records.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

struct StateFilter;

/* Bits of the statistics mask. */
#define DB_STATS_MIN      0x01
#define DB_STATS_AVERAGE  0x02
#define DB_STATS_MAX      0x04
#define DB_STATS_STD_DEV  0x08
#define DB_STATS_COUNT    0x10
#define DB_STATS_DISTINCT 0x20

/* The figures the mask asks for over the construct's rows (its tables
 * names, its clause one clause, run with the connection user's rights),
 * zero-filled first; with DB_STATS_DISTINCT the distinct-value list
 * (malloc'd: its texts in blocks of 50 entries, each block held by the
 * first entry of its 50) and the column's width. A column not in the
 * tables but in a layer's feature table (area, len) is read there. 0;
 * -1003 when the distinct values were cut at max_distinct (above 0; all
 * else complete); -38 for no column or a missing one; -37; -42; -103 for
 * aggregates of a column that has none or a layer's spatial column; -104
 * for distinct values of a LONG or spatial column; -12; -51 (recorded).
 * After a failure of the distinct values the aggregates stay. */
VL_ERROR_CODE DB_table_calculate_stats(DB_INSTANCE *instance, const char *column, int32_t mask,
                                       const VL_SQL_CONSTRUCT *construct, int32_t max_distinct,
                                       int32_t *width, VL_STATS *stats);
/* The same over the rows of the filter's state (null: none) and of the
 * log file (null: none). */
VL_ERROR_CODE DB_table_calculate_stats_by_logfile(DB_INSTANCE *instance, const char *column,
                                                  int32_t mask, const VL_SQL_CONSTRUCT *construct,
                                                  const struct StateFilter *filter,
                                                  const VL_LOGINFO *log, int32_t max_distinct,
                                                  int32_t *width, VL_STATS *stats);
/* Frees the distinct-value list of the record; nothing without one. */
void DB_stats_free_distinct(VL_STATS *stats);

/* Counts of a layer's features by shape kind, their bounds, fid range,
 * and the ranges and averages of point counts, areas and lengths (each
 * average over the features of the kinds it concerns). A layer without
 * features gives 0 counts, minima 0 and maxima of x and y
 * -1.7976931348623157e308. 0; -210 for a normalized, Oracle Spatial or
 * SDO_TOPO_GEOMETRY layer; -42; the look-up's failure; -51 (recorded). */
VL_ERROR_CODE DB_layer_get_stats(DB_INSTANCE *instance, int32_t layer_id, VL_LAYER_STATS *stats);
/* The same over the construct's rows (null: every feature), in the
 * filter's state (null: none), of the log file (null: none). */
VL_ERROR_CODE DB_layer_get_stats_by_logfile(DB_INSTANCE *instance, int32_t layer_id,
                                            const VL_SQL_CONSTRUCT *construct,
                                            const struct StateFilter *filter,
                                            const VL_LOGINFO *log, VL_LAYER_STATS *stats);

#ifdef __cplusplus
}
#endif

#endif
