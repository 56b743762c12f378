// The block mask of a band: one bit per level-0 tile, stored encoded as
// the band object of type 1.
#include <cstring>
#include <new>
#include <vector>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "tables/rasters/band_object_rows.h"
#include "tables/rasters/raster_names.h"
#include "tables/rasters/tile_grid.h"
#include "vlm_files.h"
#include "vlm_dbrasters.h"
#include "vlm_dbtrans.h"
#include "vlm_errlog.h"

namespace
{

constexpr int32_t kNoData = 1403;
constexpr int32_t kNull = 1405;
constexpr const char *kWriteLine = "DB_rasterband_set_bitmap_mask: error (%d).\n";

int32_t delete_mask(DB_INSTANCE *instance, const DB_RASTER_TABLE_NAMES &names, int32_t band_id)
{
  RasterStatement statement(instance);
  int32_t type = DB_BAND_OBJECT_MASK;
  if (statement.prepare("DELETE FROM " + names.auxiliary +
                            " WHERE rasterband_id = :rasterband_id AND type = :type",
                        2, 0) != 0 ||
      statement.bind(":rasterband_id", &band_id) != 0 || statement.bind(":type", &type) != 0 ||
      statement.execute(true) != 0) {
    return statement.fail(kWriteLine);
  }
  return 0;
}

// The length of an encoded mask read into a buffer of `size`: the plain
// form (its first word the bit count) is exactly its serialized length.
int32_t encoded_length(const unsigned char *buffer, int32_t size, int32_t width, int32_t height)
{
  int32_t first = 0;
  std::memcpy(&first, buffer, sizeof first);
  if (int64_t{first} == int64_t{width} * height)
    return VLS_raster_bitmap_get_serialized_length(width, height);
  return size;
}

} // namespace

extern "C" VL_ERROR_CODE DB_rasterband_set_bitmap_mask(DB_INSTANCE *instance,
                                                       const VL_RASBANDINFO *band,
                                                       const Raster_Bitmap *mask)
{
  db_clear_vlm_error(instance);
  if (!band)
    return -65;
  DB_RASTER_TABLE_NAMES names;
  if (int32_t status = db_raster_names_by_id(instance, band->rastercolumn_id, &names); status != 0)
    return status;
  if (!mask)
    return delete_mask(instance, names, band->band_id);
  unsigned char *encoded = nullptr;
  int32_t size = 0, length = 0;
  if (int32_t status = VLS_raster_bitmap_encode(mask, &encoded, &size, &length); status != 0)
    return status == -999 ? -12 : status;
  const int32_t status = db_band_object_store(instance, names, band->band_id,
                                              DB_BAND_OBJECT_MASK, encoded, length, kWriteLine);
  VLS_buffer_free(encoded, size);
  return status == 0 ? DB_trans_def_commit(instance) : status;
}

extern "C" VL_ERROR_CODE DB_rasterband_get_bitmap_mask(DB_INSTANCE *instance,
                                                       const VL_RASBANDINFO *band,
                                                       Raster_Bitmap **mask, int32_t *width,
                                                       int32_t *height)
{
  if (!band || !mask || !width || !height)
    return -65;
  *mask = nullptr;
  db_clear_vlm_error(instance);
  const TileRange grid = db_band_tile_grid(*band, false);
  const int64_t columns = grid.last_column - grid.first_column + 1;
  const int64_t rows = grid.last_row - grid.first_row + 1;
  if (columns < 1 || rows < 1 || columns > INT32_MAX || rows > INT32_MAX)
    return -304;
  *width = static_cast<int32_t>(columns);
  *height = static_cast<int32_t>(rows);
  const int32_t size = VLS_raster_bitmap_get_encoded_length(*width, *height);
  if (size <= 0)
    return -304;
  if (size > DB_BAND_MASK_MAX_BYTES)
    return 0;
  DB_RASTER_TABLE_NAMES names;
  if (int32_t status = db_raster_names_by_id(instance, band->rastercolumn_id, &names); status != 0)
    return status;
  std::vector<unsigned char> buffer;
  try {
    buffer.resize(size);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  RasterStatement statement(instance);
  int32_t band_id = band->band_id, type = DB_BAND_OBJECT_MASK;
  uint16_t cut = 0;
  int32_t status = db_band_object_select(statement, names, &band_id, &type);
  if (status == 0)
    status = statement.define_bytes(1, buffer.data(), size, &cut);
  if (status == 0)
    status = statement.execute_and_fetch();
  if (status == kNoData || status == kNull)
    return 0;
  if (status != 0)
    return statement.fail("DB_rasterband_get_bitmap_mask() OCI error (%d).\n");
  if (cut != 0)
    return -304;
  *mask = VLS_raster_bitmap_decode(buffer.data(), encoded_length(buffer.data(), size, *width, *height),
                                   *width, *height);
  return *mask ? 0 : -304;
}
