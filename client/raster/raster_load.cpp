// The raster of a written row loaded after the row: the attribute sent,
// the worker's band records read, the tile geometry of the image placed in
// the band's grid, and the tiles sent in tile buffers, at most one buffer
// awaiting its answer.
#include "raster/tile_row_deflate.h"
#include "tiles/tile_deflate_ahead.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_files.h"
#include "vlm_raster_load.h"
#include "vlm_record_checks.h"
#include "vlm_row.h"
#include "vlm_stream_ops.h"

#include <cstdlib>
#include <limits>

namespace
{

constexpr VL_ERROR_CODE invalid_parameter = -66;
constexpr VL_ERROR_CODE network_error = -10;
constexpr VL_ERROR_CODE no_memory = -13;
constexpr VL_ERROR_CODE unsupported = -88;
constexpr VL_ERROR_CODE no_band = -233;
constexpr VL_ERROR_CODE buffer_too_small = -294;
constexpr VL_ERROR_CODE invalid_raster_data = -295;
constexpr VL_ERROR_CODE mosaic_not_allowed = -303;
constexpr int32_t max_bands = 65535;
constexpr int32_t absolute_blocks = 0x800;

bool extent_set(const VL_ENVELOPE &extent)
{
  return !(extent.minx > extent.maxx || extent.miny > extent.maxy);
}

bool is_update(int32_t operation)
{
  return operation == VL_STREAM_OP_SET_ROW || operation == VL_STREAM_OP_UPDATE_BY_ID ||
         operation == VL_STREAM_OP_UPDATE_WHERE;
}

VL_RASTERATTR *row_attribute(const Row_Pointers &row)
{
  for (int16_t i = 0; i < row.num_columns; ++i)
    if (row.columns[i].vlm_type == VL_RASTER_TYPE && row.indicators[i] != VL_IND_NULL)
      return static_cast<VL_RASTERATTR *>(row.values[i]);
  return nullptr;
}

double cell_width(const VL_ENVELOPE &extent, int32_t width)
{
  return (extent.maxx - extent.minx) / (width - 1);
}

double cell_height(const VL_ENVELOPE &extent, int32_t height)
{
  return (extent.maxy - extent.miny) / (height - 1);
}

int64_t positive_mod(int64_t value, int64_t modulus)
{
  const int64_t m = value % modulus;
  return m < 0 ? m + modulus : m;
}

// Offsets inside the first tile and its block, for a point (dx, dy) from
// the band's block origin.
VL_ERROR_CODE place_first_tile(Raster_Load_State &s, double dx, double dy, double cw, double ch)
{
  int64_t px = 0, py = 0, bx = 0, by = 0;
  const VL_ERROR_CODE status =
      VLS_get_block_offset_xy(dx, dy, s.tile_width, s.tile_height, cw, ch, &px, &py, &bx, &by);
  if (status != 0)
    return status;
  if (bx < std::numeric_limits<int32_t>::min() || bx > std::numeric_limits<int32_t>::max() ||
      by < std::numeric_limits<int32_t>::min() || by > std::numeric_limits<int32_t>::max())
    return invalid_parameter;
  s.x_offset = static_cast<int32_t>(positive_mod(px, s.tile_width));
  s.y_offset = static_cast<int32_t>(positive_mod(py, s.tile_height));
  s.first_tile_column = static_cast<int32_t>(bx);
  s.first_tile_row = static_cast<int32_t>(by);
  return 0;
}

// The band records against the attribute, and the tile geometry.
VL_ERROR_CODE plan_tiles(const VL_RASTERATTR &a, int32_t operation, Raster_Load_State &s)
{
  const VL_RASBANDINFO &band = s.bands[0];
  const bool mosaic = a.mosaic_mode != 0;
  const bool update = is_update(operation);
  if (VL_PIXEL_TYPE_CODE(band.band_types) != a.pixel_type || s.band_count != a.num_bands ||
      (!mosaic && (band.tile_width != a.tile_width || band.tile_height != a.tile_height)))
    return invalid_parameter;
  if (update && mosaic && !extent_set(band.extent))
    return mosaic_not_allowed;
  if (!update && (band.band_width != a.band_width || band.band_height != a.band_height))
    return invalid_parameter;
  if (band.tile_width < 1 || band.tile_height < 1)
    return invalid_parameter;

  s.tile_width = band.tile_width;
  s.tile_height = band.tile_height;
  const double band_cw = cell_width(band.extent, band.band_width);
  const double band_ch = cell_height(band.extent, band.band_height);
  if (update && mosaic) {
    if (!VLS_cell_size_equal(band_cw, cell_width(a.extent, a.band_width), band.extent.maxx) ||
        !VLS_cell_size_equal(band_ch, cell_height(a.extent, a.band_height), band.extent.maxy))
      return mosaic_not_allowed;
    if (const VL_ERROR_CODE status =
            place_first_tile(s, a.extent.minx - band.block_origin_x,
                             band.block_origin_y - a.extent.maxy, band_cw, band_ch);
        status != 0)
      return status;
    s.image_width = a.band_width;
    s.image_height = a.band_height;
  } else {
    s.image_width = band.band_width;
    s.image_height = band.band_height;
    if ((a.import_mode != 0 || (band.band_flags & absolute_blocks) != 0) &&
        extent_set(band.extent)) {
      if (const VL_ERROR_CODE status =
              place_first_tile(s, band.extent.minx - band.block_origin_x,
                               band.block_origin_y - band.extent.maxy, band_cw, band_ch);
          status != 0)
        return status;
    }
  }
  if (s.image_width < 1 || s.image_height < 1)
    return invalid_parameter;

  const int64_t tw = s.tile_width, th = s.tile_height;
  const int64_t across = (s.image_width + s.x_offset + tw - 1) / tw;
  const int64_t down = (s.image_height + s.y_offset + th - 1) / th;
  const int64_t bits = VL_PIXEL_BITS(band.band_types);
  const int64_t data_bytes = (tw * th * bits + 7) / 8;
  const int64_t mask_bytes = (tw * th + 7) / 8;
  const int64_t row_bytes = across * (data_bytes + mask_bytes);
  if (bits < 1 || row_bytes > std::numeric_limits<int32_t>::max() ||
      down > std::numeric_limits<int32_t>::max())
    return invalid_parameter;
  s.x_remainder = static_cast<int32_t>((s.image_width + s.x_offset) % tw);
  s.y_remainder = static_cast<int32_t>((s.image_height + s.y_offset) % th);
  s.tiles_across = static_cast<int32_t>(across);
  s.tiles_down = static_cast<int32_t>(down);
  s.bits_per_pixel = static_cast<int32_t>(bits);
  s.data_bytes = static_cast<int32_t>(data_bytes);
  s.mask_bytes = static_cast<int32_t>(mask_bytes);
  s.tile_bytes = static_cast<int32_t>(data_bytes + mask_bytes);
  s.buffer_size = static_cast<int32_t>(row_bytes);
  s.pixel_row = s.y_offset;
  return 0;
}

// The band records, the tile-row buffer, the tile records and the bitmap
// of one load; freed whichever way the load ends.
struct Load_Work {
  Raster_Load_State state{};
  VL_RASTILEINFO *tiles = nullptr;

