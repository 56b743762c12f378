/* Layer requests to the worker: creation, alteration, deletion and
 * truncation with the check every record passes first; the layer records
 * by id, by name and all of them through the connection's cached list;
 * the SQL names of the shape attributes; layer and area locks; grants;
 * shape and spatial-index statistics; extents; the change counters of
 * versioned tables. Each runs one request in the request frame
 * (vlm_request.h) and answers its status; -10 marks the link lost. Each
 * VL_x calls its implementation VL_x_API. */
#ifndef VLM_LAYER_API_H
#define VLM_LAYER_API_H

#include "gk_types.h"
#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_layerinfo.h"
#include "vlm_query_records.h"
#include "vlm_stream.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Lock modes. */
#define VL_WRITE_LOCK 1
#define VL_READ_LOCK  2

/* One versioned table's change counter. */
typedef struct VL_TDBTABLE_TIMESTAMP {
  char table_name[160];
  uint32_t last_modified_count;
} VL_TDBTABLE_TIMESTAMP;

/* What the worker's release and DBMS can store of a record: its names and
 * coordinate reference (-37, -38, -141), grid sizes and index parameters
 * (-33, -317, -318), 64-bit coordinates (-88 up to release 90000), its
 * shape types (-31). May read the worker's configuration. */
VL_ERROR_CODE VLS_verify_layer(VL_CONNECTION *connection, const VL_LAYERINFO *layer);

/* Sends a checked copy of the record, then the two counts as given. */
VL_ERROR_CODE VL_layer_create(VL_CONNECTION *handle, const VL_LAYERINFO *layer_ptr,
                              int32_t initialf, int32_t avg_points);
VL_ERROR_CODE VL_layer_create_API(VL_CONNECTION *handle, const VL_LAYERINFO *layer_ptr,
                                  int32_t initialf, int32_t avg_points);
/* -65 for a NULL name, -66 for an empty one. */
VL_ERROR_CODE VL_layer_delete(VL_CONNECTION *handle, const char *table_name,
                              const char *column_name);
VL_ERROR_CODE VL_layer_delete_API(VL_CONNECTION *handle, const char *table_name,
                                  const char *column_name);
VL_ERROR_CODE VL_layer_truncate(VL_CONNECTION *handle, const char *table_name,
                                const char *column_name);
VL_ERROR_CODE VL_layer_truncate_API(VL_CONNECTION *handle, const char *table_name,
                                    const char *column_name);
VL_ERROR_CODE VL_layer_alter(VL_CONNECTION *handle, VL_LAYERINFO *layer);
VL_ERROR_CODE VL_layer_alter_API(VL_CONNECTION *handle, VL_LAYERINFO *layer);

/* Read into a live record (-2), whose coordinate reference takes the
 * layer's. -20 for an id of 0 or below or an empty table name. */
VL_ERROR_CODE VL_layer_get_info_by_id(VL_CONNECTION *handle, int32_t layer_id,
                                      VL_LAYERINFO *layer_ptr);
VL_ERROR_CODE VL_layer_get_info_by_id_API(VL_CONNECTION *handle, int32_t layer_id,
                                          VL_LAYERINFO *layer_ptr);
VL_ERROR_CODE VL_layer_get_info(VL_CONNECTION *handle, const char *table_name,
                                const char *column_name, VL_LAYERINFO *layer_ptr);
VL_ERROR_CODE VL_layer_get_info_API(VL_CONNECTION *handle, const char *table_name,
                                    const char *column_name, VL_LAYERINFO *layer_ptr);
/* Every layer, as a block freed with VL_layer_free_info_list and the same
 * count; served from the connection's copy while the worker's change
 * stamp stays. A count of 0 leaves a NULL list. */
VL_ERROR_CODE VL_layer_get_info_list(VL_CONNECTION *handle, VL_LAYERINFO ***ft_list,
                                     int32_t *count);
VL_ERROR_CODE VL_layer_get_info_list_API(VL_CONNECTION *handle, VL_LAYERINFO ***ft_list,
                                         int32_t *count);
/* A copy of `count` records in the list block layout: -66 for a count
 * below 1, -13, or the failure of a coordinate reference's copy; the cell
 * holds NULL after a failure. */
