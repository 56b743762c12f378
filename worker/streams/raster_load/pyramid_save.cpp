// The stored pyramid levels a load keeps, and the hiding of the others.
#include "streams/raster_load/pyramid_save.h"

#include <algorithm>

#include "vlm_dbrasters.h"
#include "vlm_record_checks.h"

namespace
{

constexpr VL_ERROR_CODE kNullArgument = -65;

int32_t max_level(const VL_RASBANDINFO &band)
{
  return static_cast<int32_t>(static_cast<uint32_t>(band.band_flags) >> 16);
}

int32_t interpolation(const VL_RASBANDINFO &band)
{
  return band.band_flags & 0x7;
}

bool has_origin(const VL_RASBANDINFO &band)
{
  return (band.band_flags & SV_BAND_IMAGE_ORIGIN) != 0;
}

// The levels a whole replacement keeps: the stored ones up to the new
// maximum, those above it hidden.
void whole(const VL_RASBANDINFO &stored, const VL_RASBANDINFO &band, SV_PYRAMID_SAVE &plan)
{
  if (max_level(stored) <= max_level(band)) {
    plan.first_level = max_level(stored) + 1;
    return;
  }
  plan.first_level = max_level(band) + 1;
  plan.hide = 2;
  plan.level = max_level(band) + 1;
}

// The new tiles' level-1 range, each bound shifted right by one after the
// base is taken off. A range beyond 64 bits hides every stored level.
void partial_range(const int64_t *range, int64_t base_column, int64_t base_row,
                   SV_PYRAMID_SAVE &plan)
{
  const int64_t bases[4] = {base_column, base_row, base_column, base_row};
  for (int k = 0; k < 4; ++k) {
    int64_t offset = 0;
    if (__builtin_sub_overflow(range[k], bases[k], &offset)) {
      plan = SV_PYRAMID_SAVE{1, 2, {0, 0, 0, 0}, 0};
      return;
    }
    plan.range[k] = offset >> 1;
  }
  plan.hide = 1;
}

} // namespace

extern "C" {

VL_ERROR_CODE S_pyramid_save_plan(const VL_RASBANDINFO *stored, const VL_RASBANDINFO *band,
                                  int32_t partial, const int64_t *stored_range,
                                  const int64_t *new_range, SV_PYRAMID_SAVE *plan)
{
  if (!stored || !band || !plan || (partial && (!stored_range || !new_range)))
    return kNullArgument;
  *plan = SV_PYRAMID_SAVE{1, 0, {0, 0, 0, 0}, 0};
  const bool same = interpolation(*stored) == interpolation(*band);
  const int32_t kept = std::min(max_level(*stored), max_level(*band)) + 1;
  if (same && !partial) {
    whole(*stored, *band, *plan);
    return 0;
  }
  if (!has_origin(*stored)) {
    const bool inside = VLS_lfloat_compare(band->extent.minx, stored->extent.minx) >= 0 &&
                        VLS_lfloat_compare(band->extent.maxy, stored->extent.maxy) <= 0;
    if (same && inside) {
      partial_range(new_range, std::min(stored_range[0], new_range[0]),
                    std::min(stored_range[1], new_range[1]), *plan);
      if (plan->hide == 1)
        plan->first_level = plan->level = kept;
      return 0;
    }
    plan->hide = 2;
    return 0;
  }
  if (same && has_origin(*band)) {
    partial_range(new_range, 0, 0, *plan);
    if (plan->hide == 1)
      plan->first_level = plan->level = kept;
    return 0;
  }
  // The stored band's whole block range, at every level; a band of one
  // pixel across or down has no cell size: every tile of it.
  const VL_ENVELOPE &e = stored->extent;
  if (stored->band_width < 2 || stored->band_height < 2) {
    plan->hide = 2;
    return 0;
  }
  const double cell_x = (e.maxx - e.minx) / (stored->band_width - 1);
  const double cell_y = (e.maxy - e.miny) / (stored->band_height - 1);
  int64_t blocks[4] = {0, 0, 0, 0};
  const VL_ERROR_CODE status = VLS_get_block_extent(
      &e, stored->block_origin_x, stored->block_origin_y, cell_x, cell_y, stored->tile_width,
      stored->tile_height, &blocks[0], &blocks[1], &blocks[2], &blocks[3]);
  if (status != 0)
    return status;
  partial_range(blocks, 0, 0, *plan);
  plan->first_level = 1;
  return 0;
}

VL_ERROR_CODE S_rasterband_save_pyramid(DB_INSTANCE *instance, const VL_RASBANDINFO *stored,
                                        const VL_RASBANDINFO *band, int32_t partial,
                                        const int64_t *stored_range, const int64_t *new_range,
                                        int32_t *first_level, VLS_ERROR_LOG *log)
{
  if (!first_level) {
    if (log)
      VLS_print_vlmerr(log, 0, "S_rasterband_save_pyramid (%d)\n", kNullArgument);
    return kNullArgument;
  }
  *first_level = 1;
  SV_PYRAMID_SAVE plan{};
  VL_ERROR_CODE status = S_pyramid_save_plan(stored, band, partial, stored_range, new_range, &plan);
  if (status != 0)
    return status;
  if (plan.hide != 0)
    status = DB_rasterband_save_pyramid(instance, stored, plan.hide == 1 ? plan.range : nullptr,
                                        plan.level);
  if (status == 0)
    *first_level = plan.first_level;
  return status;
}

} // extern "C"
