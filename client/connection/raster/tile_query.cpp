// Request 149: the tiles of the current row's raster that a constraint
// chooses, with the tile range, the offsets of the first tile in the
// band's grid and the largest tile, and the cursor over their positions.
#include "connection/raster/tile_query_state.h"

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_errlog.h"
#include "vlm_raster_attr.h"
#include "vlm_raster_tile_api.h"
#include "vlm_record_checks.h"
#include "vlm_request.h"
#include "vlm_row.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

constexpr VL_ERROR_CODE network_error = -10;
constexpr VL_ERROR_CODE invalid_envelope = -58;
constexpr VL_ERROR_CODE null_pointer = -65;
constexpr VL_ERROR_CODE invalid_parameter = -66;
constexpr VL_ERROR_CODE out_of_sequence = -113;
constexpr VL_ERROR_CODE raster_out_of_range = -229;
constexpr VL_ERROR_CODE no_band = -233;
constexpr VL_ERROR_CODE not_allowed = -296;
constexpr VL_ERROR_CODE no_band_number = -305;
constexpr VL_ERROR_CODE null_value = -1004;
constexpr int32_t release_90 = 90000;
constexpr int32_t absolute_blocks = 0x800;

// The first raster column of the row: 0 with its value, or -1004; a row
// without one gives 0 and no value.
VL_ERROR_CODE row_raster(const Row_Pointers &row, const VL_ROW_RASTER **raster)
{
  *raster = nullptr;
  for (int16_t i = 0; i < row.num_columns; ++i) {
    if (row.columns[i].vlm_type != VL_RASTER_TYPE)
      continue;
    if (row.indicators[i] == VL_IND_NULL || row.values[i] == nullptr)
      return null_value;
    *raster = static_cast<const VL_ROW_RASTER *>(row.values[i]);
    return 0;
  }
  return 0;
}

const VL_RASBANDINFO *band_numbered(const VL_ROW_RASTER &raster, int32_t number)
{
  for (int32_t i = 0; i < raster.num_bands; ++i)
    if (raster.bands[i].sequence_nbr == number)
      return &raster.bands[i];
  return nullptr;
}

bool same_grid(const VL_RASBANDINFO &a, const VL_RASBANDINFO &b)
{
  return a.band_width == b.band_width && a.band_height == b.band_height &&
         a.tile_width == b.tile_width && a.tile_height == b.tile_height &&
         a.block_origin_x == b.block_origin_x && a.block_origin_y == b.block_origin_y &&
         a.extent.minx == b.extent.minx && a.extent.maxx == b.extent.maxx &&
         a.extent.miny == b.extent.miny && a.extent.maxy == b.extent.maxy;
}

bool extent_set(const VL_ENVELOPE &extent)
{
  return !(extent.minx > extent.maxx || extent.miny > extent.maxy);
}

// The tiles of the query at its level, numbered from its first tile, and
// where that tile lies in the band's grid of blocks.
struct Tile_Range {
  int64_t min_column = 0;
  int64_t min_row = 0;
  int64_t max_column = 0;
  int64_t max_row = 0;
  int32_t x_offset = 0;
  int32_t y_offset = 0;
  int64_t across() const
  {
    return max_column - min_column + 1;
  }
  int64_t down() const
  {
    return max_row - min_row + 1;
  }
};

VL_ERROR_CODE tile_range(const VL_RASBANDINFO &band, int32_t level, Tile_Range &r)
{
  if (band.tile_width < 1 || band.tile_height < 1)
    return invalid_parameter;
  if (!extent_set(band.extent)) {
    r.max_column = (band.band_width - 1) / band.tile_width;
    r.max_row = (band.band_height - 1) / band.tile_height;
  } else {
    const double cell_width = (band.extent.maxx - band.extent.minx) / (band.band_width - 1);
    const double cell_height = (band.extent.maxy - band.extent.miny) / (band.band_height - 1);
    if (const VL_ERROR_CODE status =
            VLS_get_block_extent(&band.extent, band.block_origin_x, band.block_origin_y, cell_width,
                                 cell_height, band.tile_width, band.tile_height, &r.min_column,
                                 &r.min_row, &r.max_column, &r.max_row);
        status != 0)
      return status;
    if ((band.band_flags & absolute_blocks) == 0) {
      if (level == 0) {
        r.x_offset = static_cast<int32_t>(r.min_column);
        r.y_offset = static_cast<int32_t>(r.min_row);
      }
      r.max_column -= r.min_column;
      r.max_row -= r.min_row;
      r.min_column = 0;
      r.min_row = 0;
    }
  }
  for (int32_t i = 0; i < std::min(level, 62); ++i) {
    r.min_column >>= 1;
    r.min_row >>= 1;
    r.max_column >>= 1;
    r.max_row >>= 1;
  }
  if ((band.band_flags & absolute_blocks) != 0) {
    r.x_offset = static_cast<int32_t>(r.min_column);
    r.y_offset = static_cast<int32_t>(r.min_row);
  }
  return 0;
}

