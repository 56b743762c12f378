/* Rasters of a raster column and what they own: raster rows, band rows
 * with the connection's band scan, the tiles of bands and their pyramid
 * levels (deleted, hidden under the negated band id, restored), and the
 * band objects of the auxiliary table (block mask, statistics, colour map,
 * transform list, metadata, compression property).
 *
 * Tables are named from the raster column id (owner-qualified when the
 * raster column's row can be read); every id reaches SQL as a bind.
 * Failures of the database give -51 with the Oracle error recorded on the
 * connection. Writers commit unless a user transaction is open, as each
 * says; loops over many tiles commit slice by slice outside one. */
#ifndef VLM_DBRASTERS_H
#define VLM_DBRASTERS_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_dbstream.h"
#include "vlm_error.h"
#include "vlm_raster_bitmap.h"
#include "vlm_raster_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Band flags read here beside those of vlm_raster_records.h. */
#define DB_RASBAND_IMAGE_ORIGIN 0x800
/* The highest pyramid level of a band's flags. */
#define DB_RASBAND_MAX_LEVEL(flags) ((int32_t)((uint32_t)(flags) >> 16))

/* Auxiliary object types. */
#define DB_BAND_OBJECT_MASK        1
#define DB_BAND_OBJECT_COMPRESSION 6
/* A stored mask bitmap larger than this reads as no mask. */
#define DB_BAND_MASK_MAX_BYTES 8388608

/* Rasters. The insert answers -234 for an id that exists and -69 when the
 * link to the database is lost; the read -235 for a missing raster (the
 * record's rastercolumn_id is set whatever the result). The delete removes
 * the tiles of every band, the band objects, the band rows and the raster
 * row, then commits; a failure rolls back. */
VL_ERROR_CODE DB_raster_def_insert(DB_INSTANCE *instance, const VL_RASTERINFO *raster);
VL_ERROR_CODE DB_raster_get_info_by_id(DB_INSTANCE *instance, DB_STREAM *stream,
                                       int32_t rastercolumn_id, int32_t raster_id,
                                       VL_RASTERINFO *raster);
/* The highest raster id; 0 for an empty raster table. */
VL_ERROR_CODE DB_raster_get_max_id(DB_INSTANCE *instance, int32_t rastercolumn_id,
                                   uint32_t *raster_id);

/* Band rows. Insert stamps both times with now (-232 for an id that
 * exists); update writes every column but the id and cdate, mdate now
 * (-258 for a band number the raster already has); both commit. Delete
 * removes the band's tiles, its objects and its row, then commits (a
 * failure rolls back). A read fills the record, clears its four object
 * pointers without freeing them and answers -233 for a missing band. */
VL_ERROR_CODE DB_rasterband_def_insert(DB_INSTANCE *instance, VL_RASBANDINFO *band);
VL_ERROR_CODE DB_rasterband_def_update(DB_INSTANCE *instance, VL_RASBANDINFO *band);
VL_ERROR_CODE DB_rasterband_def_delete(DB_INSTANCE *instance, VL_RASBANDINFO *band);
VL_ERROR_CODE DB_rasterband_get_info_by_id(DB_INSTANCE *instance, DB_STREAM *stream,
                                           int32_t rastercolumn_id, int32_t rasterband_id,
                                           VL_RASBANDINFO *band);
/* The connection's band scan in band id order: every band of the raster
 * column (raster_id below 1) or of one raster. One scan per connection; a
 * new first replaces it, reusing its statement when the raster column and
 * the kind of filter are the same. -4 after the last band; -12; -51 (the
 * scan released; also for a next without an open scan). */
VL_ERROR_CODE DB_rasterband_first(DB_INSTANCE *instance, int32_t rastercolumn_id,
                                  int32_t raster_id, VL_RASBANDINFO *band);
VL_ERROR_CODE DB_rasterband_next(DB_INSTANCE *instance, int32_t rastercolumn_id,
                                 VL_RASBANDINFO *band);
/* The highest band id; 0 for an empty band table. */
VL_ERROR_CODE DB_rasterband_get_max_id(DB_INSTANCE *instance, int32_t rastercolumn_id,
                                       uint32_t *rasterband_id);