  Load_Work() = default;
  Load_Work(const Load_Work &) = delete;
  Load_Work &operator=(const Load_Work &) = delete;
  ~Load_Work()
  {
    VLS_raster_bitmap_destroy(state.bitmap, 0);
    if (state.tile_row != nullptr)
      VLS_buffer_free(state.tile_row, state.buffer_size);
    std::free(tiles);
    std::free(state.bands);
  }
};

VL_ERROR_CODE read_bands(CHANLSYS *channel, Raster_Load_State &s)
{
  int32_t count = 0;
  if (CH_read_long(channel, &count) != 0)
    return network_error;
  if (count < 1)
    return no_band;
  if (count > max_bands)
    return network_error;
  s.bands = static_cast<VL_RASBANDINFO *>(std::calloc(count, sizeof(VL_RASBANDINFO)));
  if (s.bands == nullptr)
    return no_memory;
  int32_t received = count;
  if (CH_read_rasterband_list(channel, s.bands, &received) != 0 || received != count)
    return network_error;
  s.band_count = count;
  return 0;
}

VL_ERROR_CODE allocate_work(Load_Work &work)
{
  Raster_Load_State &s = work.state;
  s.tile_row = static_cast<unsigned char *>(VLS_buffer_alloc(s.buffer_size));
  work.tiles = static_cast<VL_RASTILEINFO *>(std::calloc(s.tiles_across, sizeof(VL_RASTILEINFO)));
  if (s.tile_row == nullptr || work.tiles == nullptr)
    return no_memory;
  s.bitmap = VLS_raster_bitmap_create(s.tile_width, s.tile_height, s.tile_row + s.data_bytes, 0, 0);
  return s.bitmap == nullptr ? no_memory : 0;
}

// The tile buffers of one load and the answers awaited for them.
class Tile_Sender
{
public:
  Tile_Sender(RB_Buffer *buffer, CHANLSYS *channel) : buffer_(buffer), channel_(channel) {}

