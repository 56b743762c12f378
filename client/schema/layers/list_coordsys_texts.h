// The coordinate systems of a received layer list rebuilt from their texts,
// each distinct text parsed once: the records that repeat it take a copy of
// the system the first one parsed.
#pragma once

#include <cstdint>

#include "vlm_error.h"
#include "vlm_layerinfo.h"

// As VLS_rebuild_transmitted_coordsys on every record, in order; the first
// failure ends the work with its status.
VL_ERROR_CODE VLS_rebuild_list_coordsys(VL_LAYERINFO *const *records, int32_t count);
