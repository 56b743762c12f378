/* Column definitions of a table's columns, from the worker's registered
 * columns when they name every column asked for, else from the database. */
#ifndef VLM_DBCOLUMN_DEFS_H
#define VLM_DBCOLUMN_DEFS_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_dbstream.h"
#include "vlm_error.h"
#include "vlm_layerinfo.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The definitions of `count` columns of `table` in the order named (a new
 * array for free); `layers` (null: not asked) gets one layer pointer per
 * column, the stream's layer for a shape column. Registered columns answer
 * without a trip to the database; a name the registry lacks, or a worker
 * without a registry, sends the whole list to the database's describe
 * (its failures as there: -37 missing table, -38 missing column, -66 a
 * name that is not a plain identifier, -12). */
VL_ERROR_CODE DB_table_get_column_defs(DB_INSTANCE *instance, DB_STREAM *stream, const char *table,
                                       const VL_REGINFO *registration, int32_t count,
                                       const char *const *names, VL_COLUMN_DEF **columns,
                                       VL_LAYERINFO ***layers);

/* Makes the layer of table (and column, when given) the stream's, looked
 * up through the layers cache, with its spatial column name copied into
 * the stream. The look-up's status. */
VL_ERROR_CODE DB_stream_set_layer(DB_STREAM *stream, const char *table, const char *column);

#ifdef __cplusplus
}
#endif

#endif
