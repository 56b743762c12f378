// The worker's side of a raster load, for the tests of the load and of
// its benchmark: the row, the raster attribute, the band records it
// answers, then each tile buffer with its answer.
#ifndef VLM_CONNECTION_TESTS_RASTER_WORKER_H
#define VLM_CONNECTION_TESTS_RASTER_WORKER_H

#include "fake_worker.h"

#include "vlm_raster_records.h"
#include "vlm_row.h"

#include <memory>
#include <vector>

namespace rasterworker
{

struct Tile {
  int32_t band_id;
  int32_t row;
  int32_t column;
  int32_t data_length;
  std::vector<unsigned char> pixels; // decoded
};

// What the worker saw of one load.
struct Load {
  int32_t raster_column_id = 0;
  VL_RASTERATTR attribute{};
  int32_t buffers = 0;
  std::vector<int32_t> buffer_statuses;
  std::vector<int32_t> buffer_tile_counts;
  std::vector<Tile> tiles;
  bool keep_pixels = true;
  bool decode = true; // off: the buffers are only received
};

// One band of `width` x `height` pixels of pixel type `type` and
// compression `compression`, in tiles of `tile` x `tile`.
VL_RASBANDINFO band(int32_t id, int32_t width, int32_t height, int32_t tile, int32_t type,
                    int32_t compression = 0);

// Reads the row (columns `defs`), the attribute and, unless `status` is not
// 0 or `bands` is empty, answers the band records and reads tile buffers
// until one is last or carries a status, answering every other one with 0.
fake::Hook serve_load(std::vector<VL_COLUMN_DEF> defs, std::vector<VL_RASBANDINFO> bands,
                      std::shared_ptr<Load> load, int32_t status = 0,
                      int32_t buffer_size = 1 << 20);

} // namespace rasterworker

#endif
