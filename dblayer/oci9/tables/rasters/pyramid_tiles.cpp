// Tiles by pyramid level: hidden and restored under the negated band id,
// deleted from a level up, and every level of a band deleted.
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "tables/rasters/band_tiles.h"
#include "tables/rasters/raster_names.h"
#include "tables/rasters/raster_statement.h"
#include "tables/rasters/tile_grid.h"
#include "tables/rasters/tile_slices.h"
#include "vlm_dbrasters.h"
#include "vlm_dbtrans.h"
#include "vlm_errlog.h"

namespace
{

// Tiles hidden or restored between two commits outside a user transaction.
constexpr int64_t kTilesPerCommit = 200;

// The key the level statements bind by address.
struct LevelKey {
  int32_t band_id = 0;
  int32_t level = 0;
  int64_t row = 0;
  int64_t first_column = 0;
  int64_t last_column = 0;
};

int32_t bind_key(RasterStatement &statement, LevelKey &key, bool with_first_column)
{
  int32_t status = statement.bind(":rasterband_id", &key.band_id);
  if (status == 0)
    status = statement.bind(":rrd_factor", &key.level);
  if (status == 0)
    status = statement.bind(":row_nbr", &key.row);
  if (status == 0 && with_first_column)
    status = statement.bind(":min_col_nbr", &key.first_column);
  if (status == 0)
    status = statement.bind(with_first_column ? ":max_col_nbr" : ":col_nbr", &key.last_column);
  return status;
}

// Hides (restore false) or restores the pyramid tiles.
int32_t set_visible(DB_INSTANCE *instance, const VL_RASBANDINFO *band, const int64_t *range,
                    int32_t from_level, bool restore)
{
  constexpr const char *kErrorLine = "S_pyramid_set_visible OCI Error (%d)\n";
  if (!band)
    return -65;
  const int32_t levels = DB_RASBAND_MAX_LEVEL(band->band_flags);
  if (levels == 0)
    return 0;
  DB_RASTER_TABLE_NAMES names;
  if (int32_t status = db_raster_names_by_id(instance, band->rastercolumn_id, &names); status != 0)
    return status;
  RasterStatement statement(instance);
  LevelKey key;
  key.band_id = restore ? -band->band_id : band->band_id;
  if (statement.prepare("UPDATE " + names.block +
                            " SET    rasterband_id = -rasterband_id WHERE  rasterband_id = "
                            ":rasterband_id        AND rrd_factor = :rrd_factor        AND "
                            "row_nbr = :row_nbr       AND col_nbr >= :min_col_nbr       AND "
                            "col_nbr <= :max_col_nbr",
                        5, 0) != 0 ||
      bind_key(statement, key, true) != 0) {
    return statement.fail(kErrorLine);
  }
  TileRange level_range = db_next_level(db_band_tile_grid(*band, true));
  TileRange current = range ? db_tile_range(range) : level_range;
  bool meets = false;
  int64_t tiles = 0;
  bool committed = false;
  for (key.level = 1; key.level <= levels; ++key.level) {
    if (range && !meets)
      meets = db_ranges_meet(current, level_range);
    if (key.level == from_level)
      current = level_range;
    const bool skipped = levels >= from_level && key.level < from_level && (!range || !meets);
    if (!skipped) {
      key.first_column = current.first_column;
      key.last_column = current.last_column;
      for (key.row = current.first_row; key.row <= current.last_row; ++key.row) {
        tiles += current.last_column - current.first_column + 1;
        committed = tiles >= kTilesPerCommit;
        if (committed)
          tiles = 0;
        if (statement.execute(committed) != 0)
          return statement.fail(kErrorLine);
      }
    }
    level_range = db_next_level(level_range);
    current = db_next_level(current);
  }
  return committed ? 0 : DB_trans_def_commit(instance);
}

// Deletes tiles level by level from from_level up (level 0 too in band
// mode), and with a caller's range the tiles of that range on levels 1 to
// from_level - 1. `hidden` deletes the hidden copies.
int32_t delete_levels(DB_INSTANCE *instance, const VL_RASBANDINFO &band, const int64_t *range,
                      int32_t from_level, bool pyramid_mode, bool hidden)
{
  constexpr const char *kErrorLine = "S_delete_tiles OCI Error (%d)\n";
  const int32_t levels = DB_RASBAND_MAX_LEVEL(band.band_flags);
  if (range && levels == 0)
    return 0;
  DB_RASTER_TABLE_NAMES names;
  if (int32_t status = db_raster_names_by_id(instance, band.rastercolumn_id, &names); status != 0)
    return status;
  const std::string head =
      "DELETE " + db_block_index_hint(names) + " FROM " + names.block +
      " WHERE  rasterband_id = :rasterband_id        AND rrd_factor = :rrd_factor ";
  const int64_t step = db_tiles_per_statement(band);
  LevelKey key;
  key.band_id = hidden ? -band.band_id : band.band_id;

  if (range && from_level > 1) {
    RasterStatement statement(instance);
    if (statement.prepare(head + "      AND row_nbr = :row_nbr       AND col_nbr >= :min_col_nbr "
                                 "      AND col_nbr <= :max_col_nbr",
                          5, 0) != 0 ||
        bind_key(statement, key, true) != 0) {
      return statement.fail(kErrorLine);
    }
    TileRange current = db_tile_range(range);
    for (key.level = 1; key.level < from_level && key.level <= levels; ++key.level) {
      key.first_column = current.first_column;
      for (key.row = current.first_row; key.row <= current.last_row; ++key.row) {
        const int32_t status = db_for_each_column_slice(
            current.first_column, current.last_column, step, [&](int64_t last) {
              key.last_column = last;
              return statement.execute(true);
            });
        if (status != 0)
          return statement.fail(kErrorLine);
      }
      current = db_next_level(current);
    }
  }
  if (from_level > levels)
    return 0;
  if (db_band_extent_valid(band) && band.band_width == 1 && band.band_height == 1)
    return 0;

  RasterStatement statement(instance);
  if (statement.prepare(head + "       AND row_nbr = :row_nbr AND col_nbr <= :col_nbr", 4, 0) != 0 ||
      bind_key(statement, key, false) != 0) {
    return statement.fail(kErrorLine);
  }
  TileRange current = db_band_tile_grid(band, true);
  for (key.level = 0; key.level <= levels; ++key.level, current = db_next_level(current)) {
    if ((pyramid_mode && key.level == 0) || key.level < from_level ||
        (key.level == 1 && (band.band_flags & VL_RASBAND_AUTO_PYRAMID))) {
      continue;
    }
    for (key.row = current.first_row; key.row <= current.last_row; ++key.row) {
      const int32_t status = db_for_each_column_slice(
          current.first_column, current.last_column, step, [&](int64_t last) {
            key.last_column = last;
            return statement.execute(true);
          });
      if (status != 0)
        return statement.fail(kErrorLine);
    }
  }
  return 0;
}

} // namespace

int32_t db_rasterband_delete_data(DB_INSTANCE *instance, const VL_RASBANDINFO *band)
{
  return delete_levels(instance, *band, nullptr, 0, false, false);
}

extern "C" VL_ERROR_CODE DB_rasterband_save_pyramid(DB_INSTANCE *instance,
                                                    const VL_RASBANDINFO *band,
                                                    const int64_t *range, int32_t level)
{
  return set_visible(instance, band, range, level, false);
}

extern "C" VL_ERROR_CODE DB_rasterband_restore_pyramid(DB_INSTANCE *instance,
                                                       const VL_RASBANDINFO *band,
                                                       const int64_t *range, int32_t level)
{
  return set_visible(instance, band, range, level, true);
}

extern "C" VL_ERROR_CODE DB_rasterband_delete_pyramid(DB_INSTANCE *instance,
                                                      const VL_RASBANDINFO *band,
                                                      const int64_t *range, int32_t level,
                                                      int32_t positive)
{
  if (!band)
    return -65;
  return delete_levels(instance, *band, range, level, true, positive == 0);
}
