/* Layers as the client manages them: create, alter, remove, look up, lock,
 * grant, statistics and conversions. Built: the look-ups of one layer by id
 * and by table and column (the table's owner defaults to the user); every
 * other operation answers -83 and hands out nothing. */
#ifndef WORKER_SCHEMA_LAYERS_H
#define WORKER_SCHEMA_LAYERS_H

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_layerinfo.h"
#include "vlm_query_records.h"

#ifdef __cplusplus
extern "C" {
#endif

VL_ERROR_CODE layer_create(Server_Connection *conn, VL_LAYERINFO *layer, int32_t initial_features,
                           int32_t average_points);
VL_ERROR_CODE layer_remove(Server_Connection *conn, const char *table, const char *column,
                           int32_t truncate);
VL_ERROR_CODE layer_alter(Server_Connection *conn, VL_LAYERINFO *layer, int32_t check);
/* The layer record's coordinate reference is the caller's to free. */
VL_ERROR_CODE get_layer_info(Server_Connection *conn, int32_t layer_id, VL_LAYERINFO *layer);
VL_ERROR_CODE get_layer_info_by_table_name(Server_Connection *conn, const char *table,
                                           const char *column, VL_LAYERINFO *layer);
VL_ERROR_CODE get_all_layers_info(Server_Connection *conn, VL_LAYERINFO **list, int32_t *count);
/* Frees each layer's coordinate reference and the list. */
void layer_free_list(int32_t count, VL_LAYERINFO *list);
VL_ERROR_CODE lock_layer(Server_Connection *conn, const char *table, const char *column,
                         int32_t mode);
VL_ERROR_CODE lock_area(Server_Connection *conn, const char *table, const char *column,
                        int32_t mode, const VL_ENVELOPE *envelope);
VL_ERROR_CODE modify_area_lock(Server_Connection *conn, const char *table, const char *column,
                               int32_t mode, const VL_ENVELOPE *envelope);
VL_ERROR_CODE free_lock(Server_Connection *conn, const char *table, const char *column);
VL_ERROR_CODE free_all_locks(Server_Connection *conn);
VL_ERROR_CODE layer_calculate_envelope(Server_Connection *conn, const char *table,
                                       const char *column, int32_t use_index,
                                       VL_SQL_CONSTRUCT *construct, VL_ENVELOPE *envelope,
                                       double *lowest_z, double *highest_z);
VL_ERROR_CODE layer_grant_access(Server_Connection *conn, const char *table, const char *column,
                                 int32_t privilege, int32_t grant_option, const char *user);
VL_ERROR_CODE layer_revoke_access(Server_Connection *conn, const char *table, const char *column,
                                  int32_t privilege, const char *user);
VL_ERROR_CODE layer_statistics(Server_Connection *conn, const char *table, const char *column,
                               VL_LAYER_STATS *statistics);
VL_ERROR_CODE layer_si_statistics(Server_Connection *conn, const char *table, const char *column,
                                  VL_SI_STATS *statistics);
VL_ERROR_CODE get_layer_locks(Server_Connection *conn, const char *table, const char *column,
                              int32_t *count, VL_LAYER_LOCKS **list);
void layer_lock_free_list(int32_t count, VL_LAYER_LOCKS *list);
VL_ERROR_CODE convert_binary_layer(Server_Connection *conn, const char *table, const char *column,
                                   int32_t option);
VL_ERROR_CODE convert_binary_table(Server_Connection *conn, const char *table, int32_t option);

#ifdef __cplusplus
}
#endif

#endif
