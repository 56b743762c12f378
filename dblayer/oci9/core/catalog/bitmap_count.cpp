#include "core/catalog/bitmap_count.h"

int32_t db_bitmap_count_set(const VLS_Bitmap *bitmap)
{
  int32_t count = 0;
  for (int32_t bit = bitmap ? VLS_Bitmap_Scan(bitmap, 0, 1) : -1; bit >= 0;
       bit = VLS_Bitmap_Scan(bitmap, bit + 1, 1)) {
    ++count;
  }
  return count;
}
