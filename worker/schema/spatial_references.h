/* Spatial references by id (spatial_references.cpp), and table metadata
 * rows (metadata_records.cpp). */
#ifndef WORKER_SCHEMA_SPATIAL_REFERENCES_H
#define WORKER_SCHEMA_SPATIAL_REFERENCES_H

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_spatialref.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

VL_ERROR_CODE spatial_ref_alter(Server_Connection *conn, VL_SPATIALREF *reference);
/* -254 when the entry exists; the record is then filled with it. */
VL_ERROR_CODE spatial_ref_create(Server_Connection *conn, VL_SPATIALREF *reference);
VL_ERROR_CODE spatial_ref_delete(Server_Connection *conn, int32_t id);
/* The record's coordinate reference is filled in place. */
VL_ERROR_CODE spatial_ref_get_info(Server_Connection *conn, int32_t id, VL_SPATIALREF *reference);
VL_ERROR_CODE spatial_ref_get_info_list(Server_Connection *conn, VL_SPATIALREF **list,
                                        int32_t *count);
/* Frees each entry's coordinate reference and the list. */
void spatial_ref_free_list(int32_t count, VL_SPATIALREF *list);

VL_ERROR_CODE table_metadata_add(Server_Connection *conn, const char *table, int32_t count,
                                 VL_METADATAINFO *records);
VL_ERROR_CODE table_metadata_alter(Server_Connection *conn, const char *table, int32_t count,
                                   VL_METADATAINFO *records);
VL_ERROR_CODE table_metadata_remove(Server_Connection *conn, const char *table, int32_t count,
                                    const int32_t *ids);
VL_ERROR_CODE table_metadata_remove_where(Server_Connection *conn, const char *table,
                                          const char *where);
VL_ERROR_CODE table_metadata_get_list(Server_Connection *conn, const char *table,
                                      VL_METADATAINFO **list, int32_t *count);
VL_ERROR_CODE metadata_get_by_id(Server_Connection *conn, int32_t id, VL_METADATAINFO *record);
VL_ERROR_CODE metadata_get_list(Server_Connection *conn, const char *where, VL_METADATAINFO **list,
                                int32_t *count);
void metadata_free_list(int32_t count, VL_METADATAINFO *list);

#ifdef __cplusplus
}
#endif

#endif
