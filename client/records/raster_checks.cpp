// Checks of raster column, band and raster records and of a stream's
// raster columns.
#include "vlm_record_checks.h"

#include <cstdlib>
#include <cstring>

namespace
{

bool empty(const char *text)
{
  return text[0] == '\0';
}

bool live(const VL_COORDREF *coordref)
{
  return std::memcmp(coordref->tag, "CrS", 4) == 0;
}

// An attachment is held exactly when its flag says so.
bool agrees(const void *block, int32_t flags, int32_t flag)
{
  return (block != nullptr) == ((flags & flag) != 0);
}

} // namespace

extern "C" VL_ERROR_CODE VLS_verify_rastercolumn(const VL_RASCOLINFO *column)
{
  if (column == nullptr)
    return -65;
  if (empty(column->table_name))
    return -37;
  if (empty(column->raster_column))
    return -38;
  if (column->coordref != nullptr && !live(column->coordref))
    return -141;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_verify_rasterband(const VL_RASBANDINFO *band)
{
  if (band == nullptr)
    return -65;
  if (band->rastercolumn_id <= 0)
    return -227;
  if ((band->update_mask & VL_RASBAND_CHANGED_STATISTICS) != 0 &&
      !agrees(band->statistics, band->band_flags, VL_RASBAND_STATISTICS))
    return -243;
  if ((band->update_mask & VL_RASBAND_CHANGED_COLORMAP) != 0 &&
      !agrees(band->colormap, band->band_flags, VL_RASBAND_COLORMAP))
    return -243;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_verify_raster(const VL_RASTERINFO *raster)
{
  if (raster == nullptr)
    return -65;
  if (raster->raster_id <= 0)
    return -229;
  if (raster->rastercolumn_id <= 0)
    return -227;
  return 0;
}

extern "C" int32_t VLS_raster_present(int16_t count, const VL_COLUMN_DEF *columns,
                                      const uint16_t *states)
{
  constexpr int32_t kRasterType = 9;
  for (int16_t i = 0; i < count; ++i)
    if (columns[i].vlm_type == kRasterType && states[i] == VL_COLUMN_STATE_RASTER)
      return 1;
  return 0;
}

extern "C" void VLS_rasconstraint_free(VL_RASCONSTRAINT *constraint)
{
  if (constraint == nullptr)
    return;
  std::free(constraint->band_list);
  std::free(constraint);
}
