#include "query/raster_bands.h"

#include <algorithm>
#include <cstdlib>

#include "core/stream/stream.h"
#include "vlm_dbrasters.h"
#include "vlm_row.h"

namespace
{

constexpr int32_t kFirstCapacity = 4;

// Room for one more band record. 0 or -12.
int32_t grow(VL_ROW_RASTER *raster)
{
  if (raster->num_bands < raster->band_capacity)
    return 0;
  const int32_t capacity = std::max(kFirstCapacity, raster->band_capacity * 2);
  auto *bands = static_cast<VL_RASBANDINFO *>(
      std::realloc(raster->band_capacity >= 1 ? raster->bands : nullptr,
                   static_cast<size_t>(capacity) * sizeof(VL_RASBANDINFO)));
  if (!bands)
    return -12;
  raster->bands = bands;
  raster->band_capacity = capacity;
  return 0;
}

} // namespace

int32_t db_copy_raster_bands(DB_STREAM *stream, int32_t raster_id, VL_ROW_RASTER *raster)
{
  raster->num_bands = 0;
  if (raster_id < 1)
    return 0;
  VL_RASBANDINFO band{};
  int32_t status =
      DB_rasterband_first(stream->instance, stream->raster_column_id, raster_id, &band);
  for (; status == 0;
       status = DB_rasterband_next(stream->instance, stream->raster_column_id, &band)) {
    if (int32_t grown = grow(raster); grown != 0)
      return grown;
    raster->bands[raster->num_bands++] = band;
  }
  return status == -4 ? 0 : status;
}
