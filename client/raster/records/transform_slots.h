// Copies of a band's transform slots: 2 x count references, empty ones
// NULL, then the records, in one block that
// VL_rasbandinfo_free_transform_list releases.
#ifndef VLM_RASTER_TRANSFORM_SLOTS_H
#define VLM_RASTER_TRANSFORM_SLOTS_H

#include "vlm_error.h"
#include "vlm_raster_records.h"

#include <cstdint>

namespace transform_slots
{

// 0 with *copy set; -13 no memory, -376 a slot that is not a live record
// (nothing kept either way).
VL_ERROR_CODE copy(VL_TRANSFORMINFO *const *slots, int32_t count, VL_TRANSFORMINFO ***copy);

} // namespace transform_slots

#endif
