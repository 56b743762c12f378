// Feeds a worker's answers to the client's raster column, band and raster
// requests: a band by id (140), then the fetch of each of its four
// attachments (249 by kind), a band list (141), a raster column list
// (134), a raster column by id (132) and a raster by id (144). Byte 0:
// bit 0 XDR, bit 1 raw. Raw, the rest is what the worker sends, bytes as
// they come; otherwise the rest gives the answers' fields: the band's
// flags, for each attachment a choice of a sound block or bytes of the
// input under a length word of the input, the lists' announced and sent
// counts, and the records' ids.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gk_coordref.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_client_routines.h"
#include "vlm_raster_attr.h"
#include "vlm_raster_band_api.h"
#include "vlm_raster_band_attachments.h"
#include "vlm_raster_blocks.h"
#include "vlm_raster_column_api.h"
#include "vlm_raster_info_api.h"
#include "vlm_raster_requests_api.h"
#include "vlm_raster_transforms.h"
#include "worker_link.h"

namespace
{

constexpr int32_t kAttachments =
    VL_RASBAND_STATISTICS | VL_RASBAND_COLORMAP | VL_RASBAND_TRANSFORMS | VL_RASBAND_METADATA;

// A sound block of each attachment kind.
std::string sound_block(int32_t kind)
{
  void *bytes = nullptr;
  int32_t length = 0;
  double histogram[3] = {1, 2, 3}, breaks[2] = {4, 5};
  VL_RASSTATS stats{0, 9, 4, 1, VLS_BIN_FUNCTION_EXPLICIT, 3, breaks, histogram};
  VL_RASCOLORMAP colormap{VLS_COLORMAP_RGB, VLS_COLORMAP_BYTE, 1, const_cast<char *>("rgb")};
  VL_TRANSFORMINFO transform{};
  VLS_initialize_transforminfo(&transform);
  VL_TRANSFORMINFO *slots[2] = {&transform, nullptr};
  VL_RASTRANSFORMLIST transforms{1, slots};
  switch (kind) {
  case VLS_BAND_OBJECT_STATISTICS:
    VLS_rasterband_stats_serialize(&stats, &bytes, &length);
    break;
  case VLS_BAND_OBJECT_COLORMAP:
    VLS_rasterband_colormap_serialize(&colormap, &bytes, &length);
    break;
  case VLS_BAND_OBJECT_TRANSFORMS:
    VLS_transform_list_serialize(&transforms, &bytes, &length);
    break;
  default:
    VLS_rasterband_metadata_serialize("tdb", 3, &bytes, &length);
  }
  std::string block(static_cast<const char *>(bytes), static_cast<size_t>(length));
  std::free(bytes);
  return block;
}

VL_RASBANDINFO band_of(fuzzlink::Fields &fields)
{
  VL_RASBANDINFO band{};
  VLS_initialize_rasbandinfo(&band);
  band.band_id = 1 + fields.byte();
  band.rastercolumn_id = 1 + fields.byte();
  band.band_flags = kAttachments & (fields.byte() << 8);
  return band;
}

VL_RASCOLINFO column_of(fuzzlink::Fields &fields)
{
  VL_RASCOLINFO column{};
  VLS_initialize_rascolinfo(&column);
  column.rastercolumn_id = 1 + fields.byte();
  const std::string table = fields.text(20);
  std::snprintf(column.table_name, sizeof column.table_name, "%s", table.c_str());
  return column;
}

template <typename T, typename Make, typename Write>
void write_list(CHANLSYS *worker, fuzzlink::Fields &fields, Make make, Write write)
{
  CH_write_long(worker, 0);
  CH_write_long(worker, fields.byte() % 8);
  std::vector<T> records(fields.byte() % 4);
  for (T &record : records)
    record = make(fields);
  write(worker, records.data(), static_cast<int32_t>(records.size()));
}

void write_answers(CHANLSYS *worker, fuzzlink::Fields &fields)
{
  const VL_RASBANDINFO band = band_of(fields);
  CH_write_long(worker, 0);
  CH_write_rasterband(worker, &band);
  for (int32_t kind = VLS_BAND_OBJECT_STATISTICS; kind <= VLS_BAND_OBJECT_METADATA; ++kind) {
    const bool sound = (fields.byte() & 1) != 0;
    const std::string block = sound ? sound_block(kind) : fields.bytes(fields.byte());
    const int32_t length = sound ? static_cast<int32_t>(block.size()) : fields.integer() % 512;
    CH_write_long(worker, 0);
    CH_write_long(worker, length);
    CH_write_block(worker, block.data(), static_cast<int32_t>(block.size()));
  }
  write_list<VL_RASBANDINFO>(worker, fields, band_of, CH_write_rasterband_list);
  write_list<VL_RASCOLINFO>(worker, fields, column_of, CH_write_rastercolumn_list);
  const VL_RASCOLINFO column = column_of(fields);
  CH_write_long(worker, 0);
  CH_write_rastercolumn(worker, &column);
  VL_RASTERINFO raster{};
  VLS_initialize_rasterinfo(&raster);
  raster.raster_id = fields.integer();
  CH_write_long(worker, 0);
  CH_write_raster(worker, &raster);
}

void use_attachments(VL_RASBANDINFO *band)
{
  double value = 0;
  VL_rasbandinfo_get_stats_min(band, &value);
  int32_t type = 0, data_type = 0, count = 0;
  void *data = nullptr;
  if (VL_rasbandinfo_get_colormap(band, &type, &data_type, &count, &data) == 0)
    VL_rasbandinfo_free_colormap(data);
  VL_TRANSFORMINFO **list = nullptr;
  if (VL_rasbandinfo_get_transform_list(band, &list, &count) == 0)
    VL_rasbandinfo_free_transform_list(list, count);
  if (VL_rasbandinfo_get_tdb_metadata(band, &data, &count) == 0)
    VL_rasbandinfo_free_tdb_metadata(data);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1 || size > 4096)
    return 0;
  const CH_KIND kind = (data[0] & 1) != 0 ? CH_KIND_XDR : CH_KIND_SOCKET;
  const fuzzlink::AnsweredClient client({kind, 0, 91003, 0}, data + 1, size - 1,
                                        (data[0] & 2) != 0, write_answers);
  VL_CONNECTION *connection = client.connection();
  if (connection == nullptr)
    return 0;
  VL_RASBANDINFO *band = nullptr;
  if (VL_rasbandinfo_create(&band) == 0) {
    if (VL_rasterband_get_info_by_id(connection, 1, 1, band) == 0)
      use_attachments(band);
    VL_rasbandinfo_free(band);
  }
  VL_RASBANDINFO **bands = nullptr;
  int32_t count = 0;
  if (VL_rasterband_get_info_list(connection, 1, &bands, &count) == 0)
    VL_rasterband_free_info_list(count, bands);
  VL_RASCOLINFO **columns = nullptr;
  if (VL_rastercolumn_get_info_list(connection, &columns, &count) == 0)
    VL_rastercolumn_free_info_list(count, columns);
  VL_RASCOLINFO *column = nullptr;
  if (VL_rascolinfo_create(&column) == 0) {
    VL_rastercolumn_get_info_by_id(connection, 1, column);
    VL_rascolinfo_free(column);
  }
  VL_RASTERINFO *raster = nullptr;
  if (VL_rasterinfo_create(&raster) == 0) {
    VL_raster_get_info_by_id(connection, 1, 1, raster);
    VL_rasterinfo_free(raster);
  }
  return 0;
}