VL_ERROR_CODE VLS_layer_info_list_duplicate(int32_t count, VL_LAYERINFO *const *source,
                                            VL_LAYERINFO ***copy);

/* The SQL name of shape attribute `attr_code` (0 to 13) of the layer, into
 * a buffer of VL_ATTRIBUTE_NAME_SIZE characters. */
#define VL_ATTRIBUTE_NAME_SIZE 160
VL_ERROR_CODE VL_layer_shape_attribute_name(VL_CONNECTION *handle, const char *table_name,
                                            const char *column_name, int32_t attr_code,
                                            char *attr_name);
VL_ERROR_CODE VL_layer_shape_attribute_name_API(VL_CONNECTION *handle, const char *table_name,
                                                const char *column_name, int32_t attr_code,
                                                char *attr_name);

/* Lock modes other than 1 and 2: -34; an inside-out area: -58. A NULL
 * area of a lock change sends the inside-out envelope. */
VL_ERROR_CODE VL_layer_lock(VL_CONNECTION *handle, const char *table, const char *column,
                            int32_t lock_mode);
VL_ERROR_CODE VL_layer_lock_API(VL_CONNECTION *handle, const char *table, const char *column,
                                int32_t lock_mode);
VL_ERROR_CODE VL_layer_lock_area(VL_CONNECTION *handle, const char *table, const char *column,
                                 int32_t lock_mode, const VL_ENVELOPE *area);
VL_ERROR_CODE VL_layer_lock_area_API(VL_CONNECTION *handle, const char *table, const char *column,
                                     int32_t lock_mode, const VL_ENVELOPE *area);
VL_ERROR_CODE VL_layer_modify_lock(VL_CONNECTION *handle, const char *table, const char *column,
                                   int32_t lock_mode, const VL_ENVELOPE *area);
VL_ERROR_CODE VL_layer_modify_lock_API(VL_CONNECTION *handle, const char *table, const char *column,
                                       int32_t lock_mode, const VL_ENVELOPE *area);
VL_ERROR_CODE VL_layer_free_lock(VL_CONNECTION *handle, const char *table, const char *column);
VL_ERROR_CODE VL_layer_free_lock_API(VL_CONNECTION *handle, const char *table, const char *column);
/* A 3.0 worker answers nothing: 0 once the request is sent. */
VL_ERROR_CODE VL_connection_free_all_locks(VL_CONNECTION *handle);
VL_ERROR_CODE VL_connection_free_all_locks_API(VL_CONNECTION *handle);
/* The locks on the layer in one array freed with VL_layer_free_locks;
 * NULL for none. */
VL_ERROR_CODE VL_layer_get_locks(VL_CONNECTION *handle, const char *table, const char *column,
                                 int32_t *num_locks, VL_LAYER_LOCKS **locks);
VL_ERROR_CODE VL_layer_get_locks_API(VL_CONNECTION *handle, const char *table, const char *column,
                                     int32_t *num_locks, VL_LAYER_LOCKS **locks);
void VL_layer_free_locks(VL_LAYER_LOCKS *locks);
void VL_layer_free_locks_API(VL_LAYER_LOCKS *locks);

/* `privilege` is the mask 0x02 select, 0x04 update, 0x08 insert, 0x10
 * delete; `grant` passes the right to grant it on. -20 for an empty user. */
VL_ERROR_CODE VL_layer_grant_access(VL_CONNECTION *handle, const char *table, const char *column,
                                    int32_t privilege, int32_t grant, const char *user);
VL_ERROR_CODE VL_layer_grant_access_API(VL_CONNECTION *handle, const char *table,
                                        const char *column, int32_t privilege, int32_t grant,
                                        const char *user);
VL_ERROR_CODE VL_layer_revoke_access(VL_CONNECTION *handle, const char *table, const char *column,
                                     int32_t privilege, const char *user);
VL_ERROR_CODE VL_layer_revoke_access_API(VL_CONNECTION *handle, const char *table,
                                         const char *column, int32_t privilege, const char *user);
VL_ERROR_CODE VL_layer_get_statistics(VL_CONNECTION *handle, const char *table, const char *column,
                                      VL_LAYER_STATS *stats);
