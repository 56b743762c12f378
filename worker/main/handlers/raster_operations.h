/* The operations the raster requests call, as one table of entry points:
 * handlers call through it, tests replace entries to script an operation.
 * Each entry starts at the operation's own function. */
#ifndef WORKER_MAIN_HANDLERS_RASTER_OPERATIONS_H
#define WORKER_MAIN_HANDLERS_RASTER_OPERATIONS_H

#include <stdint.h>

#include "main/server_connection.h"
#include "schema/rasters.h"
#include "streams/raster_tiles.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SV_RASTER_OPERATIONS {
  VL_ERROR_CODE (*rastercolumn_alter)(Server_Connection *, VL_RASCOLINFO *);
  VL_ERROR_CODE (*rastercolumn_create)(Server_Connection *, VL_RASCOLINFO *);
  VL_ERROR_CODE (*rastercolumn_remove)(Server_Connection *, const char *, const char *, int32_t);
  VL_ERROR_CODE (*rastercolumn_get_by_id)(Server_Connection *, int32_t, VL_RASCOLINFO *);
  VL_ERROR_CODE (*rastercolumn_get_by_name)
  (Server_Connection *, const char *, const char *, VL_RASCOLINFO *);
  VL_ERROR_CODE (*rastercolumn_get_list)(Server_Connection *, VL_RASCOLINFO **, int32_t *);
  void (*rastercolumn_free_list)(int32_t, VL_RASCOLINFO *);
  VL_ERROR_CODE (*rastercolumn_grant_access)
  (Server_Connection *, const char *, const char *, int32_t, int32_t, const char *);
  VL_ERROR_CODE (*rastercolumn_revoke_access)
  (Server_Connection *, const char *, const char *, int32_t, const char *);
  VL_ERROR_CODE (*rasterband_alter)
  (Server_Connection *, VL_RASBANDINFO *, SV_BAND_BLOCK, SV_BAND_BLOCK, SV_BAND_BLOCK,
   SV_BAND_BLOCK, const SV_BAND_STATISTICS *);
  VL_ERROR_CODE (*rasterband_create)(Server_Connection *, VL_RASBANDINFO *, int32_t, SV_BAND_BLOCK);
  VL_ERROR_CODE (*rasterband_delete)(Server_Connection *, int32_t, int32_t);
  VL_ERROR_CODE (*rasterband_get_by_id)(Server_Connection *, int32_t, int32_t, VL_RASBANDINFO *);
  VL_ERROR_CODE (*rasterband_get_list)
  (Server_Connection *, int32_t, int32_t, VL_RASBANDINFO **, int32_t *);
  void (*rasterband_free_list)(int32_t, VL_RASBANDINFO *);
  VL_ERROR_CODE (*rasterband_get_object)
  (Server_Connection *, int32_t, int32_t, int32_t, void **, int32_t *);
  int32_t (*rasterband_object_serialized_length)(int32_t, const void *);
  VL_ERROR_CODE (*rasterband_object_serialize)(int32_t, const void *, void *);
  void (*rasterband_object_free)(int32_t, void *);
  VL_ERROR_CODE (*raster_create)(Server_Connection *, VL_RASTERINFO *, void *);
  VL_ERROR_CODE (*raster_delete)(Server_Connection *, int32_t, int32_t);
  VL_ERROR_CODE (*raster_get_by_id)(Server_Connection *, int32_t, int32_t, VL_RASTERINFO *);
  VL_ERROR_CODE (*raster_add_band)(Server_Connection *, int32_t, int32_t, int32_t, int32_t);
  VL_ERROR_CODE (*raster_drop_band)(Server_Connection *, int32_t, int32_t, int32_t);
  VL_ERROR_CODE (*set_raster_constraint)(Server_Stream *, VL_RASCONSTRAINT *);
  VL_ERROR_CODE (*query_raster_tile)
  (Server_Stream *, VL_RASCONSTRAINT *, int32_t, int32_t, int32_t);
  VL_ERROR_CODE (*next_raster_buffer)(CHANLSYS *, Server_Stream *);
} SV_RASTER_OPERATIONS;

extern SV_RASTER_OPERATIONS SV_raster_operations;
extern const SV_RASTER_OPERATIONS SV_raster_operations_default;

#ifdef __cplusplus
}
#endif

#endif
