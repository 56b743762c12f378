// Level-0 tiles of a range: the current tiles or the hidden copies
// deleted, or an update undone by the band's mask.
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "tables/rasters/raster_names.h"
#include "tables/rasters/raster_statement.h"
#include "tables/rasters/tile_grid.h"
#include "tables/rasters/tile_slices.h"
#include "vlm_dbrasters.h"
#include "vlm_dbtrans.h"
#include "vlm_errlog.h"

namespace
{

constexpr const char *kErrorLine = "DB_rasterband_delete_tiles OCI Error (%d)\n";

// The tile key a statement binds by address.
struct TileKey {
  int32_t band_id = 0;
  int32_t hidden_band_id = 0;
  int32_t level = 0;
  int64_t row = 0;
  int64_t first_column = 0;
  int64_t last_column = 0;
  int64_t column = 0;
};

// Deletes the tiles of the range, a slice of each row per statement, each
// committed outside a user transaction. The band id bound is the current
// one, or the hidden one with `hidden`.
int32_t delete_range(DB_INSTANCE *instance, const VL_RASBANDINFO &band,
                     const DB_RASTER_TABLE_NAMES &names, const TileRange &range, bool hidden)
{
  const char *id_name = hidden ? ":negative_rasterband_id" : ":rasterband_id";
  RasterStatement statement(instance);
  TileKey key;
  key.band_id = hidden ? -band.band_id : band.band_id;
  key.first_column = range.first_column;
  if (statement.prepare("DELETE " + db_block_index_hint(names) + " FROM " + names.block +
                            " WHERE  rasterband_id = " + id_name +
                            "        AND rrd_factor = :rrd_factor        AND row_nbr = :row_nbr "
                            "       AND col_nbr >= :min_col_nbr        AND col_nbr <= "
                            ":max_col_nbr",
                        5, 0) != 0 ||
      statement.bind(":rrd_factor", &key.level) != 0 ||
      statement.bind(":row_nbr", &key.row) != 0 || statement.bind(id_name, &key.band_id) != 0 ||
      statement.bind(":min_col_nbr", &key.first_column) != 0 ||
      statement.bind(":max_col_nbr", &key.last_column) != 0) {
    return statement.fail(kErrorLine);
  }
  const int64_t step = db_tiles_per_statement(band);
  for (key.row = range.first_row; key.row <= range.last_row; ++key.row) {
    const int32_t status =
        db_for_each_column_slice(range.first_column, range.last_column, step, [&](int64_t last) {
          key.last_column = last;
          return statement.execute(true);
        });
    if (status != 0)
      return statement.fail(kErrorLine);
  }
  return 0;
}

// Undoes an update of the range: a tile whose mask bit is clear is new and
// goes; one whose bit is set goes only when its hidden copy exists; then
// every hidden copy of the range is made current again.
int32_t undo_by_mask(DB_INSTANCE *instance, const VL_RASBANDINFO &band,
                     const DB_RASTER_TABLE_NAMES &names, const TileRange &range,
                     const Raster_Bitmap &mask, int32_t mask_column, int32_t mask_row)
{
  RasterStatement remove(instance);
  TileKey key;
  key.band_id = band.band_id;
  key.hidden_band_id = -band.band_id;
  int32_t flag = 0;
  if (remove.prepare("DELETE " + db_block_index_hint(names) + " FROM " + names.block +
                         " WHERE rasterband_id = :rasterband_id   AND rrd_factor = :rrd_factor   "
                         "AND row_nbr = :row_nbr   AND col_nbr = :col_nbr   AND (0 = :flag OR "
                         "(1 = :flag AND EXISTS     (SELECT * FROM " +
                         names.block +
                         "      WHERE rasterband_id = :negative_rasterband_id        AND "
                         "rrd_factor = 0        AND row_nbr = :row_nbr        AND col_nbr = "
                         ":col_nbr)))",
                     6, 0) != 0 ||
      remove.bind(":rrd_factor", &key.level) != 0 || remove.bind(":row_nbr", &key.row) != 0 ||
      remove.bind(":rasterband_id", &key.band_id) != 0 ||
      remove.bind(":col_nbr", &key.column) != 0 ||
      remove.bind(":negative_rasterband_id", &key.hidden_band_id) != 0 ||
      remove.bind(":flag", &flag) != 0) {
    return remove.fail(kErrorLine);
  }
  const int64_t step = db_tiles_per_statement(band);
  int64_t executions = 0;
  bool committed = false;
  for (key.row = range.first_row; key.row <= range.last_row; ++key.row) {
    for (key.column = range.first_column; key.column <= range.last_column; ++key.column) {
      const int64_t x = key.column - mask_column, y = key.row - mask_row;
      flag = x >= INT32_MIN && x <= INT32_MAX && y >= INT32_MIN && y <= INT32_MAX &&
                     VLS_raster_bitmap_test(&mask, static_cast<int32_t>(x), static_cast<int32_t>(y))
                 ? 1
                 : 0;
      committed = ++executions % step == 0;
      if (remove.execute(committed) != 0)
        return remove.fail(kErrorLine);
    }
  }
  if (!committed) {
    if (int32_t status = DB_trans_def_commit(instance); status != 0)
      return status;
  }

  RasterStatement restore(instance);
  TileRange bounds = range;
  if (restore.prepare("UPDATE " + names.block +
                          " SET    rasterband_id = :rasterband_id WHERE  rasterband_id = "
                          ":negative_rasterband_id        AND rrd_factor = :rrd_factor        AND "
                          "row_nbr >= :miny AND row_nbr <= :maxy        AND col_nbr >= :minx AND "
                          "col_nbr <= :maxx",
                      7, 0) != 0 ||
      restore.bind(":rasterband_id", &key.band_id) != 0 ||
      restore.bind(":negative_rasterband_id", &key.hidden_band_id) != 0 ||
      restore.bind(":rrd_factor", &key.level) != 0 ||
      restore.bind(":miny", &bounds.first_row) != 0 ||
      restore.bind(":maxy", &bounds.last_row) != 0 ||
      restore.bind(":minx", &bounds.first_column) != 0 ||
      restore.bind(":maxx", &bounds.last_column) != 0 || restore.execute(true) != 0) {
    return restore.fail(kErrorLine);
  }
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE DB_rasterband_delete_tiles(DB_INSTANCE *instance,
                                                    const VL_RASBANDINFO *band,
                                                    const int64_t *range,
                                                    const Raster_Bitmap *mask, int32_t mask_column,
                                                    int32_t mask_row, int32_t mask_mode,
                                                    int32_t hidden)
{
  if (!band || !range || (mask_mode && !hidden && !mask))
    return -65;
  if (!mask_mode && hidden)
    return 0;
  DB_RASTER_TABLE_NAMES names;
  if (int32_t status = db_raster_names_by_id(instance, band->rastercolumn_id, &names); status != 0)
    return status;
  const TileRange tiles = db_tile_range(range);
  if (mask_mode && !hidden)
    return undo_by_mask(instance, *band, names, tiles, *mask, mask_column, mask_row);
  return delete_range(instance, *band, names, tiles, hidden != 0);
}
