// Tile queries of a stream: the constraint of 148 is accepted and dropped;
// 149 hands the constraint to the DBMS stream and prepares its tile query,
// whose tiles 147 sends in tile buffers, filling the next one right after
// a send.
#include "streams/raster_tiles.h"

#include "main/server_connection.h"
#include "query/layer_query/query_setup.h"
#include "streams/stream_pool.h"
#include "vlm_dbtile_fetch.h"
#include "vlm_record_checks.h"

namespace
{

constexpr VL_ERROR_CODE kNullPointer = -65;
constexpr VL_ERROR_CODE kFinished = -4;
constexpr VL_ERROR_CODE kDbmsError = -51;
constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kOutOfSequence = -113;

// Fills the tile buffer from the DBMS stream's tile query. A tile that
// does not fit stays pending in the pool record for the next buffer. The
// status: 0 for a full buffer, -4 at the end of the tiles, else the
// failure (stored in the buffer too).
VL_ERROR_CODE load_raster_buffer(Server_Stream *stream)
{
  SV_POOL_RECORD *record = stream->tile_buffer;
  RB_Buffer *buffer = record->tiles;
  RB_reset(buffer);
  VL_ERROR_CODE status = 0;
  for (;;) {
    if (record->tile.pixel_data == nullptr) {
      DB_FETCHED_TILE fetched{};
      status = DB_stream_fetch_tile(stream->dbms_stream, stream->raster_tile_request, &fetched);
      if (status == kDbmsError)
        stream->error = DB_stream_get_xerr(stream->dbms_stream);
      if (status != 0) {
        RB_set_last(buffer);
        break;
      }
      VL_RASTILEINFO &tile = record->tile;
      tile.rasterband_id = fetched.rasterband_id;
      tile.band_types = static_cast<uint32_t>(fetched.band_types);
      tile.row = fetched.row;
      tile.column = fetched.column;
      tile.level = fetched.level;
      tile.pixel_data = const_cast<unsigned char *>(fetched.data);
      tile.data_length = fetched.length;
      tile.num_pixels = fetched.pixels;
    }
    status = RB_put_tile(buffer, &record->tile, 0, 0, 0, 0, 0);
    if (status == RB_BUFFER_FULL && RB_get_num_tiles(buffer) > 0)
      return 0; // the tile waits for the next buffer
    record->tile.pixel_data = nullptr;
    if (status != 0) {
      RB_set_last(buffer);
      break;
    }
  }
  if (status != 0 && status != kFinished)
    RB_set_error(buffer, status);
  return status;
}

VL_ERROR_CODE send_tiles(CHANLSYS *channel, Server_Stream *stream)
{
  update_buffer_stats(stream);
  return RB_send_buffer(stream->tile_buffer->tiles, channel);
}

// No tile query is open: one empty last buffer carrying -113.
VL_ERROR_CODE answer_without_query(CHANLSYS *channel)
{
  RB_Buffer *buffer = nullptr;
  if (RB_init(&buffer, 1) != 0) {
    RB_free(&buffer);
    return kNoMemory;
  }
  RB_set_error(buffer, kOutOfSequence);
  RB_set_last(buffer);
  const VL_ERROR_CODE sent = RB_send_buffer(buffer, channel);
  RB_free(&buffer);
  return sent != 0 ? sent : kOutOfSequence;
}

} // namespace

extern "C" {

VL_ERROR_CODE set_raster_constraint(Server_Stream *, VL_RASCONSTRAINT *constraint)
{
  VLS_rasconstraint_free(constraint);
  return 0;
}

VL_ERROR_CODE query_raster_tile(Server_Stream *stream, VL_RASCONSTRAINT *constraint,
                                int32_t column_offset, int32_t row_offset, int32_t largest_tile)
{
  if (constraint == nullptr)
    return kNullPointer;
  DB_STREAM *dbms = stream->dbms_stream;
  // The DBMS stream owns the constraint from here on, whatever follows.
  VL_ERROR_CODE status =
      DB_stream_set_raster_constraint(dbms, constraint, column_offset, row_offset, largest_tile);
  if (status == 0 && (status = DB_stream_init_raster_query(dbms)) != 0)
    stream->error = DB_stream_get_xerr(dbms);
  if (status != 0)
    return status;
  if (stream->tile_buffer == nullptr)
    status = stream_pool_buffer_get(stream->connection, SV_POOL_TILES,
                                    &stream->connection->stream_spec, &stream->tile_buffer);
  if (stream->tile_buffer != nullptr) {
    RB_reset(stream->tile_buffer->tiles);
    stream->tile_buffer->tile.pixel_data = nullptr;
  }
  return status;
}

VL_ERROR_CODE next_raster_buffer(CHANLSYS *channel, Server_Stream *stream)
{
  SV_POOL_RECORD *record = stream->tile_buffer;
  if (record == nullptr)
    return answer_without_query(channel);
  RB_Buffer *buffer = record->tiles;
  if (RB_is_empty(buffer) && !RB_is_last(buffer)) {
    const VL_ERROR_CODE filled = load_raster_buffer(stream);
    if (filled != 0) {
      const VL_ERROR_CODE sent = send_tiles(channel, stream);
      stream_pool_buffer_put(stream->connection, &stream->tile_buffer);
      return sent != 0 ? sent : filled;
    }
  }
  const VL_ERROR_CODE sent = send_tiles(channel, stream);
  if (sent == 0 && !RB_is_last(buffer))
    return load_raster_buffer(stream);
  stream_pool_buffer_put(stream->connection, &stream->tile_buffer);
  return sent;
}

} // extern "C"