VL_ERROR_CODE VL_layer_get_statistics_API(VL_CONNECTION *handle, const char *table,
                                          const char *column, VL_LAYER_STATS *stats);
/* Over the rows the query selects: -259 for a bad query description, -52
 * while the stream is busy. */
VL_ERROR_CODE VL_stream_calculate_layer_statistics(VL_STREAM *stream,
                                                   const VL_QUERYINFO *query_info,
                                                   VL_LAYER_STATS *stats);
VL_ERROR_CODE VL_stream_calculate_layer_statistics_API(VL_STREAM *stream,
                                                       const VL_QUERYINFO *query_info,
                                                       VL_LAYER_STATS *stats);
VL_ERROR_CODE VL_layer_get_si_statistics(VL_CONNECTION *handle, const char *table,
                                         const char *column, VL_SI_STATS *stats);
VL_ERROR_CODE VL_layer_get_si_statistics_API(VL_CONNECTION *handle, const char *table,
                                             const char *column, VL_SI_STATS *stats);

/* Extents: the envelope into `e`, the z range into the cells given (either
 * may be NULL). A NULL construct selects every row. */
VL_ERROR_CODE VL_layer_calculate_extent(VL_CONNECTION *handle, const char *table,
                                        const char *column, int32_t use_index, VL_ENVELOPE *e,
                                        LFLOAT *minz, LFLOAT *maxz,
                                        const VL_SQL_CONSTRUCT *construct);
VL_ERROR_CODE VL_layer_calculate_extent_API(VL_CONNECTION *handle, const char *table,
                                            const char *column, int32_t use_index, VL_ENVELOPE *e,
                                            LFLOAT *minz, LFLOAT *maxz,
                                            const VL_SQL_CONSTRUCT *construct);
VL_ERROR_CODE VL_log_calculate_extent(VL_CONNECTION *handle, const char *logname, VL_ENVELOPE *e,
                                      LFLOAT *minz, LFLOAT *maxz,
                                      const VL_SQL_CONSTRUCT *construct);
VL_ERROR_CODE VL_log_calculate_extent_API(VL_CONNECTION *handle, const char *logname,
                                          VL_ENVELOPE *e, LFLOAT *minz, LFLOAT *maxz,
                                          const VL_SQL_CONSTRUCT *construct);
VL_ERROR_CODE VL_stream_calculate_layer_extent(VL_STREAM *stream, const VL_QUERYINFO *query_info,
                                               VL_ENVELOPE *e, LFLOAT *minz, LFLOAT *maxz);
VL_ERROR_CODE VL_stream_calculate_layer_extent_API(VL_STREAM *stream,
                                                   const VL_QUERYINFO *query_info, VL_ENVELOPE *e,
                                                   LFLOAT *minz, LFLOAT *maxz);

/* Change counters (workers above release 90000, else -88); the last
 * error of the connection stays unless the call fails. */
VL_ERROR_CODE VL_tdbtable_get_timestamp(VL_CONNECTION *connection,
                                        VL_TDBTABLE_TIMESTAMP *timestamp);
VL_ERROR_CODE VL_tdbtable_get_timestamp_API(VL_CONNECTION *connection,
                                            VL_TDBTABLE_TIMESTAMP *timestamp);
/* One array freed with VL_tdbtable_free_timestamp_list; a count of 0
 * leaves the cell as it was. */
VL_ERROR_CODE VL_tdbtable_get_timestamp_list(VL_CONNECTION *connection,
                                             VL_TDBTABLE_TIMESTAMP **timestamps,
                                             int32_t *num_timestamps);
VL_ERROR_CODE VL_tdbtable_get_timestamp_list_API(VL_CONNECTION *connection,
                                                 VL_TDBTABLE_TIMESTAMP **timestamps,
                                                 int32_t *num_timestamps);
void VL_tdbtable_free_timestamp_list(VL_TDBTABLE_TIMESTAMP *timestamps);
void VL_tdbtable_free_timestamp_list_API(VL_TDBTABLE_TIMESTAMP *timestamps);

#ifdef __cplusplus
}
#endif

#endif
