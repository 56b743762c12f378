/* Row deletes of a stream's table outside any version state: one row by its
 * row id, the rows a where clause selects, the rows of an id list, and a
 * where-clause delete prepared once and run with the stream's bound
 * parameter values; after rows are gone, the XML documents and rasters
 * that only they referred to. Also the envelope of the shapes of an id
 * list, which the worker locks before deleting.
 *
 * Results: 0 or a negative status; -1002 "No rows were deleted" is a
 * warning. The calls run inside the caller's transaction. */
#ifndef VLM_DBDELETES_H
#define VLM_DBDELETES_H

#include <stdint.h>

#include "gk_types.h"
#include "vlm_dbstream.h"
#include "vlm_layerinfo.h"
#include "vlm_reginfo.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Most ids one delete statement lists. */
#define DB_DELETE_BATCH_SIZE 150

/* Deletes the row whose row query column holds row_id, with its raster and
 * its XML documents. -22 when no such row. */
VL_ERROR_CODE DB_stream_delete_row(DB_STREAM *stream, const VL_REGINFO *registration,
                                   int32_t row_id);
/* Deletes the rows of the qualified table the clause selects (every row for
 * a null or empty clause; a leading "where " is dropped), then the orphaned
 * documents and rasters of a registered table. -1002 when none; the delete
 * failure mapped: -42 bad syntax and -51 (both recorded on the stream), -38
 * unknown column, -37 unknown table, -25 no permission. */
VL_ERROR_CODE DB_stream_delete_where(DB_STREAM *stream, const char *table, const char *where);
/* Deletes the rows of the listed ids, 150 ids a statement, each batch as
 * DB_stream_delete_where. -1002 only when no batch deleted a row; the
 * first other failure ends the run (earlier batches keep their effect). */
VL_ERROR_CODE DB_stream_delete_by_ids(DB_STREAM *stream, const VL_REGINFO *registration,
                                      const int32_t *ids, int32_t count);
/* Keeps the table ("[owner.]table", the connected user by default) and the
 * clause of the delete DB_stream_execute_delete_table runs. 0 or -12. */
VL_ERROR_CODE DB_stream_init_delete_table(DB_STREAM *stream, const char *table, const char *where);
/* Runs the kept delete with the stream's current parameter values,
 * preparing it on the first call, then removes the orphans of a registered
 * table (registration id above 0). -1002 when no row went; -51 (recorded,
 * logged; the next call prepares the statement again). */
VL_ERROR_CODE DB_stream_execute_delete_table(DB_STREAM *stream, const VL_REGINFO *registration);

/* The envelope, in system units of the layer's coordinate reference, of the
 * shapes of the listed rows; the empty envelope (minima INT64_MAX, maxima
 * 0) when they have none. */
VL_ERROR_CODE DB_envelope_get_id_list(DB_STREAM *stream, const VL_REGINFO *registration,
                                      const VL_LAYERINFO *layer, const int32_t *ids, int32_t count,
                                      GkSysEnvelope *envelope);
/* The envelope of a prepared table delete is not computed: 0, and the
 * envelope stays as the caller set it. */
VL_ERROR_CODE DB_envelope_get_delete(DB_STREAM *stream, const VL_REGINFO *registration,
                                     GkSysEnvelope *envelope, const VL_LAYERINFO *layer);

#ifdef __cplusplus
}
#endif

#endif