// Pixels and mask of one tile, and what a compressed tile may take.
void tile_sizes(const VL_RASBANDINFO &band, int32_t &raw, int32_t &maximum)
{
  const int64_t pixels = static_cast<int64_t>(band.tile_width) * band.tile_height;
  const int64_t bits = VL_PIXEL_BITS(band.band_types);
  const int64_t bytes = (pixels * bits + 7) / 8 + (pixels + 7) / 8;
  raw = static_cast<int32_t>(std::min<int64_t>(bytes, INT32_MAX));
  if (VL_PIXEL_COMPRESSION(band.band_types) == VL_COMPRESSION_ZLIB)
    maximum = static_cast<int32_t>(static_cast<int64_t>(bytes * 1.001 + 12.5) + 8);
  else
    maximum = raw + 8;
}

// The bands a query returns, in return order.
VL_ERROR_CODE record_bands(Tile_Query_State &query, const VL_RASCONSTRAINT &copy,
                           const VL_ROW_RASTER &raster)
{
  const int32_t n = copy.num_bands > 0 ? copy.num_bands : raster.num_bands;
  if (const VL_ERROR_CODE status = tilequery::reserve_bands(query, n); status != 0)
    return status;
  for (int32_t i = 0; i < n; ++i) {
    const VL_RASBANDINFO &band =
        copy.num_bands > 0 ? *band_numbered(raster, copy.band_list[i]) : raster.bands[i];
    query.band_ids[i] = band.band_id;
    query.band_numbers[i] = band.sequence_nbr;
  }
  query.band_count = n;
  return 0;
}

bool envelope_fits(const VL_RASCONSTRAINT &c, int64_t across, int64_t down)
{
  return c.min_column >= 0 && c.min_row >= 0 && c.min_column <= c.max_column &&
         c.min_row <= c.max_row && c.max_column < across && c.max_row < down;
}

// The cursor at the first tile of the query.
void open_query(VL_STREAM &stream, Tile_Query_State &query, const VL_RASCONSTRAINT &caller,
                int64_t across, int64_t down, int32_t max_tile_bytes)
{
  if (caller.has_envelope != 0) {
    query.min_column = caller.min_column;
    query.min_row = caller.min_row;
    query.max_column = caller.max_column;
    query.max_row = caller.max_row;
  } else {
    query.min_column = 0;
    query.min_row = 0;
    query.max_column = across - 1;
    query.max_row = down - 1;
  }
  query.held = 0;
  query.level = caller.level;
  query.interleave = caller.interleave;
  query.max_tile_bytes = max_tile_bytes;
  query.expected_band = 0;
  query.expected_row = static_cast<int32_t>(query.min_row);
  query.expected_column = static_cast<int32_t>(query.min_column);
  RB_reset(stream.tile_buffer->buffer.tile);
  stream.tiles_pending = 1;
}

// Peers before release 90000 answer the tile range themselves.
VL_ERROR_CODE query_legacy(VL_STREAM &stream, Tile_Query_State &query, const VL_RASCONSTRAINT &copy)
{
  const VL_ROW_RASTER *raster = nullptr;
  if (const VL_ERROR_CODE status = row_raster(stream.row, &raster); status != 0)
    return status;
  const int32_t raster_id =
      raster != nullptr && raster->num_bands > 0 ? raster->bands[0].raster_id : 0;
  if (raster_id < 1)
    return raster_out_of_range;
  CHANLSYS *channel = stream.connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, StreamQueryRasterTile); status != 0)
    return status;
  VL_ERROR_CODE status = 0;
  if (CH_write_long(channel, stream.server_stream_id) != 0 ||
      CH_write_long(channel, raster_id) != 0 || CH_write_rasconstraint(channel, &copy) != 0 ||
      CH_read_long(channel, &status) != 0)
    return network_error;
  if (status != 0)
    return status;
  int32_t count = 0, across = 0, down = 0;
  if (CH_read_long(channel, &count) != 0 || CH_read_long(channel, &across) != 0 ||
      CH_read_long(channel, &down) != 0 || count < 0 || count > 65535)
    return network_error;
  if (const VL_ERROR_CODE grown = tilequery::reserve_bands(query, count); grown != 0)
    return grown;
  for (int32_t i = 0; i < count; ++i)
    if (CH_read_long(channel, &query.band_ids[i]) != 0 ||
        CH_read_long(channel, &query.band_numbers[i]) != 0)
      return network_error;
  query.band_count = count;
  if (copy.has_envelope != 0 && !envelope_fits(copy, across, down))
    return invalid_envelope;
  open_query(stream, query, copy, across, down, INT32_MAX);
  return 0;
}

