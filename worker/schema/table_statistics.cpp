// Column statistics: the calculation is not built yet and answers -83
// "Function or option not implemented yet"; the distinct-value lists it
// will hand out are freed here.
#include "schema/table_statistics.h"

#include <cstdlib>

#include "vlm_row.h"

extern "C" {

VL_ERROR_CODE table_calculate_stats(Server_Connection *, const char *, int32_t, VL_SQL_CONSTRUCT *,
                                    int32_t, int32_t *longest, VL_STATS *)
{
  *longest = 0;
  return -83;
}

void table_free_stats_distinct(VL_STATS *statistics)
{
  VL_DISTINCT_STATS *distinct = statistics ? statistics->distinct : nullptr;
  if (!distinct)
    return;
  const bool texts = distinct->type == VL_COLUMN_STRING || distinct->type == VL_COLUMN_NSTRING;
  if (texts && distinct->values) {
    // Every block, the last full group's included.
    for (int32_t first = 0; first < distinct->count; first += SV_DISTINCT_TEXT_BLOCK)
      std::free(distinct->type == VL_COLUMN_STRING
                    ? static_cast<void *>(distinct->values[first].value.text)
                    : static_cast<void *>(distinct->values[first].value.ntext));
  }
  std::free(distinct->values);
  std::free(distinct);
  statistics->distinct = nullptr;
}

} // extern "C"
