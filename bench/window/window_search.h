// Envelope-intersects windows over a layer of squares and its PostGIS
// twin: through the listener and a worker (a stream's query with a window
// filter, fetched row by row with a getter per column) and through libpq
// (a prepared && query with binary results).
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vlm_connection_api.h"
#include "vlm_shape.h"

namespace window_bench
{

struct Window {
  double minx, miny, maxx, maxy;
};

// `count` square windows at places drawn from `seed`, each expected to meet
// about `rows` of the `features` squares; their edges lie half a metre off
// the whole metres of the squares, so no square only touches one.
std::vector<Window> make_windows(int32_t features, int32_t rows, int32_t count, uint32_t seed);

// What a window read, so that both sides can be compared.
struct WindowRows {
  int32_t rows = 0;
  int64_t ids = 0;
  bool operator==(const WindowRows &) const = default;
};

// One stream of the connection serves every window.
class WorkerWindows
{
public:
  WorkerWindows(VL_CONNECTION *connection, std::string table);
  ~WorkerWindows();
  WorkerWindows(const WorkerWindows &) = delete;
  WorkerWindows &operator=(const WorkerWindows &) = delete;

  // ID, and SHAPE when `shapes`, of the rows whose envelope meets the window.
  WindowRows search(const Window &window, bool shapes);

private:
  VL_CONNECTION *connection_;
  std::string table_;
  VL_COORDREF *coordref_ = nullptr;
  VL_STREAM *stream_ = nullptr;
  VL_SHAPE *window_shape_ = nullptr;
  VL_SHAPE *row_shape_ = nullptr;
};

class PostgisWindows
{
public:
  PostgisWindows(PGconn *pg, const std::string &table);
  WindowRows search(const Window &window, bool shapes);

private:
  PGconn *pg_;
  std::string ids_, shapes_; // the names of the prepared queries
};

} // namespace window_bench