VL_ERROR_CODE query_tiles(VL_STREAM &stream, const VL_RASCONSTRAINT *given)
{
  VL_RASCONSTRAINT copy{};
  if (given != nullptr)
    copy = *given;
  else
    VLS_initialize_rasconstraint(&copy);
  if (stream.state != VL_STREAM_STATE_FETCHING)
    return out_of_sequence;
  if (copy.interleave != 0 && copy.interleave != 2)
    return invalid_parameter;
  if (copy.num_bands > 0 && copy.band_list == nullptr)
    return null_pointer;
  // Sorted for the worker in a copy: the caller's array stays as it was.
  std::vector<int32_t> numbers;
  if (copy.num_bands > 0)
    numbers.assign(copy.band_list, copy.band_list + copy.num_bands);
  std::sort(numbers.begin(), numbers.end());
  copy.band_list = numbers.empty() ? nullptr : numbers.data();

  Tile_Query_State *query = nullptr;
  if (const VL_ERROR_CODE status = tilequery::state_of(stream, &query); status != 0)
    return status;
  if (stream.connection->release.release < release_90)
    return query_legacy(stream, *query, copy);

  const VL_ROW_RASTER *raster = nullptr;
  if (const VL_ERROR_CODE status = row_raster(stream.row, &raster); status != 0)
    return status;
  if (raster == nullptr)
    return raster_out_of_range;
  if (raster->num_bands < 1 || raster->bands == nullptr)
    return no_band;
  const int32_t raster_id = raster->bands[0].raster_id;
  if (raster_id < 1)
    return raster_out_of_range;
  for (int32_t number : numbers)
    if (band_numbered(*raster, number) == nullptr)
      return no_band_number;
  if (copy.num_bands > raster->num_bands) {
    VLS_print_debug(stderr,
                    "VL_stream_query_raster_tile: Invalid constraint - number of bands (%d).\n",
                    copy.num_bands);
    return invalid_parameter;
  }
  if (copy.num_bands != 1)
    for (int32_t i = 1; i < raster->num_bands; ++i)
      if (!same_grid(raster->bands[0], raster->bands[i]))
        return not_allowed;
  const VL_RASBANDINFO *reference =
      copy.num_bands == 1 ? band_numbered(*raster, numbers[0]) : &raster->bands[0];

  Tile_Range range;
  if (const VL_ERROR_CODE status = tile_range(*reference, copy.level, range); status != 0)
    return status;
  const VL_RASCONSTRAINT caller = copy; // the envelope as the caller numbered it
  copy.min_column += range.x_offset;
  copy.max_column += range.x_offset;
  copy.min_row += range.y_offset;
  copy.max_row += range.y_offset;
  // Checked before the worker accepts a query that could not be read.
  if (copy.has_envelope != 0 && !envelope_fits(caller, range.across(), range.down()))
    return invalid_envelope;
  if (copy.num_bands > 1 && copy.num_bands == raster->num_bands) {
    copy.num_bands = 0; // every band
    copy.band_list = nullptr;
  }
  int32_t raw = 0, maximum = 0;
  tile_sizes(*reference, raw, maximum);

  CHANLSYS *channel = stream.connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, StreamQueryRasterTile); status != 0)
    return status;
  VL_ERROR_CODE status = 0;
  if (CH_write_long(channel, stream.server_stream_id) != 0 ||
      CH_write_long(channel, raster_id) != 0 || CH_write_rasconstraint(channel, &copy) != 0 ||
      CH_write_long(channel, range.x_offset) != 0 || CH_write_long(channel, range.y_offset) != 0 ||
      CH_write_long(channel, maximum) != 0 || CH_read_long(channel, &status) != 0)
    return network_error;
  if (status != 0)
    return status;
  if (const VL_ERROR_CODE recorded = record_bands(*query, copy, *raster); recorded != 0)
    return recorded;
  open_query(stream, *query, caller, range.across(), range.down(), raw);
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_stream_query_raster_tile_API(VL_STREAM *stream,
                                                         const VL_RASCONSTRAINT *constraint)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  return VLS_stream_return(stream, query_tiles(*stream, constraint), 1);
}

extern "C" void VLS_tile_cursor_next(Tile_Query_State *query)
{
  Tile_Query_State &q = *query;
  if (q.expected_row == q.max_row && q.expected_column == q.max_column &&
      q.expected_band == q.band_count - 1) {
    q.expected_band = -1;
    return;
  }
  if (q.interleave == 0) {
    if (q.expected_band < q.band_count - 1) {
      ++q.expected_band;
      return;
    }
    q.expected_band = 0;
    if (q.expected_column < q.max_column) {
      ++q.expected_column;
      return;
    }
    q.expected_column = static_cast<int32_t>(q.min_column);
    if (q.expected_row < q.max_row)
      ++q.expected_row;
    return;
  }
  if (q.expected_column < q.max_column) {
    ++q.expected_column;
    return;
  }
  q.expected_column = static_cast<int32_t>(q.min_column);
  if (q.expected_row < q.max_row) {
    ++q.expected_row;
    return;
  }
  q.expected_row = static_cast<int32_t>(q.min_row);
  if (q.expected_band < q.band_count - 1)
    ++q.expected_band;
}