  // Ends the load with `status` carried by one more buffer.
  VL_ERROR_CODE fail(VL_ERROR_CODE status)
  {
    RB_set_error(buffer_, status);
    RB_send_buffer(buffer_, channel_);
    RB_reset(buffer_);
    return status;
  }

  // Puts a tile, sending the full buffer first when it does not fit. 0;
  // with `sent_nothing` set, a status that ends the load without another
  // buffer; otherwise one that fail() reports.
  // `deflated` (with its length) is the tile's stored form made ahead,
  // or null for the buffer to encode it.
  VL_ERROR_CODE put(const VL_RASTILEINFO &tile, int32_t width, int32_t height, int32_t quality,
                    const VL_RASTERATTR &a, const unsigned char *deflated, int32_t length,
                    bool &sent_nothing)
  {
    sent_nothing = false;
    const int32_t skip_empty = a.mosaic_mode != 2 ? 1 : 0;
    const int32_t encode = a.import_mode == 0 ? 1 : 0;
    auto put_once = [&] {
      return deflated ? RB_put_deflated_tile(buffer_, &tile, skip_empty, deflated, length)
                      : RB_put_tile(buffer_, &tile, width, height, quality, skip_empty, encode);
    };
    VL_ERROR_CODE status = put_once();
    if (status != RB_BUFFER_FULL)
      return status;
    if (RB_get_num_tiles(buffer_) == 0)
      return buffer_too_small;
    sent_nothing = true;
    if (const VL_ERROR_CODE answer = await_answer(); answer != 0)
      return answer;
    if (const VL_ERROR_CODE sent = send(); sent != 0)
      return sent;
    sent_nothing = false;
    status = put_once();
    return status == RB_BUFFER_FULL ? buffer_too_small : status;
  }

  // The end of the data with `result`: the last buffer sent when it is 0
  // (its answer is the row's status), else `result` for fail();
  // `sent_nothing` as for put().
  VL_ERROR_CODE finish(VL_ERROR_CODE result, bool &sent_nothing)
  {
    RB_set_last(buffer_);
    sent_nothing = true;
    if (const VL_ERROR_CODE answer = await_answer(); answer != 0)
      return answer;
    if (result == 0)
      return send(); // nothing follows the last buffer, whatever it gives
    sent_nothing = false;
    return result;
  }

private:
  VL_ERROR_CODE await_answer()
  {
    if (!awaiting_)
      return 0;
    awaiting_ = false;
    VL_ERROR_CODE answer = 0;
    if (CH_read_long(channel_, &answer) != 0)
      return network_error;
    return answer;
  }

  VL_ERROR_CODE send()
  {
    const VL_ERROR_CODE status = RB_send_buffer(buffer_, channel_);
    RB_reset(buffer_);
    awaiting_ = status == 0;
    return status;
  }

