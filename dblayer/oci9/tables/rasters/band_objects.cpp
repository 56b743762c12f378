// Band objects of types 2 to 6 (statistics, colour map, transform list,
// metadata, compression property) stored and read as bytes, and the
// statistics record through its serialized block.
#include <cstdlib>
#include <cstring>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "tables/rasters/band_object_rows.h"
#include "tables/rasters/raster_names.h"
#include "vlm_dbrasters.h"
#include "vlm_dbtrans.h"
#include "vlm_errlog.h"
#include "vlm_raster_blocks.h"

namespace
{

constexpr int32_t kNoData = 1403;
constexpr int32_t kTruncated = 1406;
constexpr const char *kReadLine = "DB_rasterband_get_serialized_object() OCI error (%d).\n";

bool is_block_type(int32_t type)
{
  return type >= VLS_BAND_OBJECT_STATISTICS && type <= DB_BAND_OBJECT_COMPRESSION;
}

// The room a first read of the type gets.
int32_t initial_size(int32_t type)
{
  switch (type) {
  case VLS_BAND_OBJECT_STATISTICS:
    return 4164;
  case VLS_BAND_OBJECT_COLORMAP:
    return 4116;
  case VLS_BAND_OBJECT_TRANSFORMS:
    return 24760;
  case VLS_BAND_OBJECT_METADATA:
    return 4096;
  default:
    return 8;
  }
}

} // namespace

extern "C" VL_ERROR_CODE DB_rasterband_set_serialized_object(DB_INSTANCE *instance,
                                                             int32_t rastercolumn_id,
                                                             int32_t rasterband_id, int32_t type,
                                                             const void *bytes, int32_t length,
                                                             int32_t commit)
{
  if (!is_block_type(type))
    return -66;
  db_clear_vlm_error(instance);
  if (!bytes || length < 1)
    return -65;
  DB_RASTER_TABLE_NAMES names;
  if (int32_t status = db_raster_names_by_id(instance, rastercolumn_id, &names); status != 0)
    return status;
  if (int32_t status =
          db_band_object_store(instance, names, rasterband_id, type, bytes, length,
                               "DB_rasterband_set_serialized_object() OCI Execute error (%d).\n");
      status != 0) {
    return status;
  }
  if (commit)
    DB_trans_def_commit(instance);
  return 0;
}

extern "C" VL_ERROR_CODE DB_rasterband_get_serialized_object(DB_INSTANCE *instance,
                                                             int32_t rastercolumn_id,
                                                             int32_t rasterband_id, int32_t type,
                                                             void **bytes, int32_t *length)
{
  if (!is_block_type(type))
    return -66;
  if (!bytes || !length)
    return -65;
  *bytes = nullptr;
  *length = 0;
  db_clear_vlm_error(instance);
  DB_RASTER_TABLE_NAMES names;
  if (int32_t status = db_raster_names_by_id(instance, rastercolumn_id, &names); status != 0)
    return status;
  int32_t size = initial_size(type);
  auto *buffer = static_cast<unsigned char *>(std::malloc(size));
  if (!buffer)
    return -12;
  RasterStatement statement(instance);
  int32_t band_id = rasterband_id, object_type = type;
  uint16_t cut = 0;
  int32_t status = db_band_object_select(statement, names, &band_id, &object_type);
  if (status == 0)
    status = statement.define_bytes(1, buffer, size, &cut);
  if (status == 0)
    status = statement.execute_and_fetch();
  if (status == 0 && cut == kTruncated) {
    // The block's head gives its length: read it again whole.
    const uint32_t stated = VLS_rasterband_get_serialized_length(buffer);
    if (stated <= static_cast<uint32_t>(size) || stated > INT32_MAX) {
      std::free(buffer);
      VLS_print_vlmerr(instance->log, 0, kReadLine, kTruncated);
      dberr(instance, DB_ORA_ERROR{kTruncated, "fetched column value was truncated"});
      return -51;
    }
    size = static_cast<int32_t>(stated);
    auto *grown = static_cast<unsigned char *>(std::realloc(buffer, size));
    if (!grown) {
      std::free(buffer);
      return -12;
    }
    buffer = grown;
    status = statement.define_bytes(1, buffer, size, &cut);
    if (status == 0)
      status = statement.execute_and_fetch();
  }
  if (status == kNoData) {
    std::free(buffer);
    return 0;
  }
  if (status != 0) {
    std::free(buffer);
    return statement.fail(kReadLine);
  }
  *bytes = buffer;
  *length = size;
  return 0;
}

extern "C" VL_ERROR_CODE DB_rasterband_set_stats(DB_INSTANCE *instance, VL_RASBANDINFO *band,
                                                 int32_t commit)
{
  if (!band)
    return -65;
  void *block = nullptr;
  int32_t length = 0;
  if (int32_t status = VLS_rasterband_stats_serialize(band->statistics, &block, &length);
      status != 0) {
    return status == -999 ? -12 : status;
  }
  const int32_t status =
      DB_rasterband_set_serialized_object(instance, band->rastercolumn_id, band->band_id,
                                          VLS_BAND_OBJECT_STATISTICS, block, length, commit);
  std::free(block);
  return status;
}

extern "C" VL_ERROR_CODE DB_rasterband_get_stats(DB_INSTANCE *instance, VL_RASBANDINFO *band)
{
  if (!band)
    return -65;
  void *block = nullptr;
  int32_t length = 0;
  if (int32_t status =
          DB_rasterband_get_serialized_object(instance, band->rastercolumn_id, band->band_id,
                                              VLS_BAND_OBJECT_STATISTICS, &block, &length);
      status != 0) {
    return status;
  }
  VL_RASSTATS *stats = nullptr;
  if (block) {
    const uint32_t stated = VLS_rasterband_get_serialized_length(block);
    if (stated <= static_cast<uint32_t>(length))
      stats = VLS_rasterband_stats_deserialize(block, static_cast<int32_t>(stated));
  }
  std::free(block);
  if (!stats)
    return -311;
  VLS_rasterband_stats_free(band->statistics);
  band->statistics = stats;
  return 0;
}
