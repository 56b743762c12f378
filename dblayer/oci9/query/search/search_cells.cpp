// The window's cells of a grid search on every level.
#include <cstring>

#include "core/stream/stream.h"
#include "core/value_conversions.h"
#include "layers/grid/grid_cells.h"
#include "query/layer_query/layer_query.h"
#include "query/search/search_setup.h"

int32_t db_set_search_grid_cells(DB_STREAM *stream)
{
  DB_GRID_SEARCH &grid = stream->search.grid;
  DB_LAYER_QUERY *query = stream->layer_query;
  if (!query || !query->constraints.envelope_set)
    return DB_NO_SEARCH_ENVELOPE;
  if (grid.level == 0) {
    grid = DB_GRID_SEARCH{};
    grid.layer_id = stream->layer->layer_id;
    if (int32_t status = db_grid_sizes_to_system(stream->layer->grid_sizes, stream->layer->coordref,
                                                 grid.grid_sizes);
        status != 0) {
      return status;
    }
    DB_QUERY_CONSTRAINTS &window = query->constraints;
    db_compute_grid_envps(grid.grid_sizes, window.envelope, grid.offsets, grid.cells);
    for (int32_t i = 0; i < 4; ++i)
      db_int64_to_varnumber(window.envelope[i], window.envelope_varnum[i]);
    db_grid_envps_to_varnums(grid.cells, grid.grid_sizes, grid.cell_varnums);
  }
  const int32_t level = grid.level;
  grid.current_x_cell = grid.cells[level][0];
  std::memcpy(grid.current_x_cell_varnum, grid.cell_varnums[level][0], DB_VARNUM_SLOT_SIZE);
  return 0;
}
