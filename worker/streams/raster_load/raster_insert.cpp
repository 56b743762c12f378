// The raster load of an inserted or updated row: the attribute and colour
// map read, the raster and its bands made through the raster operations
// (an update's raster keeps its id and gets new bands), the band list
// answered, the tile buffers received with every tile stored under
// its band as the client encoded it, and the pyramid levels built.
#include "streams/raster_load/raster_insert.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "gk_coordref.h"
#include "main/server_connection.h"
#include "schema/rasters.h"
#include "streams/raster_load/pyramid_build.h"
#include "streams/raster_load/pyramid_levels.h"
#include "streams/raster_load/pyramid_save.h"
#include "streams/raster_load/raster_mosaic.h"
#include "streams/raster_load/raster_wire.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_dbrasters.h"
#include "vlm_dbstream.h"
#include "vlm_dbtiles.h"
#include "vlm_pixel_codec.h"
#include "vlm_raster_attr_api.h"
#include "vlm_raster_tile.h"
#include "vlm_record_checks.h"
#include "vlm_tile_buffer.h"

namespace
{

constexpr VL_ERROR_CODE kNetwork = -10;
constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kInvalid = -66;
constexpr VL_ERROR_CODE kMosaicRefused = -303;
constexpr VL_ERROR_CODE kRasterOutOfRange = -229;
constexpr VL_ERROR_CODE kNoRowsUpdated = -1005;
constexpr VL_ERROR_CODE kNoRaster = -235;
constexpr int32_t kCompressionObject = 6;
constexpr int32_t kAutoLevelFlag = 0x200;
constexpr int32_t kColormapFlag = 0x2000;
constexpr int32_t kSkipLevelOneFlag = 0x4000;
// Stored bytes of the load's tiles kept for its pyramid build, in large
// values a connection may hold in memory (BLOBMEM).
constexpr size_t kCachedValues = 64;

// What one load holds, freed on every path.
struct Load {
  VL_RASTERATTR attribute{};
  std::vector<unsigned char> colormap;
  VL_RASBANDINFO *bands = nullptr;
  int32_t band_count = 0;
  VL_COORDREF *column_coordref = nullptr;
  std::vector<unsigned char> room; // a received tile after its 4 length bytes
  Stored_Tile_Cache stored;
  Raster_Mosaic mosaic;
  bool mosaicking = false;

