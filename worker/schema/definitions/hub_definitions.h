/* The definition writers of raster columns and the numbers of layers,
 * registrations and raster columns. A writer folds the names of its own
 * copy of the record (the caller's record is never changed), writes the
 * row through the server package in the caller's transaction and, on
 * success, stamps the raster column definitions as changed so that every
 * worker reads them again. */
#ifndef WORKER_SCHEMA_DEFINITIONS_HUB_DEFINITIONS_H
#define WORKER_SCHEMA_DEFINITIONS_HUB_DEFINITIONS_H

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_raster_records.h"

#ifdef __cplusplus
extern "C" {
#endif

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
