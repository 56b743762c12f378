// The raster block of an export record written: its header, bands and
// colour maps from the raster attribute, then one tile block for every
// position of every stored level, the tiles taken from tile queries on the
// export query (level 0) and on a stream of the handle's own (higher
// levels).
#include "export/rasters/vlmx_rasters.h"
#include "export/volumes/vlx_volume.h"

#include "vlm_fetch_api.h"
#include "vlm_query_api.h"
#include "vlm_raster_attr.h"
#include "vlm_raster_attr_api.h"
#include "vlm_raster_band_attachments.h"
#include "vlm_raster_blocks.h"
#include "vlm_raster_info_api.h"
#include "vlm_raster_tile_api.h"
#include "vlm_stream_api.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr VL_ERROR_CODE kFailed = -1;
constexpr VL_ERROR_CODE kFinished = -4;
constexpr VL_ERROR_CODE kNullPointer = -65;
constexpr VL_ERROR_CODE kInvalidValue = -66;
constexpr int32_t kColormapFlag = 0x2000;
constexpr int32_t kBandFastest = 2;
constexpr uint32_t kNameMaximum = 64;

XDRBUF *stream_of(VL_VLMXINFO *handle)
{
  XDRBUF *stream = nullptr;
  if (handle->volinfo == nullptr || VLXVOLINFO_get_xdrbufinfo(handle->volinfo, &stream) != 0)
    return nullptr;
  return stream;
}

bool write_long(XDRBUF *stream, int32_t value)
{
  return XDRBUF_long(stream, &value) != 0;
}

bool write_double(XDRBUF *stream, double value)
{
  return XDRBUF_double(stream, &value) != 0;
}

// A name field of 64 bytes, which need not end inside it.
bool write_name(XDRBUF *stream, const char (&field)[64])
{
  char text[kNameMaximum + 1] = {};
  std::memcpy(text, field, strnlen(field, sizeof field));
  char *cursor = text;
  return XDRBUF_string(stream, &cursor, kNameMaximum) != 0;
}

bool write_empty_tile(XDRBUF *stream)
{
  return write_long(stream, 0);
}

// The band's colour map from the copy the band hands out.
VL_ERROR_CODE write_colormap(XDRBUF *stream, VL_RASBANDINFO *band)
{
  int32_t type = 0, data_type = 0, entries = 0;
  void *data = nullptr;
  if (const VL_ERROR_CODE status =
          VL_rasbandinfo_get_colormap_API(band, &type, &data_type, &entries, &data);
      status != 0)
    return status;
  const int32_t wide = data_type == VLS_COLORMAP_SHORT ? 2 : 1;
  const int64_t size = int64_t{type == 2 ? 4 : 3} * entries * wide;
  const bool written =
      size <= INT32_MAX && write_long(stream, type) && write_long(stream, wide == 2 ? 1 : 0) &&
      write_long(stream, entries) && write_long(stream, static_cast<int32_t>(size)) &&
      XDRBUF_opaque(stream, static_cast<char *>(data), static_cast<uint32_t>(size)) != 0;
  VL_rasbandinfo_free_colormap_API(data);
  return written ? 0 : kFailed;
}

// The position of a tile in the level's grid, or -1 for one outside it.
int64_t position_of(const VL_RASTERATTR &attr, const VL_RASTILEINFO &tile, int32_t across,
                    int32_t down)
{
  int32_t band = -1;
  for (int32_t i = 0; i < attr.num_bands && band < 0; ++i)
    if (attr.band_list[i] != nullptr && attr.band_list[i]->band_id == tile.rasterband_id)
      band = i;
  if (band < 0 || tile.row < 0 || tile.row >= down || tile.column < 0 || tile.column >= across)
    return -1;
  return (int64_t{band} * down + tile.row) * across + tile.column;
}

