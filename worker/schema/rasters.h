/* Raster columns, bands and rasters as the client manages them, and the
 * serialised band objects (statistics, colour map, transform list,
 * metadata document) as stored. Changes run in the update transaction, or
 * in the client's user transaction when one is open; deletions of bands
 * and rasters refuse a user transaction (-68), since the DBMS layer
 * commits them itself. */
#ifndef WORKER_SCHEMA_RASTERS_H
#define WORKER_SCHEMA_RASTERS_H

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_raster_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Band object kinds. */
#define SV_BAND_OBJECT_STATISTICS 2
#define SV_BAND_OBJECT_COLORMAP   3
#define SV_BAND_OBJECT_TRANSFORMS 4
#define SV_BAND_OBJECT_METADATA   5

/* A band's statistics as the client sends them by value: their kind and
 * the values (count - 1 of them for kind 5). */
typedef struct SV_BAND_STATISTICS {
  int32_t kind;
  int32_t count;
  double *values; /* null without values */
} SV_BAND_STATISTICS;

/* A serialised band object: its bytes and length. */
typedef struct SV_BAND_BLOCK {
  const void *bytes;
  int32_t length;
} SV_BAND_BLOCK;

VL_ERROR_CODE rastercolumn_alter(Server_Connection *conn, VL_RASCOLINFO *column);
VL_ERROR_CODE rastercolumn_create(Server_Connection *conn, VL_RASCOLINFO *column);
/* remove 1 removes the raster column, 0 empties it and keeps its definition. */
VL_ERROR_CODE rastercolumn_remove(Server_Connection *conn, const char *table, const char *column,
                                  int32_t remove);
VL_ERROR_CODE rastercolumn_get_by_id(Server_Connection *conn, int32_t id, VL_RASCOLINFO *column);
VL_ERROR_CODE rastercolumn_get_by_name(Server_Connection *conn, const char *table,
                                       const char *column, VL_RASCOLINFO *out);
/* The raster columns of the registered tables the client may see, as one
 * block with their coordinate references; none for count 0. */
VL_ERROR_CODE rastercolumn_get_list(Server_Connection *conn, VL_RASCOLINFO **list, int32_t *count);
/* Frees the list's block. */
void rastercolumn_free_list(int32_t count, VL_RASCOLINFO *list);
VL_ERROR_CODE rastercolumn_grant_access(Server_Connection *conn, const char *table,
                                        const char *column, int32_t privilege, int32_t grant_option,
                                        const char *user);
VL_ERROR_CODE rastercolumn_revoke_access(Server_Connection *conn, const char *table,
                                         const char *column, int32_t privilege, const char *user);
/* Changes the band and the objects given (a block of length 0 is not
 * changed); `statistics` holds the statistics sent by value, or null. */
VL_ERROR_CODE rasterband_alter(Server_Connection *conn, VL_RASBANDINFO *band,
                               SV_BAND_BLOCK colormap, SV_BAND_BLOCK statistics_block,
                               SV_BAND_BLOCK transforms, SV_BAND_BLOCK metadata,
                               const SV_BAND_STATISTICS *statistics);
/* Fills the band id. */
VL_ERROR_CODE rasterband_create(Server_Connection *conn, VL_RASBANDINFO *band, int32_t reserved,
                                SV_BAND_BLOCK colormap);
VL_ERROR_CODE rasterband_delete(Server_Connection *conn, int32_t column_id, int32_t band_id);
VL_ERROR_CODE rasterband_get_by_id(Server_Connection *conn, int32_t column_id, int32_t band_id,
                                   VL_RASBANDINFO *band);
VL_ERROR_CODE rasterband_get_list(Server_Connection *conn, int32_t column_id, int32_t raster_id,
                                  VL_RASBANDINFO **list, int32_t *count);
void rasterband_free_list(int32_t count, VL_RASBANDINFO *list);
/* The band's object of that kind and the length it was stored with. */
VL_ERROR_CODE rasterband_get_object(Server_Connection *conn, int32_t column_id, int32_t band_id,
                                    int32_t kind, void **object, int32_t *stored_length);
/* The object's serialised length, or a negative status. */
int32_t rasterband_object_serialized_length(int32_t kind, const void *object);
/* The object's serialised bytes into `bytes` (of its serialised length). */
VL_ERROR_CODE rasterband_object_serialize(int32_t kind, const void *object, void *bytes);
void rasterband_object_free(int32_t kind, void *object);
/* Fills the raster id. */
VL_ERROR_CODE raster_create(Server_Connection *conn, VL_RASTERINFO *raster, void *reserved);
VL_ERROR_CODE raster_delete(Server_Connection *conn, int32_t column_id, int32_t raster_id);
VL_ERROR_CODE raster_get_by_id(Server_Connection *conn, int32_t column_id, int32_t raster_id,
                               VL_RASTERINFO *raster);
VL_ERROR_CODE raster_add_band(Server_Connection *conn, int32_t column_id, int32_t raster_id,
                              int32_t band_id, int32_t reserved);
VL_ERROR_CODE raster_drop_band(Server_Connection *conn, int32_t column_id, int32_t raster_id,
                               int32_t band_id);

#ifdef __cplusplus
}
#endif

#endif