/* Bands are not counted: always -1. */
VL_ERROR_CODE DB_rasterband_get_count(void);

/* Tile ranges: {first column, first row, last column, last row},
 * inclusive. */

/* Level-0 tiles of a range, by mode: mask 0, hidden 0 deletes the current
 * tiles; mask 0, hidden 1 does nothing; mask 1, hidden 1 deletes the hidden
 * copies; mask 1, hidden 0 undoes an update: a tile whose mask bit (at
 * column - mask_column, row - mask_row) is clear is deleted, one whose bit
 * is set only when a hidden copy exists, and every hidden copy of the
 * range is then restored. -65 for a null band or range (or a null mask in
 * the last mode). */
VL_ERROR_CODE DB_rasterband_delete_tiles(DB_INSTANCE *instance, const VL_RASBANDINFO *band,
                                         const int64_t *range, const Raster_Bitmap *mask,
                                         int32_t mask_column, int32_t mask_row, int32_t mask_mode,
                                         int32_t hidden);
/* Hides (save) or shows again (restore) the pyramid tiles of levels 1 up:
 * levels from `level` up as a whole, the levels below inside the caller's
 * range only (none without one); with level 0 or above the highest level,
 * every level inside the range halved level by level (the whole level
 * without one). */
VL_ERROR_CODE DB_rasterband_save_pyramid(DB_INSTANCE *instance, const VL_RASBANDINFO *band,
                                         const int64_t *range, int32_t level);
VL_ERROR_CODE DB_rasterband_restore_pyramid(DB_INSTANCE *instance, const VL_RASBANDINFO *band,
                                            const int64_t *range, int32_t level);
/* Deletes the pyramid tiles from `level` up (and, with a range, those of
 * the range on the levels below it), of the band id with `positive` set,
 * else of its hidden copies. */
VL_ERROR_CODE DB_rasterband_delete_pyramid(DB_INSTANCE *instance, const VL_RASBANDINFO *band,
                                           const int64_t *range, int32_t level, int32_t positive);

/* Band objects. Types 2 to 6 (else -66) are stored as one insert-or-update,
 * committed when `commit` is set; a read hands back a new malloc'd block
 * (the caller frees it) and its length, NULL and 0 when none is stored
 * (-65 for null outputs). */
VL_ERROR_CODE DB_rasterband_set_serialized_object(DB_INSTANCE *instance, int32_t rastercolumn_id,
                                                  int32_t rasterband_id, int32_t type,
                                                  const void *bytes, int32_t length,
                                                  int32_t commit);
VL_ERROR_CODE DB_rasterband_get_serialized_object(DB_INSTANCE *instance, int32_t rastercolumn_id,
                                                  int32_t rasterband_id, int32_t type,
                                                  void **bytes, int32_t *length);
/* The band's statistics record stored as type 2; read back into the band
 * (its former record freed): -311 when none is stored or it cannot be
 * decoded, the band then unchanged. */
VL_ERROR_CODE DB_rasterband_set_stats(DB_INSTANCE *instance, VL_RASBANDINFO *band,
                                      int32_t commit);
VL_ERROR_CODE DB_rasterband_get_stats(DB_INSTANCE *instance, VL_RASBANDINFO *band);
/* The block mask (one bit per level-0 tile) stored encoded and committed;
 * a null mask deletes it. The read gives the band's level-0 tile counts
 * and a new bitmap (the caller destroys it with its bits), NULL when none
 * is stored or it would need more than DB_BAND_MASK_MAX_BYTES; -304 when
 * it cannot be sized or decoded. */
VL_ERROR_CODE DB_rasterband_set_bitmap_mask(DB_INSTANCE *instance, const VL_RASBANDINFO *band,
                                            const Raster_Bitmap *mask);
VL_ERROR_CODE DB_rasterband_get_bitmap_mask(DB_INSTANCE *instance, const VL_RASBANDINFO *band,
                                            Raster_Bitmap **mask, int32_t *width,
                                            int32_t *height);

#ifdef __cplusplus
}
#endif

#endif
