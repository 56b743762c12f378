/* Which stored pyramid levels of a band stay valid when its raster is
 * loaded again or extended, and which are hidden until the load commits
 * (shown again by a rollback). Level k's tile range is level k - 1's with
 * each bound shifted right by one. */
#ifndef WORKER_STREAMS_RASTER_LOAD_PYRAMID_SAVE_H
#define WORKER_STREAMS_RASTER_LOAD_PYRAMID_SAVE_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_errlog.h"
#include "vlm_error.h"
#include "vlm_raster_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Band flag bits read here: the maximum level in the high 16 bits, the
 * interpolation in the low three, and an image origin given. */
#define SV_BAND_IMAGE_ORIGIN 0x800

/* What a load leaves of the stored levels: hidden none, the tiles of a
 * level-1 range (halved level by level) below `level` and every tile from
 * `level` on, or every tile of every level from `level` on (level 0: all
 * levels). first_level is the first level the load rebuilds. */
typedef struct SV_PYRAMID_SAVE {
  int32_t first_level;
  int32_t hide;     /* 0 nothing, 1 with range, 2 without */
  int64_t range[4]; /* min column, min row, max column, max row */
  int32_t level;
} SV_PYRAMID_SAVE;

/* The plan for the stored band and the band as the load makes it; a
 * partial load gives the stored band's block range and the new tiles'
 * range. 0, or VLS_get_block_extent's status for a stored band whose
 * block range cannot be had. */
VL_ERROR_CODE S_pyramid_save_plan(const VL_RASBANDINFO *stored, const VL_RASBANDINFO *band,
                                  int32_t partial, const int64_t *stored_range,
                                  const int64_t *new_range, SV_PYRAMID_SAVE *plan);

/* Plans and hides the stored levels (DB_rasterband_save_pyramid) and
 * sets *first_level. -65 (logged) for a null out; the plan's or the
 * hide's failure. */
VL_ERROR_CODE S_rasterband_save_pyramid(DB_INSTANCE *instance, const VL_RASBANDINFO *stored,
                                        const VL_RASBANDINFO *band, int32_t partial,
                                        const int64_t *stored_range, const int64_t *new_range,
                                        int32_t *first_level, VLS_ERROR_LOG *log);

#ifdef __cplusplus
}
#endif

#endif
