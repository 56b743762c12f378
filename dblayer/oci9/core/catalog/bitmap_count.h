// The number of ids a bit set holds.
#pragma once

#include <stdint.h>

#include "vlm_bitmap.h"

// The number of bits set (0 for a null set).
int32_t db_bitmap_count_set(const VLS_Bitmap *bitmap);