// A column name that can stand in a where clause as it is.
bool plain_identifier(const char *name)
{
  if (!(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
    return false;
  for (const char *at = name; *at != '\0'; ++at)
    if (!(std::isalnum(static_cast<unsigned char>(*at)) || *at == '_' || *at == '$'))
      return false;
  return true;
}

// The tiles of the levels above 0: the raster's row queried again on the
// handle's own stream, then one tile query per level.
VL_ERROR_CODE write_pyramid(VL_VLMXINFO *handle, VL_RASTERATTR *attr,
                            const std::vector<int32_t> &across, const std::vector<int32_t> &down)
{
  if (handle->rascolinfo == nullptr || handle->connection == nullptr)
    return kNullPointer;
  char column[sizeof handle->rascolinfo->raster_column + 1] = "";
  std::memcpy(column, handle->rascolinfo->raster_column,
              strnlen(handle->rascolinfo->raster_column, sizeof column - 1));
  if (!plain_identifier(column))
    return kInvalidValue;
  VL_ERROR_CODE status = handle->raster_stream != nullptr
                             ? VL_stream_close_API(handle->raster_stream, 1)
                             : VL_stream_create_API(handle->connection, &handle->raster_stream);
  if (status != 0)
    return status;
  std::string where = std::string(column) + " = " + std::to_string(attr->raster_id);
  // The table the handle was opened on, else the raster column's.
  std::string table = handle->table_name;
  if (table.empty()) {
    const VL_RASCOLINFO &raster = *handle->rascolinfo;
    const std::string owner(raster.owner, strnlen(raster.owner, sizeof raster.owner));
    table = (owner.empty() ? "" : owner + ".") +
            std::string(raster.table_name, strnlen(raster.table_name, sizeof raster.table_name));
  }
  char *tables[] = {table.data()};
  char *columns[] = {column};
  VL_SQL_CONSTRUCT construct = {1, tables, where.data()};
  VL_STREAM *stream = handle->raster_stream;
  status = VL_stream_query_API(stream, 1, columns, &construct);
  if (status == 0)
    status = VL_stream_execute_API(stream);
  if (status == 0) {
    status = VL_stream_fetch_API(stream);
    if (status == kFinished)
      status = 0;
  }
  if (status != 0)
    return status;
  VL_RASCONSTRAINT constraint{};
  if ((status = VLS_initialize_rasconstraint(&constraint)) != 0)
    return status;
  status = VL_rasconstraint_set_interleave_API(&constraint, kBandFastest);
  for (size_t level = 1; status == 0 && level < across.size(); ++level) {
    const auto at = static_cast<int32_t>(level);
    status = VL_rasconstraint_set_level_API(&constraint, at);
    if (status == 0)
      status =
          VL_rasconstraint_set_envelope_API(&constraint, 0, 0, across[level] - 1, down[level] - 1);
    if (status == 0)
      status = VL_stream_query_raster_tile_API(stream, &constraint);
    if (status == 0)
      status =
          VLS_vlmxfile_XDR_write_level_tiles(handle, attr, stream, at, across[level], down[level]);
  }
  std::free(constraint.band_list);
  return status;
}

} // namespace

extern "C" bool_t VLS_vlmxfile_encode_rasterband(XDRBUF *stream, const VL_RASBANDINFO *band)
{
  return write_long(stream, band->band_id) && write_long(stream, band->sequence_nbr) &&
         write_long(stream, band->cdate) && write_long(stream, band->mdate) &&
         write_long(stream, band->band_flags) && write_long(stream, band->band_types) &&
         write_long(stream, band->band_width) && write_long(stream, band->band_height) &&
         write_long(stream, band->tile_width) && write_long(stream, band->tile_height) &&
         write_double(stream, band->block_origin_x) && write_double(stream, band->block_origin_y) &&
         write_long(stream, band->raster_id) && write_long(stream, band->rastercolumn_id) &&
         write_double(stream, band->extent.minx) && write_double(stream, band->extent.miny) &&
         write_double(stream, band->extent.maxx) && write_double(stream, band->extent.maxy) &&
         write_name(stream, band->band_name);
}

extern "C" bool_t VLS_vlmxfile_encode_rastertile(XDRBUF *stream, const VL_RASTILEINFO *tile)
{
  const int32_t length =
      tile->pixel_data != nullptr && tile->data_length > 0 ? tile->data_length : 0;
  return write_long(stream, length) &&
         (length == 0 || XDRBUF_opaque(stream, reinterpret_cast<char *>(tile->pixel_data),
                                       static_cast<uint32_t>(length)) != 0);
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_XDR_write_level_tiles(VL_VLMXINFO *handle,
                                                            VL_RASTERATTR *attr, VL_STREAM *source,
                                                            int32_t level, int32_t tiles_across,
                                                            int32_t tiles_down)
{
  (void)level;
  XDRBUF *stream = stream_of(handle);
  if (stream == nullptr || !XDRBUF_is_encode(stream))
    return kFailed;
  if (attr == nullptr || source == nullptr)
    return kNullPointer;
  const int64_t total = int64_t{attr->num_bands} * tiles_across * tiles_down;
  int64_t next = 0;
  while (next < total) {
    VL_RASTILEINFO tile{};
    const VL_ERROR_CODE status = VLS_stream_get_raster_tile(source, &tile);
    if (status == kFinished)
      break;
    if (status != 0)
      return status;
    // A tile for a position already written, or outside the grid, has no
    // block of its own.
    const int64_t at = position_of(*attr, tile, tiles_across, tiles_down);
    if (at < next)
      continue;
    for (; next < at; ++next)
      if (!write_empty_tile(stream))
        return kFailed;
    if (!VLS_vlmxfile_encode_rastertile(stream, &tile))
      return kFailed;
    ++next;
  }
  for (; next < total; ++next)
    if (!write_empty_tile(stream))
      return kFailed;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_check_rasterattr(const VL_VLMXINFO *handle,
                                                       const VL_RASTERATTR *attr)
{
  if (const VL_ERROR_CODE status = VLS_rasterattr_ok(attr); status != 0)
    return status;
  if (handle->raster_query_stream == nullptr || attr->num_bands < 1 || attr->band_list == nullptr)
    return kNullPointer;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_XDR_write_rasterattr(VL_VLMXINFO *handle, VL_RASTERATTR *attr)
{
  XDRBUF *stream = stream_of(handle);
  if (stream == nullptr || !XDRBUF_is_encode(stream))
    return kFailed;
  if (const VL_ERROR_CODE status = VLS_vlmxfile_check_rasterattr(handle, attr); status != 0)
    return status;
  int32_t max_level = 0, skip_level1 = 0;
  if (const VL_ERROR_CODE status = VL_rasterattr_get_max_level_API(attr, &max_level, &skip_level1);
      status != 0)
    return status;
  const int32_t release = handle->image.release;
  const int32_t levels_stored = release > 90001 && max_level > 0 ? max_level : 0;
  std::vector<int32_t> across(static_cast<size_t>(levels_stored) + 1);
  std::vector<int32_t> down(across.size());
  for (int32_t level = 0; level <= levels_stored; ++level)
    if (const VL_ERROR_CODE status = VLS_rasterattr_get_image_size_in_tile_by_level(
            attr, &across[static_cast<size_t>(level)], &down[static_cast<size_t>(level)], level);
        status != 0)
      return status;

  if (release > 90001 && !write_long(stream, levels_stored))
    return kFailed;
  char description[64] = {};
  if (attr->raster_info != nullptr)
    std::memcpy(description, attr->raster_info->description,
                strnlen(attr->raster_info->description, sizeof description));
  if (!write_long(stream, attr->raster_id) || !write_name(stream, description))
    return kFailed;
  for (size_t level = 0; level < across.size(); ++level)
    if (!write_long(stream, across[level]) || !write_long(stream, down[level]))
      return kFailed;
  const VL_RASBANDINFO &first = *attr->band_list[0];
  if (!write_long(stream, first.band_flags) || !write_long(stream, first.band_types) ||
      !write_long(stream, attr->num_bands))
    return kFailed;
  for (int32_t i = 0; i < attr->num_bands; ++i) {
    VL_RASBANDINFO *band = attr->band_list[i];
    if (band == nullptr || !VLS_vlmxfile_encode_rasterband(stream, band))
      return kFailed;
    if (release > 90000 && (band->band_flags & kColormapFlag) != 0)
      if (const VL_ERROR_CODE status = write_colormap(stream, band); status != 0)
        return status;
  }

  VL_STREAM *query = handle->raster_query_stream;
  if (const VL_ERROR_CODE status = VL_stream_query_raster_tile_API(query, nullptr); status != 0)
    return status;
  if (const VL_ERROR_CODE status =
          VLS_vlmxfile_XDR_write_level_tiles(handle, attr, query, 0, across[0], down[0]);
      status != 0)
    return status;
  return levels_stored > 0 ? write_pyramid(handle, attr, across, down) : 0;
}
