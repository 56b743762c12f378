// Feeds a worker's answers to the client's raster requests: a new stream
// (44), an insert's raster load after its row (60: status, band records,
// an answer per tile buffer, the final status), then a tile query on a
// fetched row (149) and its tile buffers (147). Byte 0: bit 0 XDR, bit 1
// raw. Raw, the rest is what the worker sends, bytes as they come;
// otherwise the rest gives the answers' fields (image size, the load's
// status, band count, each band's flags, origin, extent and tile size,
// buffer answers, final status, the query's status, the tiles of the
// buffers), written with the channel's writers. The fetched row's raster
// then fills a read-mode raster attribute whose getters derive its values
// and level geometry from the bands; its compression property asks the
// worker (149's answer is followed by one for request 249).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_connection_api.h"
#include "vlm_export_rasters.h"
#include "vlm_fetch_ops.h"
#include "vlm_query_api.h"
#include "vlm_raster_attr.h"
#include "vlm_raster_tile_api.h"
#include "vlm_row.h"
#include "vlm_stream_api.h"
#include "vlm_stream_ops.h"
#include "vlm_tile_buffer.h"
#include "worker_link.h"

namespace
{

constexpr int32_t kType8 = 0x40;
constexpr int32_t kTile = 16;

struct Image {
  int32_t width = 1;
  int32_t height = 1;
  std::vector<unsigned char> pixels;
  bool given = false;
};

int32_t give_image(void *data, void **pixels, int32_t *length, void **, int32_t *)
{
  auto &image = *static_cast<Image *>(data);
  *length = image.given ? 0 : static_cast<int32_t>(image.pixels.size());
  *pixels = image.pixels.data();
  image.given = true;
  return 0;
}

VL_RASBANDINFO band_of(fuzzlink::Fields &fields, const Image &image)
{
  VL_RASBANDINFO band{};
  VLS_initialize_rasbandinfo(&band);
  band.band_id = 1 + fields.byte();
  band.sequence_nbr = 1 + fields.byte() % 4;
  band.band_types = (kType8 << 16) | ((fields.byte() % 4) << 10);
  band.band_flags = (fields.byte() & 1) != 0 ? 0x800 : 0;
  band.band_width = image.width;
  band.band_height = image.height;
  band.tile_width = (fields.byte() & 1) != 0 ? kTile : 1 + fields.byte() % 64;
  band.tile_height = band.tile_width;
  band.raster_id = fields.integer();
  if ((fields.byte() & 1) != 0) {
    band.block_origin_x = static_cast<int16_t>(fields.integer());
    band.block_origin_y = static_cast<int16_t>(fields.integer());
    band.extent.minx = static_cast<int16_t>(fields.integer());
    band.extent.miny = static_cast<int16_t>(fields.integer());
    band.extent.maxx = band.extent.minx + image.width - 1;
    band.extent.maxy = band.extent.miny + image.height - 1;
  }
  return band;
}

void write_tile_buffer(CHANLSYS *worker, fuzzlink::Fields &fields)
{
  RB_Buffer *buffer = nullptr;
  if (RB_init(&buffer, 65536) != 0)
    return;
  std::vector<unsigned char> pixels(64 * 64, 7);
  for (int n = fields.byte() % 4; n > 0; --n) {
    VL_RASTILEINFO tile{};
    std::memcpy(tile.tag, "TiE", 4);
    const int32_t side = 1 + fields.byte() % 64;
    tile.rasterband_id = 1 + fields.byte();
    tile.band_types = (kType8 << 16) | ((fields.byte() % 2) << 10);
    tile.row = fields.byte() % 4;
    tile.column = fields.byte() % 4;
    tile.pixel_data = pixels.data();
    tile.data_length = side * side;
    tile.num_pixels = side * side;
    RB_put_tile(buffer, &tile, side, side, 0, 0, 1);
  }
  if ((fields.byte() & 1) != 0)
    RB_set_last(buffer);
  RB_set_error(buffer, fields.byte() < 16 ? -static_cast<int32_t>(fields.byte()) : 0);
  RB_send_buffer(buffer, worker);
  RB_free(&buffer);
}

void write_answers(CHANLSYS *worker, fuzzlink::Fields &fields, const Image &image,
                   std::vector<VL_RASBANDINFO> &bands)
{
  const int32_t sizes[] = {5, 4096, 8192, 10, 1024 + fields.byte() * 64};
  for (int32_t size : sizes) // new stream
    CH_write_long(worker, size);
  CH_flush(worker);
  CH_write_long(worker, fields.byte() < 16 ? -static_cast<int32_t>(fields.byte()) : 0);
  const int32_t count = fields.byte() % 4;
  CH_write_long(worker, count);
  for (int32_t i = 0; i < count; ++i)
    bands.push_back(band_of(fields, image));
  if (count > 0)
    CH_write_rasterband_list(worker, bands.data(), count);
  for (int i = 0; i < 4; ++i) // buffer answers and the final status
    CH_write_long(worker, fields.byte() < 8 ? -static_cast<int32_t>(fields.byte()) : 0);
  CH_write_long(worker, fields.byte() < 8 ? -static_cast<int32_t>(fields.byte()) : 0); // query
  CH_flush(worker);
  for (int i = 0; i < 3; ++i)
    write_tile_buffer(worker, fields);
  CH_write_long(worker, fields.byte() < 8 ? -static_cast<int32_t>(fields.byte()) : 0);
  CH_write_long(worker, (fields.byte() & 1) != 0 ? 8 : fields.integer());
  CH_write_long(worker, fields.integer());
  CH_write_long(worker, fields.integer());
  CH_flush(worker);
}

// The getters of a raster attribute read from the current row.
void read_attribute(VL_STREAM *stream)
{
  VL_RASTERATTR *attribute = nullptr;
  if (VL_rasterattr_create(&attribute, 0) != 0)
    return;
  if (VLS_stream_fill_rasterattr(stream, 0, attribute) == 0) {
    attribute->refreshed = 1; // no raster record request
    int32_t width, height, x, y, bands, across, down, value;
    VL_ENVELOPE extent;
    double ox, oy;
    VL_rasterattr_get_pixel_type(attribute, &value);
    VL_rasterattr_get_pyramid_info(attribute, &value, &x, &y);
    VL_rasterattr_get_extent(attribute, &extent);
    VL_rasterattr_get_tile_origin(attribute, &ox, &oy);
    for (int32_t level = 0; level < 3; ++level) {
      VL_rasterattr_get_image_size_by_level(attribute, &width, &height, &x, &y, &bands, level);
      VL_rasterattr_get_extent_by_level(attribute, &extent, &ox, &oy, level);
      VLS_rasterattr_get_image_size_in_tile_by_level(attribute, &across, &down, level);
    }
    VL_rasterattr_get_compression_property(attribute, "quality", &value);
  }
  VL_rasterattr_free(attribute);
}

// The stream as a query whose current row holds a raster of `bands`.
bool fetched_row(VL_STREAM *stream, const std::vector<VL_RASBANDINFO> &bands)
{
  auto *raster = static_cast<VL_ROW_RASTER *>(stream->row.storage[0]);
  if (raster->band_capacity >= 1)
    std::free(raster->bands);
  raster->bands = nullptr;
  raster->band_capacity = 0;
  raster->num_bands = 0;
  if (!bands.empty()) {
    raster->bands =
        static_cast<VL_RASBANDINFO *>(std::calloc(bands.size(), sizeof(VL_RASBANDINFO)));
    if (raster->bands == nullptr)
      return false;
    std::memcpy(raster->bands, bands.data(), bands.size() * sizeof(VL_RASBANDINFO));
    raster->band_capacity = static_cast<int32_t>(bands.size());
    raster->num_bands = raster->band_capacity;
  }
  stream->row.values[0] = raster;
  stream->row.indicators[0] = VL_IND_VALUE;
  stream->operation = VL_STREAM_OP_QUERY;
  stream->state = VL_STREAM_STATE_FETCHING;
  return VLS_stream_get_buffers(stream, VLS_BUFFERS_READ) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1 || size > 4096)
    return 0;
  const CH_KIND kind = (data[0] & 1) != 0 ? CH_KIND_XDR : CH_KIND_SOCKET;
  // The image's size comes first, then the worker's answers.
  const size_t head = std::min<size_t>(size - 1, 2);
  fuzzlink::Fields size_fields(data + 1, head);
  Image image;
  image.width = 1 + size_fields.byte() % 40;
  image.height = 1 + size_fields.byte() % 40;
  image.pixels.assign(static_cast<size_t>(image.width) * image.height, 3);
  std::vector<VL_RASBANDINFO> bands;
  const fuzzlink::AnsweredClient client({kind, 0, 91003, 0}, data + 1 + head, size - 1 - head,
                                        (data[0] & 2) != 0,
                                        [&](CHANLSYS *worker, fuzzlink::Fields &fields) {
                                          write_answers(worker, fields, image, bands);
                                        });
  VL_CONNECTION *connection = client.connection();
  VL_STREAM *stream = nullptr;
  if (connection != nullptr && VL_stream_create(connection, &stream) == 0) {
    VL_COLUMN_DEF column{};
    std::strcpy(column.column_name, "IMAGE");
    column.vlm_type = VL_RASTER_TYPE;
    stream->row.num_columns = 1;
    stream->row.columns = &column;
    Column_Bind bind{};
    VL_RASTERATTR attribute{};
    std::memcpy(attribute.tag, "AtR", 4);
    attribute.input_mode = 1;
    attribute.tile_width = kTile;
    attribute.tile_height = kTile;
    attribute.band_width = image.width;
    attribute.band_height = image.height;
    attribute.num_bands = 1;
    attribute.pixel_type = kType8;
    attribute.extent = {9223372036854775808.0, 9223372036854775808.0, 0, 0};
    attribute.callback = give_image;
    attribute.callback_data = &image;
    int16_t indicator = VL_IND_VALUE;
    bind = {VL_COLUMN_BIND_BOUND, &attribute, &indicator};
    stream->bind_info = &bind;
    if (VLS_allocate_row_pointers(&stream->row, 0) == 0) {
      stream->operation = VL_STREAM_OP_INSERT;
      stream->state = VL_STREAM_STATE_SET_UP;
      VL_stream_execute(stream);
      if (fetched_row(stream, bands) && VL_stream_query_raster_tile(stream, nullptr) == 0) {
        VL_RASTILEINFO tile{};
        for (int i = 0; i < 64 && VL_stream_get_raster_tile(stream, &tile) == 0; ++i)
          ;
      }
      read_attribute(stream);
      VLS_free_row_pointers(&stream->row);
    }
    stream->row.columns = nullptr;
    stream->row.num_columns = 0;
    stream->bind_info = nullptr;
  }
  return 0;
}
