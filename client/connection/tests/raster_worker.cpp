// The worker's side of a raster load.
#include "raster_worker.h"

#include "vlm_channel.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_raster_attr.h"
#include "vlm_row_transfer.h"
#include "vlm_tile_buffer.h"
#include "worker_answers.h"

namespace rasterworker
{

VL_RASBANDINFO band(int32_t id, int32_t width, int32_t height, int32_t tile, int32_t type,
                    int32_t compression)
{
  VL_RASBANDINFO b{};
  VLS_initialize_rasbandinfo(&b);
  b.band_id = id;
  b.sequence_nbr = id;
  b.band_types = (type << 16) | (compression << 10);
  b.band_width = width;
  b.band_height = height;
  b.tile_width = tile;
  b.tile_height = tile;
  b.raster_id = 300 + id;
  return b;
}

namespace
{

int read_buffers(CHANLSYS *channel, Load &load, int32_t buffer_size)
{
  RB_Buffer *buffer = nullptr;
  if (RB_init(&buffer, buffer_size) != 0)
    return -1;
  std::vector<unsigned char> pixels(static_cast<size_t>(buffer_size));
  int rc = 0;
  for (;;) {
    RB_reset(buffer);
    if (RB_receive_buffer(buffer, channel) != 0) {
      rc = -1;
      break;
    }
    ++load.buffers;
    load.buffer_statuses.push_back(RB_get_error(buffer));
    load.buffer_tile_counts.push_back(RB_get_num_tiles(buffer));
    VL_RASTILEINFO tile{};
    tile.pixel_data = pixels.data();
    while (load.decode && RB_get_tile(buffer, &tile, 1) == 0) {
      Tile seen{tile.rasterband_id, tile.row, tile.column, tile.data_length, {}};
      if (load.keep_pixels)
        seen.pixels.assign(tile.pixel_data, tile.pixel_data + tile.data_length);
      load.tiles.push_back(std::move(seen));
      tile.pixel_data = pixels.data();
    }
    if (RB_get_error(buffer) != 0 || RB_is_last(buffer))
      break;
    if (CH_write_long(channel, 0) != 0 || CH_flush(channel) != 0) {
      rc = -1;
      break;
    }
  }
  RB_free(&buffer);
  return rc;
}

} // namespace

fake::Hook serve_load(std::vector<VL_COLUMN_DEF> defs, std::vector<VL_RASBANDINFO> bands,
                      std::shared_ptr<Load> load, int32_t status, int32_t buffer_size)
{
  return [=](CHANLSYS *channel) {
    queryanswers::WorkerRow row(defs);
    if (VLS_read_out_of_band_row(channel, &row.row, 1) != 0 ||
        CH_read_long(channel, &load->raster_column_id) != 0 ||
        CH_read_rasterattr(channel, &load->attribute) != 0)
      return -1;
    load->attribute.colormap = nullptr;
    load->attribute.band_list = nullptr;
    load->attribute.raster_info = nullptr;
    if (CH_write_long(channel, status) != 0)
      return -1;
    if (status != 0 || bands.empty())
      return CH_flush(channel);
    const auto count = static_cast<int32_t>(bands.size());
    if (CH_write_long(channel, count) != 0 ||
        CH_write_rasterband_list(channel, bands.data(), count) != 0 || CH_flush(channel) != 0)
      return -1;
    return read_buffers(channel, *load, buffer_size);
  };
}

} // namespace rasterworker
