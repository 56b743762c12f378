/* The operations the spatial reference and metadata requests call, as one
 * table of entry points: handlers call through it, tests replace entries
 * to script an operation. Each entry starts at the operation's own
 * function. */
#ifndef WORKER_MAIN_HANDLERS_CATALOGUE_OPERATIONS_H
#define WORKER_MAIN_HANDLERS_CATALOGUE_OPERATIONS_H

#include <stdint.h>

#include "main/server_connection.h"
#include "schema/spatial_references.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SV_CATALOGUE_OPERATIONS {
  VL_ERROR_CODE (*spatial_ref_alter)(Server_Connection *, VL_SPATIALREF *);
  VL_ERROR_CODE (*spatial_ref_create)(Server_Connection *, VL_SPATIALREF *);
  VL_ERROR_CODE (*spatial_ref_delete)(Server_Connection *, int32_t);
  VL_ERROR_CODE (*spatial_ref_get_info)(Server_Connection *, int32_t, VL_SPATIALREF *);
  VL_ERROR_CODE (*spatial_ref_get_info_list)(Server_Connection *, VL_SPATIALREF **, int32_t *);
  void (*spatial_ref_free_list)(int32_t, VL_SPATIALREF *);
  VL_ERROR_CODE (*table_metadata_add)
  (Server_Connection *, const char *, int32_t, VL_METADATAINFO *);
  VL_ERROR_CODE (*table_metadata_alter)
  (Server_Connection *, const char *, int32_t, VL_METADATAINFO *);
  VL_ERROR_CODE (*table_metadata_remove)
  (Server_Connection *, const char *, int32_t, const int32_t *);
  VL_ERROR_CODE (*table_metadata_remove_where)(Server_Connection *, const char *, const char *);
  VL_ERROR_CODE (*table_metadata_get_list)
  (Server_Connection *, const char *, VL_METADATAINFO **, int32_t *);
  VL_ERROR_CODE (*metadata_get_by_id)(Server_Connection *, int32_t, VL_METADATAINFO *);
  VL_ERROR_CODE (*metadata_get_list)
  (Server_Connection *, const char *, VL_METADATAINFO **, int32_t *);
  void (*metadata_free_list)(int32_t, VL_METADATAINFO *);
} SV_CATALOGUE_OPERATIONS;

extern SV_CATALOGUE_OPERATIONS SV_catalogue_operations;
extern const SV_CATALOGUE_OPERATIONS SV_catalogue_operations_default;

#ifdef __cplusplus
}
#endif

#endif