  RB_Buffer *buffer_;
  CHANLSYS *channel_;
  bool awaiting_ = false;
};

// The tile rows of the image until its data end.
VL_ERROR_CODE send_tiles(Load_Work &work, const VL_RASTERATTR &a, int32_t quality,
                         Tile_Sender &sender)
{
  Raster_Load_State &s = work.state;
  int64_t expected = static_cast<int64_t>(s.tiles_across) * s.tiles_down * s.band_count;
  bool sent_nothing = false;
  Tile_Row_Deflater deflater(a.import_mode == 0 ? VLS_tile_deflate_threads() : 1);
  for (;;) {
    int32_t n = 0;
    if (const VL_ERROR_CODE status = VLS_raster_load_next_tile_row(&s, &a, work.tiles, &n);
        status != 0)
      return sender.fail(status);
    VL_ERROR_CODE result = 0;
    bool ended = false;
    if (a.import_mode == 0 && (n < 1 || expected <= 0)) {
      ended = true;
      result = expected != 0 || n != 0 ? invalid_raster_data : 0;
    } else if (a.import_mode != 0 && n < 1) {
      ended = true;
    }
    if (ended) {
      const VL_ERROR_CODE status = sender.finish(result, sent_nothing);
      return status == 0 || sent_nothing ? status : sender.fail(status);
    }
    const bool ahead = deflater.deflate(work.tiles, n);
    for (int32_t t = 0; t < n; ++t) {
      const VL_ERROR_CODE status =
          sender.put(work.tiles[t], s.tile_width, s.tile_height, quality, a,
                     ahead ? deflater.bytes(t) : nullptr, ahead ? deflater.length(t) : 0,
                     sent_nothing);
      if (status != 0)
        return sent_nothing ? status : sender.fail(status);
    }
    expected -= n;
  }
}

VL_ERROR_CODE tile_buffer_of(VL_STREAM &stream, RB_Buffer **buffer)
{
  if (stream.tile_buffer == nullptr) {
    if (stream.buffer_spec.raster_buffer_size <= 0)
      return unsupported;
    if (const VL_ERROR_CODE status = VLS_pool_buffer_get(stream.connection, VLS_POOL_TILE,
                                                         &stream.buffer_spec, &stream.tile_buffer);
        status != 0)
      return status;
  }
  *buffer = stream.tile_buffer->buffer.tile;
  RB_reset(*buffer);
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_stream_load_raster(VL_STREAM *stream)
{
  VL_STREAM &st = *stream;
  VL_RASTERATTR *attribute = row_attribute(st.row);
  if (attribute == nullptr)
    return 0;
  const VL_RASTERATTR &a = *attribute;
  RB_Buffer *buffer = nullptr;
  if (const VL_ERROR_CODE status = tile_buffer_of(st, &buffer); status != 0)
    return status;
  CHANLSYS *channel = st.connection->channel;
  const bool pyramid_only = is_update(st.operation) && a.callback == nullptr &&
                            a.is_max_level_set != 0 && !extent_set(a.extent);

  if (CH_write_long(channel, st.raster_column_id) != 0 || CH_write_rasterattr(channel, &a) != 0)
    return network_error;
  // The quality stays in the program's attribute for its next row.
  const int32_t quality = static_cast<int16_t>(a.compression >> 16);
  if (a.colormap_length > 0 && CH_write_block(channel, a.colormap, a.colormap_length) != 0)
    return network_error;
  VL_ERROR_CODE status = 0;
  if (CH_read_long(channel, &status) != 0)
    return network_error;
  if (status != 0 || pyramid_only)
    return status;

  Load_Work work;
  Raster_Load_State &s = work.state;
  if (const VL_ERROR_CODE read = read_bands(channel, s); read != 0)
    return read;
  st.last_raster_id = s.bands[0].raster_id;

  Tile_Sender sender(buffer, channel);
  if (a.mosaic_mode == 0 && a.import_mode == 0 && extent_set(a.extent) && a.band_width == 1 &&
      a.band_height == 1 && a.callback == nullptr) {
    RB_set_last(buffer);
    return sender.fail(0);
  }
  if (const VL_ERROR_CODE planned = plan_tiles(a, st.operation, s); planned != 0)
    return sender.fail(planned);
  if (const VL_ERROR_CODE allocated = allocate_work(work); allocated != 0)
    return sender.fail(allocated);
  return send_tiles(work, a, quality, sender);
}
