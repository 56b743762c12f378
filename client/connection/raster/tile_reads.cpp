// The tiles of an open tile query read one per call: refills of the tile
// buffer (request 147), tiles held until their position comes, empty tiles
// for positions the worker did not send; the plain read of stored tiles;
// the row's raster attribute.
#include "connection/raster/tile_query_state.h"

#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_fetch_ops.h"
#include "vlm_files.h"
#include "vlm_raster_attr.h"
#include "vlm_raster_tile_api.h"
#include "vlm_request.h"
#include "vlm_row.h"

#include <cstdlib>
#include <cstring>

namespace
{

constexpr VL_ERROR_CODE failed = -1;
constexpr VL_ERROR_CODE finished = -4;
constexpr VL_ERROR_CODE network_error = -10;
constexpr VL_ERROR_CODE no_memory = -13;
constexpr VL_ERROR_CODE null_pointer = -65;
constexpr VL_ERROR_CODE not_a_query = -107;
constexpr VL_ERROR_CODE out_of_sequence = -113;
constexpr int32_t release_90 = 90000;

// The stream's own tile record and its pixel buffer of the tile buffer's
// capacity, made on first use.
VL_ERROR_CODE scratch_of(VL_STREAM &stream, VL_RASTILEINFO **scratch)
{
  if (stream.tile_buffer == nullptr)
    return out_of_sequence;
  Pool_Buffer &entry = *stream.tile_buffer;
  if (entry.tile_scratch == nullptr) {
    entry.tile_scratch = static_cast<VL_RASTILEINFO *>(std::calloc(1, sizeof(VL_RASTILEINFO)));
    if (entry.tile_scratch == nullptr)
      return no_memory;
  }
  if (entry.tile_scratch->pixel_data == nullptr) {
    entry.tile_scratch->pixel_data =
        static_cast<unsigned char *>(VLS_buffer_alloc(RB_get_buffer_size(entry.buffer.tile)));
    if (entry.tile_scratch->pixel_data == nullptr)
      return no_memory;
  }
  *scratch = entry.tile_scratch;
  return 0;
}

VL_ERROR_CODE check_open_query(const VL_STREAM &stream)
{
  if (stream.state != VL_STREAM_STATE_FETCHING || stream.tiles_pending != 1 ||
      stream.tile_buffer == nullptr)
    return out_of_sequence;
  return stream.operation == VL_STREAM_OP_QUERY ? 0 : not_a_query;
}

// Lends the stream's pixel buffer to a tile record without one, then
// checks that a tile query is open.
VL_ERROR_CODE prepare_read(VL_STREAM &stream, VL_RASTILEINFO &tile)
{
  if (tile.pixel_data == nullptr) {
    VL_RASTILEINFO *scratch = nullptr;
    if (const VL_ERROR_CODE status = scratch_of(stream, &scratch); status != 0)
      return status;
    tile.pixel_data = scratch->pixel_data;
  }
  return check_open_query(stream);
}

// Request 147: the next buffer of the query's tiles.
VL_ERROR_CODE refill(VL_STREAM &stream)
{
  CHANLSYS *channel = stream.connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, StreamNextRasterBuffer); status != 0)
    return status;
  if (CH_write_long(channel, stream.server_stream_id) != 0)
    return network_error;
  RB_Buffer *buffer = stream.tile_buffer->buffer.tile;
  RB_reset(buffer);
  if (const VL_ERROR_CODE status = RB_receive_buffer(buffer, channel); status != 0)
    return status;
  return RB_get_error(buffer);
}

// The next tile, decoded; never larger than the query's tiles, so that it
// fits the caller's pixel buffer.
VL_ERROR_CODE take_tile(VL_STREAM &stream, const Tile_Query_State &query, VL_RASTILEINFO &tile)
{
  VL_RASTILEINFO *scratch = nullptr;
  if (const VL_ERROR_CODE status = scratch_of(stream, &scratch); status != 0)
    return status;
  unsigned char *target = tile.pixel_data;
  tile.pixel_data = scratch->pixel_data;
  const VL_ERROR_CODE status = RB_get_tile(stream.tile_buffer->buffer.tile, &tile, 1);
  tile.pixel_data = target;
  if (status != 0)
    return status;
  if (tile.data_length > query.max_tile_bytes)
    return failed;
  if (target != scratch->pixel_data && tile.data_length > 0)
    std::memcpy(target, scratch->pixel_data, static_cast<size_t>(tile.data_length));
  return 0;
}

void empty_tile(const Tile_Query_State &query, VL_RASTILEINFO &tile)
{
  tile.rasterband_id = query.band_ids[query.expected_band];
  tile.row = query.expected_row;
  tile.column = query.expected_column;
  tile.level = query.level;
  tile.data_length = 0;
}

bool at_expected(const Tile_Query_State &query, const VL_RASTILEINFO &tile)
{
  return query.expected_band >= 0 && tile.row == query.expected_row &&
         tile.column == query.expected_column &&
         tile.rasterband_id == query.band_ids[query.expected_band];
}

