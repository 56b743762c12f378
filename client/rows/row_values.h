// What the row buffer and the row transfer share about a row's values.
#ifndef VLM_ROWS_ROW_VALUES_H
#define VLM_ROWS_ROW_VALUES_H

#include "vlm_row.h"

#include <cstdint>

namespace rowvalues
{

constexpr int32_t kBandListRelease = 89001; // band lists travel from this release on

inline bool is_large_object(int32_t type)
{
  return type == VL_BLOB_TYPE || type == VL_CLOB_TYPE || type == VL_NCLOB_TYPE;
}

// Makes the raster value's band array hold at least `count` records; a
// new array is zeroed. 0 or -999.
VL_ERROR_CODE reserve_bands(VL_ROW_RASTER *raster, int32_t count);

} // namespace rowvalues

#endif