  explicit Load(size_t cache_budget) : stored(cache_budget) {}
  Load(const Load &) = delete;
  Load &operator=(const Load &) = delete;
  ~Load()
  {
    if (bands)
      rasterband_free_list(band_count, bands);
    if (column_coordref)
      GkCoordRefFree(column_coordref);
  }
};

// The band of number `sequence` as the attribute describes it.
VL_RASBANDINFO band_of(const VL_RASTERATTR &a, int32_t column_id, int32_t sequence, bool colormap,
                       bool automatic, bool origin)
{
  VL_RASBANDINFO band{};
  std::memcpy(band.tag, "BnD", 4);
  band.rastercolumn_id = column_id;
  band.sequence_nbr = sequence;
  int32_t flags = (a.max_level << 16) | (a.interpolation & 0x7);
  if (a.flags & VL_RASTERATTR_SKIP_LEVEL_ONE)
    flags |= kSkipLevelOneFlag;
  if (colormap)
    flags |= kColormapFlag;
  if (origin)
    flags |= SV_BAND_IMAGE_ORIGIN;
  if (automatic)
    flags |= kAutoLevelFlag;
  band.band_flags = flags;
  band.band_types = VLS_PIXEL_WORD(a.pixel_type, a.compression & 0x3F);
  band.band_width = a.band_width;
  band.band_height = a.band_height;
  band.tile_width = a.tile_width;
  band.tile_height = a.tile_height;
  band.extent = a.extent;
  if (origin) {
    band.block_origin_x = a.block_origin_x;
    band.block_origin_y = a.block_origin_y;
  } else {
    band.block_origin_x = a.extent.minx;
    band.block_origin_y = a.extent.maxy;
  }
  return band;
}

// The compression property as a band object: the length 8 and the
// property, both 32-bit big-endian.
VL_ERROR_CODE store_compression_property(Server_Connection *conn, const VL_RASBANDINFO &band,
                                         int32_t property)
{
  unsigned char bytes[8];
  const auto put = [&](int32_t at, uint32_t v) {
    for (int32_t i = 0; i < 4; ++i)
      bytes[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
  };
  put(0, 8);
  put(4, static_cast<uint32_t>(property));
  return DB_rasterband_set_serialized_object(conn->dbms, band.rastercolumn_id, band.band_id,
                                             kCompressionObject, bytes, sizeof bytes, 0);
}

// The raster, or the bands of an updated row's raster detached, then each
// band made and added to it.
VL_ERROR_CODE make_raster(Server_Connection *conn, Load &load, int32_t column_id, bool automatic,
                          int32_t *raster_id, SV_RASTER_UPDATE *update)
{
  const VL_RASTERATTR &a = load.attribute;
  VL_RASTERINFO raster{};
  std::memcpy(raster.tag, "RaT", 4);
  raster.rastercolumn_id = column_id;
  raster.raster_id = update ? update->raster_id : 0;
  if (raster.raster_id > 0) {
    if (VL_ERROR_CODE status = rasterband_get_list(conn, column_id, raster.raster_id,
                                                   &update->old_bands, &update->old_count);
        status != 0)
      return status;
    for (int32_t i = 0; i < update->old_count; ++i)
      if (VL_ERROR_CODE status =
              raster_drop_band(conn, column_id, raster.raster_id, update->old_bands[i].band_id);
          status != 0)
        return status;
  } else {
    if (VL_ERROR_CODE status = raster_create(conn, &raster, nullptr); status != 0)
      return status;
    if (update) {
      update->raster_id = raster.raster_id;
      update->new_raster = 1;
    }
  }
  *raster_id = raster.raster_id;
  const bool origin =
      ((a.flags & VL_RASTERATTR_ORIGIN_SET) || a.import_mode != 0) && load.column_coordref;
  const int32_t code = static_cast<int32_t>(a.compression & 0x3F);
  const auto property = static_cast<int16_t>(a.compression >> 16);
  const SV_BAND_BLOCK colormap{load.colormap.empty() ? nullptr : load.colormap.data(),
                               static_cast<int32_t>(load.colormap.size())};
  for (int32_t n = 1; n <= a.num_bands; ++n) {
    VL_RASBANDINFO band = band_of(a, column_id, n, !load.colormap.empty(), automatic, origin);
    VL_ERROR_CODE status = rasterband_create(conn, &band, 0, colormap);
    if (status == 0 &&
        (code == VL_COMPRESSION_JP2 || (code == VL_COMPRESSION_JPEG && property > 0)))
      status = store_compression_property(conn, band, property);
    if (status == 0)
      status = raster_add_band(conn, column_id, raster.raster_id, band.band_id, 0);
    if (status != 0)
      return status;
  }
  return rasterband_get_list(conn, column_id, raster.raster_id, &load.bands, &load.band_count);
}

// Everything before the band list goes out: checks, the raster column,
// the automatic level, the raster and its bands.
// A mosaic into the row's raster: its bands grown to take the new image.
VL_ERROR_CODE prepare_mosaic(Server_Connection *conn, Load &load, int32_t column_id,
                             int32_t *raster_id, SV_RASTER_UPDATE *update)
{
  if (update->raster_id < 1)
    return kRasterOutOfRange;
  *raster_id = update->raster_id;
  load.mosaicking = true;
  VL_ERROR_CODE status = rasterband_get_list(conn, column_id, update->raster_id, &update->old_bands,
                                             &update->old_count);
  if (status == 0)
    status = load.mosaic.prepare(conn, load.attribute, load.column_coordref != nullptr, update);
  if (status == kMosaicRefused)
    update->refused = 1;
  if (status == 0)
    status = rasterband_get_list(conn, column_id, update->raster_id, &load.bands, &load.band_count);
  return status;
}

VL_ERROR_CODE prepare(Server_Stream *stream, Load &load, int32_t column_id, int32_t *raster_id,
                      SV_RASTER_UPDATE *update)
{
  VL_RASTERATTR &a = load.attribute;
  if (a.mosaic_mode != 0 && !update)
    return kMosaicRefused;
  if (VL_ERROR_CODE status = raster_wire::check_sizes(a); status != 0)
    return status;
  int32_t stream_column = 0;
  if (DB_stream_get_rastercolumn_id(stream->dbms_stream, &stream_column) != 0 ||
      stream_column < 1 || stream_column != column_id)
    return kInvalid;
  VL_RASCOLINFO column{};
  VL_ERROR_CODE status = rastercolumn_get_by_id(stream->connection, column_id, &column);
  load.column_coordref = column.coordref;
  if (status != 0)
    return status;
  if ((status = raster_wire::check_origin(a, load.column_coordref != nullptr)) != 0)
    return status;
  const bool automatic = a.max_level == -1 && a.mosaic_mode == 0;
  if (automatic && (status = S_pyramid_auto_level(a.band_width, a.band_height, &a.max_level)) != 0)
    return status;
  if (a.mosaic_mode == 0 && a.max_level > 0 && (a.interpolation < 1 || a.interpolation > 3))
    return kInvalid;
  if (update) {
    update->rastercolumn_id = column_id;
    if (S_raster_update_query_id(stream, update) != 0)
      return kNoRowsUpdated;
  }
  if (a.mosaic_mode != 0)
    return prepare_mosaic(stream->connection, load, column_id, raster_id, update);
  return make_raster(stream->connection, load, column_id, automatic, raster_id, update);
}

// An update of the pyramid settings alone: each band of the row's raster
// altered, the stored levels that no longer hold hidden, and the levels
// from the first one to rebuild made again from the stored tiles.
VL_ERROR_CODE update_pyramids(Server_Stream *stream, Load &load, int32_t column_id,
                              SV_RASTER_UPDATE *update)
{
  Server_Connection *conn = stream->connection;
  VL_RASTERATTR &a = load.attribute;
  update->rastercolumn_id = column_id;
  if (S_raster_update_query_id(stream, update) != 0)
    return kNoRowsUpdated;
  if (update->raster_id < 1)
    return kNoRaster;
  if (a.max_level < -1 || a.max_level > 0x7FFF || a.interpolation < 0 || a.interpolation > 3)
    return kInvalid;
  VL_ERROR_CODE status = rasterband_get_list(conn, column_id, update->raster_id, &update->old_bands,
                                             &update->old_count);
  if (status != 0 || update->old_count < 1)
    return status != 0 ? status : kInvalid;
  const bool automatic = a.max_level == -1;
  if (automatic &&
      (status = S_pyramid_auto_level(update->old_bands[0].band_width,
                                     update->old_bands[0].band_height, &a.max_level)) != 0)
    return status;
  if (a.max_level > 0 && (a.interpolation < 1 || a.interpolation > 3))
    return kInvalid;
  update->attributes_only = 1;
  update->first_level = INT32_MAX;
  for (int32_t i = 0; i < update->old_count; ++i) {
    const VL_RASBANDINFO &stored = update->old_bands[i];
    if ((stored.band_flags & kColormapFlag) && a.max_level > 0 && a.interpolation != 1) {
      VLS_print_vlmerr(&conn->error_log, 0,
                       "S_read_and_insert_raster: invalid interpolation method for "
                       "indexed-color images.\n");
      return kInvalid;
    }
  }
  for (int32_t i = 0; i < update->old_count; ++i) {
    const VL_RASBANDINFO &stored = update->old_bands[i];
    VL_RASBANDINFO band = stored;
    band.statistics = nullptr;
    band.colormap = nullptr;
    band.transforms = nullptr;
    band.metadata = nullptr;
    int32_t flags = stored.band_flags & ~(0x7FFF0000 | kSkipLevelOneFlag | kAutoLevelFlag | 0x7);
    flags |= (a.max_level << 16) | (a.interpolation & 0x7);
    if (a.flags & VL_RASTERATTR_SKIP_LEVEL_ONE)
      flags |= kSkipLevelOneFlag;
    if (automatic)
      flags |= kAutoLevelFlag;
    band.band_flags = flags;
    int32_t first = 1;
    if ((status = S_rasterband_save_pyramid(conn->dbms, &stored, &band, 0, nullptr, nullptr, &first,
                                            &conn->error_log)) != 0 ||
        (status = rasterband_alter(conn, &band, SV_BAND_BLOCK{}, SV_BAND_BLOCK{}, SV_BAND_BLOCK{},
                                   SV_BAND_BLOCK{}, nullptr)) != 0)
      return status;
    update->first_level = first < update->first_level ? first : update->first_level;
  }
  if ((status = rasterband_get_list(conn, column_id, update->raster_id, &load.bands,
                                    &load.band_count)) != 0)
    return status;
  status = S_build_pyramids(stream->dbms_stream, load.bands, load.band_count, &a, nullptr,
                            update->first_level, nullptr);
  if (status == -51)
    stream->error = DB_stream_get_xerr(stream->dbms_stream);
  return status;
}

// Wire step 3: 0, the band count and the bands.
VL_ERROR_CODE send_bands(CHANLSYS *channel, const Load &load)
{
  if (CH_write_long(channel, 0) != 0 || CH_write_long(channel, load.band_count) != 0 ||
      (load.band_count > 0 &&
       CH_write_rasterband_list(channel, load.bands, load.band_count) != 0) ||
      CH_flush(channel) != 0)
    return kNetwork;
  return 0;
}

bool owns_band(const Load &load, int32_t band_id)
{
  for (int32_t i = 0; i < load.band_count; ++i)
    if (load.bands[i].band_id == band_id)
      return true;
  return false;
}

// The levels a load takes tiles of: level 0, and in import mode (whose
// pyramid comes with the tiles, none being built) every level the bands
// keep.
int32_t highest_level_sent(const Load &load)
{
  if (load.attribute.import_mode == 0 || load.mosaicking || load.band_count < 1)
    return 0;
  return DB_RASBAND_MAX_LEVEL(load.bands[0].band_flags);
}

// Stores a received tile of one of the raster's bands as the client
// encoded it.
VL_ERROR_CODE store_tile(Server_Stream *stream, Load &load, const VL_RASTILEINFO &tile,
                         unsigned char *room)
{
  if (!owns_band(load, tile.rasterband_id) || tile.level < 0 ||
      tile.level > highest_level_sent(load))
    return kInvalid;
  const VL_ERROR_CODE status =
      load.mosaicking ? load.mosaic.store(stream->dbms_stream, tile.rasterband_id, tile.row,
                                          tile.column, tile.pixel_data, tile.data_length, room)
                      : DB_execute_insert_tile(stream->dbms_stream, tile.rasterband_id, tile.row,
                                               tile.column, tile.level, room, tile.data_length);
  if (status != 0) {
    stream->error = DB_stream_get_xerr(stream->dbms_stream);
    return status;
  }
  if (load.attribute.max_level > 0 && !load.mosaicking && tile.level == 0)
    load.stored.keep(tile.rasterband_id, 0, tile.row, tile.column, tile.pixel_data,
                     tile.data_length);
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE S_read_and_insert_raster(CHANLSYS *channel, Server_Stream *stream,
                                                  VL_RASTERATTR *cell, int32_t *rastercolumn_id,
                                                  int32_t *raster_id, SV_RASTER_UPDATE *update)
{
  *rastercolumn_id = 0;
  *raster_id = 0;
  const int32_t blob_memory = stream->connection->blob_memory;
  Load load(kCachedValues * static_cast<size_t>(blob_memory > 0 ? blob_memory : 0));
  int32_t column_id = 0;
  VL_ERROR_CODE status =
      raster_wire::read_attribute(channel, &column_id, &load.attribute, load.colormap);
  if (status == kNetwork) {
    stream->error.vlm_error = kNetwork;
    return kNetwork;
  }
  if (status == 0 && stream->tile_buffer == nullptr)
    status = kNoMemory;
  if (status == 0) {
    try {
      load.room.resize(static_cast<size_t>(RB_get_buffer_size(stream->tile_buffer->tiles)) +
                       raster_wire::kLengthBytes);
    } catch (const std::bad_alloc &) {
      status = kNoMemory;
    }
  }
  const VL_RASTERATTR &a = load.attribute;
  if (status == 0 && update && a.band_width == 0 && a.band_height == 0 && a.is_max_level_set != 0) {
    // The pyramid settings alone: one status ends the exchange.
    status = update_pyramids(stream, load, column_id, update);
    *rastercolumn_id = column_id;
    *raster_id = update->raster_id;
    *cell = load.attribute;
    cell->raster_id = update->raster_id;
    cell->rascol_id = column_id;
    if (CH_write_long(channel, status) != 0 || CH_flush(channel) != 0) {
      stream->error.vlm_error = kNetwork;
      return kNetwork;
    }
    return status;
  }
  if (status == 0)
    status = prepare(stream, load, column_id, raster_id, update);
  if (status != 0) {
    if (CH_write_long(channel, status) != 0 || CH_flush(channel) != 0)
      stream->error.vlm_error = kNetwork;
    return status;
  }
  *rastercolumn_id = column_id;
  *cell = load.attribute;
  cell->raster_id = *raster_id;
  cell->rascol_id = column_id;
  if ((status = send_bands(channel, load)) != 0) {
    stream->error.vlm_error = kNetwork;
    return status;
  }
  status = raster_wire::receive_tiles(channel, stream->tile_buffer->tiles, load.room,
                                      [&](const VL_RASTILEINFO &tile, unsigned char *room) {
                                        return store_tile(stream, load, tile, room);
                                      });
  if (status != 0) {
    if (status == kNetwork)
      stream->error.vlm_error = kNetwork;
    return status;
  }
  if (load.mosaicking) {
    if ((status = load.mosaic.finish(stream->connection, load.bands, load.band_count, update)) != 0)
      return status;
    if (load.attribute.import_mode != 0)
      return 0;
    // The bands keep their pyramid settings; the tiles over the new image
    // are rebuilt below the first level, every tile from it on.
    VL_RASTERATTR levels = load.attribute;
    levels.max_level = load.bands[0].band_flags >> 16;
    levels.interpolation = load.bands[0].band_flags & 0x7;
    status = S_build_pyramids(stream->dbms_stream, load.bands, load.band_count, &levels,
                              update->level1_range, update->first_level, nullptr);
  } else if (load.attribute.import_mode != 0) {
    return 0;
  } else {
    status = S_build_pyramids(stream->dbms_stream, load.bands, load.band_count, &load.attribute,
                              nullptr, 1, &load.stored);
  }
  if (status == -51)
    stream->error = DB_stream_get_xerr(stream->dbms_stream);
  return status;
}

extern "C" VL_ERROR_CODE S_refuse_raster_load(CHANLSYS *channel, Server_Stream *stream,
                                              VL_ERROR_CODE status)
{
  int32_t column_id = 0;
  VL_RASTERATTR attribute{};
  std::vector<unsigned char> colormap;
  if (raster_wire::read_attribute(channel, &column_id, &attribute, colormap) == kNetwork ||
      CH_write_long(channel, status) != 0 || CH_flush(channel) != 0) {
    stream->error.vlm_error = kNetwork;
    return kNetwork;
  }
  return status;
}
