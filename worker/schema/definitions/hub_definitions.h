/* The definition writers of layers, registrations and raster columns, and
 * the numbers of new ones. A writer folds the names of its own copy of the
 * record (the caller's record is never changed), writes the rows through
 * the server package in the caller's transaction and, on success, stamps
 * the definitions as changed so that every worker reads them again. A
 * failure leaves the instance's extended error in the connection's record;
 * the layer and registration writers return -69 (the connection lost) at
 * once. */
#ifndef WORKER_SCHEMA_DEFINITIONS_HUB_DEFINITIONS_H
#define WORKER_SCHEMA_DEFINITIONS_HUB_DEFINITIONS_H

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_layerinfo.h"
#include "vlm_raster_records.h"
#include "vlm_reginfo.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Database, owner, table and spatial column folded; -78 when the layers
 * table is missing. A success starts the layer's feature ids at its
 * minimum id (the owner's sequence made afresh). */
VL_ERROR_CODE Hub_Layer_Insert_Def(Server_Connection *conn, const VL_LAYERINFO *layer);
/* As the insert, with the keyword in the client's code page. */
VL_ERROR_CODE Hub_Layer_Update_Def(Server_Connection *conn, const VL_LAYERINFO *layer);
/* The layer's rows, its cached feature ids and the owner's sequence. */
VL_ERROR_CODE Hub_Layer_Delete_Def(Server_Connection *conn, int32_t layer_id);
/* The new table name folded (160 bytes). */
VL_ERROR_CODE Hub_Layer_Rename(Server_Connection *conn, int32_t layer_id, const char *table);
/* The largest feature id before a new layer's first: its minimum id - 1. */
int32_t layer_get_minimum_id(const VL_LAYERINFO *layer);

/* Database, owner, table, row-id column and multiversion view name folded.
 * A success is applied to the per-process cache (SM_shared_registration_set),
 * whose status is the result. */
VL_ERROR_CODE Hub_Registry_Insert_Def(Server_Connection *conn, const VL_REGINFO *registration);
/* As the insert, with the keyword in the client's code page. */
VL_ERROR_CODE Hub_Registry_Update_Def(Server_Connection *conn, const VL_REGINFO *registration);
VL_ERROR_CODE Hub_Registry_Delete_Def(Server_Connection *conn, int32_t registration_id);
/* The new table name folded (160 bytes), also in the cached registration. */
VL_ERROR_CODE Hub_Registry_Rename(Server_Connection *conn, int32_t registration_id,
                                  const char *table);

/* Database, owner, table and raster column folded. The package's status,
 * else the stamp's. */
VL_ERROR_CODE Hub_RasterColumn_Insert_Def(Server_Connection *conn, const VL_RASCOLINFO *column);
/* As the insert, with the storage keyword in the client's code page. */
VL_ERROR_CODE Hub_RasterColumn_Update_Def(Server_Connection *conn, const VL_RASCOLINFO *column);
VL_ERROR_CODE Hub_RasterColumn_Delete_Def(Server_Connection *conn, int32_t rastercolumn_id);
/* The new table name folded (160 bytes). */
VL_ERROR_CODE Hub_RasterColumn_Rename(Server_Connection *conn, int32_t rastercolumn_id,
                                      const char *table);

/* The next number from the server cache; 0 or less: none available. */
int32_t Hub_Layer_Obtain_Number(Server_Connection *conn);
int32_t Hub_Registry_Obtain_Number(Server_Connection *conn);
int32_t Hub_RasterColumn_Obtain_Number(Server_Connection *conn);
/* Numbers come from sequences and are not reused: the cache's answer. */
VL_ERROR_CODE Hub_Layer_Release_Number(Server_Connection *conn, int32_t layer_id);
VL_ERROR_CODE Hub_Registry_Release_Number(Server_Connection *conn, int32_t registration_id);
VL_ERROR_CODE Hub_RasterColumn_Release_Number(Server_Connection *conn, int32_t rastercolumn_id);

#ifdef __cplusplus
}
#endif

#endif
