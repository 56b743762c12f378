/* The stream operations that set a stream up for a query, a fetch, an
 * insert or an update, and the statistics over a stream's query. Queries,
 * fetches and statistics are built in streams/queries/, inserts and
 * updates in streams/writes/. */
#ifndef WORKER_STREAMS_STREAM_SETUPS_H
#define WORKER_STREAMS_STREAM_SETUPS_H

#include <stdint.h>

#include "streams/server_stream.h"
#include "streams/stream_pool.h"
#include "vlm_channel.h"
#include "vlm_filter.h"
#include "vlm_layerinfo.h"
#include "vlm_loginfo.h"
#include "vlm_query_records.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Characters of a UUID text, NUL excluded. */
#define SV_UUID_TEXT_SIZE 38

/* Queries and fetches: each leaves the result columns on the stream.
 * Table and column names reach the DBMS layer's checked identifiers, a
 * user's where clause its one-clause rule. */
VL_ERROR_CODE prepare_sql(Server_Stream *stream, const char *sql);
VL_ERROR_CODE init_query(Server_Stream *stream, VL_QUERYINFO *query_info);
VL_ERROR_CODE query_logfile(Server_Stream *stream, VL_QUERYINFO *query_info);
/* Writes the column count and definitions, the coordinate reference and the
 * raster column id of a query set up on the stream. */
VL_ERROR_CODE send_query_results(CHANLSYS *channel, Server_Stream *stream);
/* The stream keeps the filters on success; on a failure it keeps its
 * earlier ones. -127 when the filters give no search (0 with search order
 * 3), -138 for a filter whose coordinate reference differs from its
 * layer's, -321 for a layer without spatial index. A row-id filter
 * becomes a shape filter of its row's shape. */
VL_ERROR_CODE set_spatial_constraints(Server_Stream *stream, int16_t search_order, int16_t count,
                                      VL_FILTER *filters);
VL_ERROR_CODE init_fetch_row(CHANLSYS *channel, Server_Stream *stream, const char *table,
                             int32_t row_id, int16_t count, char **columns);
VL_ERROR_CODE send_fetch_row_data(CHANLSYS *channel, Server_Stream *stream);

/* Writes: each leaves the target columns on the stream. A registered
 * table needs the right (-25), is no view (-251) and not restricted to
 * its application (-289); a versioned one is written in the stream's state
 * when it has one. A raster column of an ordered update or of an update
 * in a state answers -83: its load would replace the bands of a raster
 * that other rows or states still show. An update's condition is one
 * condition (-66). */
VL_ERROR_CODE init_insert_table(Server_Stream *stream, const char *table, int16_t count,
                                char **columns);
VL_ERROR_CODE init_update_table(Server_Stream *stream, const char *table, int16_t count,
                                char **columns, const char *where);
VL_ERROR_CODE init_set_row(Server_Stream *stream, const char *table, int32_t row_id, int16_t count,
                           char **columns);
/* The last name is an empty slot of 32 characters. */
VL_ERROR_CODE init_update_row(Server_Stream *stream, const char *table, int16_t count,
                              char **columns);
VL_ERROR_CODE init_update_ordered(Server_Stream *stream, const char *table, const int32_t *ids,
                                  int32_t id_count, int16_t count, char **columns);
/* Looks the `count` UUIDs (SV_UUID_TEXT_SIZE + 1 bytes apart) up in the
 * registered table's UUID column: sets bit i of `not_found` ((count + 31) /
 * 32 words) for each one not found and describes the log file of the rows
 * found. The registration is copied into the stream. */
VL_ERROR_CODE query_rowid_by_uuid(Server_Stream *stream, const char *table, const char *column,
                                  const char *uuids, int32_t count, uint32_t *not_found,
                                  VL_LOGINFO *loginfo);

/* Copies the registration's id, flags and row-id column into the stream;
 * null clears them. */
void stream_copy_registration(Server_Stream *stream, const VL_REGINFO *registration);

/* The raster column id of the table's raster column `column` (0 when the
 * look-up fails). */
VL_ERROR_CODE stream_raster_column_id(struct Server_Connection *conn, Server_Stream *stream,
                                      const char *table, const VL_COLUMN_DEF *column,
                                      int32_t *rastercolumn_id);

/* Statistics over the stream's query, over the whole query, or with
 * spatial filters and their mask flag over a temporary log file removed
 * after the call. -133 for a construct of two layers, -20 for none. */
VL_ERROR_CODE stream_calculate_layer_envelope(Server_Stream *stream, VL_QUERYINFO *query_info,
                                              VL_ENVELOPE *envelope, double *lowest_z,
                                              double *highest_z);
VL_ERROR_CODE stream_calculate_layer_stats(Server_Stream *stream, VL_QUERYINFO *query_info,
                                           VL_LAYER_STATS *statistics);
/* -1003 when the distinct values were cut at `most_distinct`. */
VL_ERROR_CODE stream_calculate_table_stats(Server_Stream *stream, const char *column, int32_t mask,
                                           VL_QUERYINFO *query_info, int32_t most_distinct,
                                           int32_t *longest, VL_STATS *statistics);

#ifdef __cplusplus
}
#endif

#endif
