/* The DBMS layer's side of a worker's stream: one record per stream, made
 * by DB_stream_init, reset between operations by DB_stream_close and
 * released by DB_stream_free, with its settings and its extended error. */
#ifndef VLM_DBSTREAM_H
#define VLM_DBSTREAM_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_error.h"
#include "vlm_stream.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct DB_STREAM DB_STREAM;
typedef struct StateFilter StateFilter;

/* Operation modes of DB_stream_set_operation_mode. */
#define DB_STREAM_MODE_NONE   0
#define DB_STREAM_MODE_INSERT 1
#define DB_STREAM_MODE_UPDATE 2
#define DB_STREAM_MODE_QUERY  3 /* query or fetch */

/* Makes a stream of a connection. default_owner (the connecting user's
 * name, qualifying names without owner) is kept by pointer and must outlive
 * the stream; tag (the worker's "process_stream") is copied, cut to 15
 * characters. max_array_size above 250 becomes 250. 0 or -12 (*stream
 * NULL). */
VL_ERROR_CODE DB_stream_init(DB_STREAM **stream, DB_INSTANCE *instance, const char *default_owner,
                             const char *tag, VL_STREAM_SPEC spec);
/* Ends the current operation: everything it holds is released, in a fixed
 * order, and the stream is ready for the next one. The worker ends an
 * operation with (0, 0). Never fails; closing twice, or a null stream, is
 * harmless. */
void DB_stream_close(DB_STREAM *stream, int32_t free_all, int32_t free_buffers);
/* DB_stream_close (stream, 1, 1); the caller then frees the record with
 * free(). */
void DB_stream_free(DB_STREAM *stream);
/* The stream stops using the worker's state filter, which its owner frees
 * next (a null stream, or another filter, is left as it is). A closed
 * stream holds none. */
void DB_stream_forget_state_filter(DB_STREAM *stream, const StateFilter *filter);

/* 0 for the modes 0 to 3; -66 (mode unchanged) for any other. */
VL_ERROR_CODE DB_stream_set_operation_mode(DB_STREAM *stream, int32_t mode);
/* How fetches treat invalid shapes; 0. */
VL_ERROR_CODE DB_stream_set_invalidshape_mode(DB_STREAM *stream, int32_t mode);
VL_ERROR_CODE DB_stream_set_rastercolumn_id(DB_STREAM *stream, int32_t id);
/* 0, or -65 for a null output. */
VL_ERROR_CODE DB_stream_get_rastercolumn_id(const DB_STREAM *stream, int32_t *id);

/* Prepares SQL text on the stream's attribute statement (with room for the
 * binds of a state read's lineage and a pending ":lf_data_id"), each " ?" marker
 * (a blank and "?") made the bind ":i1", ":i2"... in order. Mode 0 reports
 * a failure as the stream's statement preparation does; any other mode
 * maps it: -42 bad syntax and -51 (both recorded on the stream and logged
 * with the text), -38 unknown column, -37 unknown table. 0; -12. */
VL_ERROR_CODE DB_stream_prepare_sql(DB_STREAM *stream, const char *sql, int32_t mode);

/* Writes the stream's buffered rows (their features first) and applies the
 * connection's commit rule: outside a user transaction it commits. 0, or the
 * first failure (-51 with the error on the stream). */
VL_ERROR_CODE DB_stream_flush_buffered_inserts(DB_STREAM *stream);

VL_ERROR DB_stream_get_xerr(const DB_STREAM *stream);
/* Nothing for a null stream. */
void DB_stream_clear_xerr(DB_STREAM *stream);

#ifdef __cplusplus
}
#endif

#endif
