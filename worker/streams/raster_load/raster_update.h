/* The raster side of a row update through a stream: what a load that
 * replaced the bands of the row's raster (or made it a raster) leaves for
 * the update's end, and that end, kept on commit or undone on failure. */
#ifndef WORKER_STREAMS_RASTER_LOAD_RASTER_UPDATE_H
#define WORKER_STREAMS_RASTER_LOAD_RASTER_UPDATE_H

#include <stdint.h>

#include "streams/server_stream.h"
#include "vlm_error.h"
#include "vlm_raster_bitmap.h"
#include "vlm_raster_records.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SV_RASTER_UPDATE {
  /* How the updated row is found: by the update's condition, or (by_row_id)
   * by the row's last value in row_column. */
  int32_t by_row_id;
  char row_column[32];
  int32_t rastercolumn_id;
  int32_t raster_id;         /* the raster the update loads or clears, 0 none */
  int32_t new_raster;        /* the load made the raster */
  int32_t cleared;           /* the raster column is set null: the raster goes at commit */
  VL_RASBANDINFO *old_bands; /* the bands the load detached, or altered; owned */
  int32_t old_count;
  int32_t attributes_only; /* the bands were altered and their pyramids rebuilt */
  int32_t first_level;     /* the first level rebuilt */
  /* A mosaic into the stored raster (partial): the new image's level-0
   * tile range, the level-1 range of the pyramid tiles rebuilt below the
   * first level, and the first band's block mask before the load (its
   * first tile at mask_column, mask_row; all set when none was stored). */
  int32_t partial;
  int32_t refused; /* the mosaic was refused before anything was stored */
  int64_t new_range[4];
  int64_t level1_range[4];
  Raster_Bitmap *old_mask; /* owned */
  int32_t old_mask_stored; /* the band had a mask of its own */
  int32_t mask_column;
  int32_t mask_row;
  int32_t mask_updated;
} SV_RASTER_UPDATE;

/* The raster of the row the update selects, for a raster column set null:
 * deleted when the update commits. 0; the query's failure (-235 no row,
 * -83 more than one). */
VL_ERROR_CODE S_find_cleared_raster(Server_Stream *stream, SV_RASTER_UPDATE *update);
/* After the row was written: the detached bands' definitions and tiles
 * deleted, the pyramid levels an attribute update hid, or the cleared
 * raster. Failures are logged. */
void S_raster_update_commit(Server_Stream *stream, SV_RASTER_UPDATE *update);
/* After a failed update: a raster the load made deleted, or the bands it
 * made deleted and the detached ones attached again, or an attribute
 * update's levels deleted, the hidden ones shown and the old band
 * definitions written back. Failures are logged. */
void S_raster_update_rollback(Server_Stream *stream, SV_RASTER_UPDATE *update);
/* Frees what the record owns and clears it. */
void S_raster_update_free(SV_RASTER_UPDATE *update);
/* The raster id of the row the update selects: DB_stream_query_raster_id
 * with the record's way of finding the row. */
VL_ERROR_CODE S_raster_update_query_id(Server_Stream *stream, SV_RASTER_UPDATE *update);

#ifdef __cplusplus
}
#endif

#endif
