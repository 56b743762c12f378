// The statistics of a layer's grid index: its rows read in cell order, one
// a fetch, counted per level by cell, by feature and by the number of
// cells each feature covers.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/value_conversions.h"
#include "layers/grid/grid_cells.h"
#include "layers/grid/index_rebuild.h"
#include "vlm_dbspatial_index.h"

namespace
{

constexpr int32_t kGroupLimits[6] = {10, 25, 50, 100, 250, 500};

int32_t level_of(int64_t gx)
{
  return gx < DB_GRID_LEVEL2_OFFSET ? 1 : gx < DB_GRID_LEVEL3_OFFSET ? 2 : 3;
}

int64_t offset_of(int32_t level)
{
  return level == 1 ? 0 : level == 2 ? DB_GRID_LEVEL2_OFFSET : DB_GRID_LEVEL3_OFFSET;
}

void close_run(VL_SI_STATS *statistics, const DB_SI_STATS_SCAN &scan)
{
  int32_t &most = statistics->grids[scan.level - 1].maxFPG;
  if (scan.run > most)
    most = scan.run;
}

} // namespace

void db_si_stats_clear(VL_SI_STATS *statistics)
{
  std::memset(statistics, 0, sizeof *statistics);
}

int32_t db_spix_row_is_first_cell(int64_t g, int64_t offset, int64_t gx, int64_t gy, int64_t eminx,
                                  int64_t eminy, int64_t emaxx, int64_t emaxy, int32_t *cells)
{
  const int64_t cx = eminx / g, cy = eminy / g;
  *cells = static_cast<int32_t>((emaxx / g - cx + 1) * (emaxy / g - cy + 1));
  return gx <= cx + offset && gy <= cy + offset ? 1 : 0;
}

void db_si_stats_add_row(VL_SI_STATS *statistics, DB_SI_STATS_SCAN *scan, const int64_t row[6])
{
  const int64_t gx = row[0], gy = row[1];
  if (gx == scan->gx && gy == scan->gy) {
    ++scan->run;
  } else {
    if (scan->gx != -1)
      close_run(statistics, *scan);
    scan->gx = gx;
    scan->gy = gy;
    scan->level = level_of(gx);
    scan->run = 1;
    ++statistics->grids[scan->level - 1].gridCells;
  }
  VL_GRID_STATS &level = statistics->grids[scan->level - 1];
  const int64_t g = scan->sizes[scan->level - 1];
  int32_t cells = 0;
  if (g > 0 && db_spix_row_is_first_cell(g, offset_of(scan->level), gx, gy, row[2], row[3],
                                         row[4], row[5], &cells)) {
    ++level.features;
    if (cells <= 4) {
      ++level.groupCounts[0];
      if (cells == 1)
        ++level.featuresInside1;
    } else {
      ++level.groupCounts[1];
    }
    for (int32_t k = 0; k < 6; ++k)
      if (cells > kGroupLimits[k])
        ++level.groupCounts[k + 2];
  }
  ++level.indexRecords;
}

void db_si_stats_finish(VL_SI_STATS *statistics, DB_SI_STATS_SCAN *scan)
{
  if (scan->gx != -1)
    close_run(statistics, *scan);
  scan->gx = scan->gy = -1;
}

extern "C" VL_ERROR_CODE DB_layer_sp_stats(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                           VL_SI_STATS *statistics)
{
  db_clear_vlm_error(instance);
  db_si_stats_clear(statistics);
  DB_SI_STATS_SCAN scan;
  if (int32_t status = db_grid_sizes_to_system(layer->grid_sizes, layer->coordref, scan.sizes);
      status != 0) {
    return status;
  }
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_spix_table_name(instance, layer->layer_id, table);
  const std::string sql =
      std::string("SELECT gx,gy,eminx,eminy,emaxx,emaxy FROM ") + table + " ORDER BY gx,gy";
  DB_SDA statement;
  db_sda_init(instance, &statement);
  statement.defines_requested = 6;
  uint8_t values[6][DB_VARNUM_SLOT_SIZE] = {};
  int32_t status = db_sda_prepare_stmt(&statement, sql.c_str());
  for (int32_t k = 0; k < 6 && status == 0; ++k)
    status = db_sda_define_by_pos(&statement, k + 1, values[k], DB_VARNUM_SLOT_SIZE, SQLT_VNU,
                                  nullptr, nullptr, nullptr);
  for (int32_t fetched = status == 0 ? db_sda_execute_and_fetch(&statement, 1) : status;;
       fetched = db_sda_fetch(&statement, 1)) {
    if (fetched == 1403)
      break;
    if (fetched != 0) {
      // A failure whose Oracle code reads 0 is a failure all the same.
      const DB_ORA_ERROR error = db_sda_oci_error(&statement);
      VLS_print_vlmerr(instance->log, 0, "DB_layer_sp_stats(%d) Fetch Error (%d)\n",
                       layer->layer_id, error.code);
      dberr(instance, error);
      db_sda_free(&statement);
      return -51;
    }
    int64_t row[6];
    bool fits = true;
    for (int32_t k = 0; k < 6 && fits; ++k)
      fits = db_varnumber_to_int64(values[k], &row[k]) != 0;
    if (fits)
      db_si_stats_add_row(statistics, &scan, row);
  }
  db_si_stats_finish(statistics, &scan);
  db_sda_free(&statement);
  std::snprintf(statistics->table, sizeof statistics->table, "%s.%s", layer->owner, layer->table);
  std::snprintf(statistics->column, sizeof statistics->column, "%s", layer->spatial_column);
  statistics->nGrids =
      1 + (layer->grid_sizes[1] != 0 ? 1 : 0) + (layer->grid_sizes[2] != 0 ? 1 : 0);
  return 0;
}