// A tile from the buffer, given at its position or held until then.
VL_ERROR_CODE give_from_buffer(VL_STREAM &stream, Tile_Query_State &query, VL_RASTILEINFO &tile)
{
  if (const VL_ERROR_CODE status = take_tile(stream, query, tile); status != 0)
    return status;
  if (!at_expected(query, tile)) {
    query.held = 1;
    query.held_tile = tile;
    empty_tile(query, tile);
  }
  return 0;
}

VL_ERROR_CODE next_tile(VL_STREAM &stream, VL_RASTILEINFO &tile)
{
  if (const VL_ERROR_CODE status = prepare_read(stream, tile); status != 0)
    return status;
  Tile_Query_State *query = nullptr;
  if (const VL_ERROR_CODE status = tilequery::state_of(stream, &query); status != 0)
    return status;
  Tile_Query_State &q = *query;
  RB_Buffer *buffer = stream.tile_buffer->buffer.tile;

  VL_ERROR_CODE status = 0;
  if (q.expected_band == -1) {
    // Every position was given: what the worker still sends is dropped.
    q.held = 0;
    if (RB_is_empty(buffer) && !RB_is_last(buffer) && (status = refill(stream)) != 0)
      return status;
    if (RB_is_empty(buffer) && RB_is_last(buffer))
      stream.tiles_pending = 0;
    return finished;
  }
  if (q.held != 0) {
    if (at_expected(q, q.held_tile)) {
      q.held = 0;
      const char tag[4] = {tile.tag[0], tile.tag[1], tile.tag[2], tile.tag[3]};
      tile = q.held_tile;
      std::memcpy(tile.tag, tag, sizeof tag);
    } else {
      empty_tile(q, tile);
    }
  } else if (!RB_is_empty(buffer)) {
    status = give_from_buffer(stream, q, tile);
  } else if (!RB_is_last(buffer)) {
    if (status = refill(stream); status != 0)
      return status;
    if (!RB_is_empty(buffer) || !RB_is_last(buffer))
      status = give_from_buffer(stream, q, tile);
    else
      empty_tile(q, tile);
  } else {
    empty_tile(q, tile);
  }
  if (status != 0)
    return status;
  VLS_tile_cursor_next(&q);
  return 0;
}

VL_ERROR_CODE next_stored_tile(VL_STREAM &stream, VL_RASTILEINFO &tile)
{
  if (const VL_ERROR_CODE status = prepare_read(stream, tile); status != 0)
    return status;
  RB_Buffer *buffer = stream.tile_buffer->buffer.tile;
  if (RB_is_empty(buffer)) {
    if (RB_is_last(buffer))
      return finished;
    if (const VL_ERROR_CODE status = refill(stream); status != 0)
      return status;
    if (RB_is_empty(buffer) && RB_is_last(buffer)) {
      stream.tiles_pending = 0;
      return finished;
    }
  }
  return RB_get_tile(buffer, &tile, 0);
}

VL_ERROR_CODE get_raster(VL_STREAM &stream, int16_t column, VL_RASTERATTR *raster)
{
  const int32_t index = column - 1;
  if (const VL_ERROR_CODE status =
          VLS_stream_check_get_column(&stream, index, VL_RASTER_TYPE, raster);
      status != 0)
    return status;
  if (stream.connection->release.release >= release_90)
    return VLS_stream_fill_rasterattr(&stream, index, raster);
  const auto *value = static_cast<const VL_ROW_RASTER *>(stream.row.values[index]);
  VLS_rasterattr_clear(raster);
  raster->raster_id = value->num_bands > 0 ? value->bands[0].raster_id : 0;
  raster->rascol_id = stream.raster_column_id;
  raster->connection = stream.connection;
  raster->refreshed = 0;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_stream_get_raster_tile_API(VL_STREAM *stream, VL_RASTILEINFO *tile)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  if (tile == nullptr)
    return VLS_stream_return(stream, null_pointer, 1);
  VLS_clear_stream_error(stream);
  return VLS_stream_return(stream, next_tile(*stream, *tile), 1);
}

extern "C" VL_ERROR_CODE VLS_stream_get_raster_tile(VL_STREAM *stream, VL_RASTILEINFO *tile)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  if (tile == nullptr)
    return VLS_stream_return(stream, null_pointer, 1);
  VLS_clear_stream_error(stream);
  return VLS_stream_return(stream, next_stored_tile(*stream, *tile), 1);
}

extern "C" VL_ERROR_CODE VL_stream_get_raster_API(VL_STREAM *stream, int16_t column,
                                                  VL_RASTERATTR *raster)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  return VLS_stream_return(stream, get_raster(*stream, column, raster), 1);
}

extern "C" VL_ERROR_CODE VL_stream_set_raster_constraint_API(VL_STREAM *stream,
                                                             const VL_RASCONSTRAINT *)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  return VLS_stream_return(stream, failed, 1);
}
