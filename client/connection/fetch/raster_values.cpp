// Raster values of the current row into a read-mode raster attribute.
#include "connection/fetch/fetch_steps.h"
#include "connection/record_list_block.h"

#include "vlm_fetch_ops.h"
#include "vlm_raster_attr.h"

#include <cstdlib>
#include <cstring>

using namespace fetchsteps;

extern "C" VL_ERROR_CODE VLS_stream_fill_rasterattr(VL_STREAM *stream, int32_t index,
                                                    VL_RASTERATTR *attribute)
{
  VLS_rasterattr_clear(attribute);
  const auto *raster = static_cast<const VL_ROW_RASTER *>(stream->row.values[index]);
  const int32_t n = raster != nullptr ? raster->num_bands : 0;
  if (n > 0) {
    // The band list block that VL_rasterband_free_info_list gives back.
    auto **list = record_list::allocate<VL_RASBANDINFO>(n, [](VL_RASBANDINFO *) {});
    if (list == nullptr)
      return out_of_memory;
    auto *records = record_list::records(list, n);
    std::memcpy(records, raster->bands, static_cast<size_t>(n) * sizeof(VL_RASBANDINFO));
    for (int32_t i = 0; i < n; ++i) {
      list[i] = &records[i];
      VL_RASBANDINFO fresh{};
      VLS_initialize_rasbandinfo(&fresh);
      std::memcpy(records[i].tag, fresh.tag, sizeof fresh.tag);
      records[i].rastercolumn_id = stream->raster_column_id;
      records[i].connection = stream->connection;
    }
    attribute->band_list = list;
    attribute->num_bands = n;
    attribute->raster_id = records[0].raster_id;
  }
  attribute->rascol_id = stream->raster_column_id;
  attribute->connection = stream->connection;
  attribute->refreshed = 0;
  return 0;
}
