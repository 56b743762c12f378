// A layer of squares 5 to 200 m wide at whole metres in a 100 km extent,
// loaded through the listener and a worker as a client program loads one
// (a buffered insert stream), and its twin: the same squares copied into a
// PostGIS table with its GiST index. Both are dropped when the object goes,
// or when the bench fails.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench_login.h"
#include "vlm_connection_api.h"

namespace window_bench
{

constexpr double kExtent = 100000; // metres on each side
constexpr double kMeanSide = 102.5;          // of the squares' sides
constexpr double kMeanSquaredSide = 13675.0; // (200^3 - 5^3) / (3 * 195)

struct Square {
  int32_t id;
  double minx, miny, side;
};

// `count` squares from a fixed seed.
std::vector<Square> make_squares(int32_t count);

class SquareLayer
{
public:
  // The tables are named after the count: WB_SQUARES_<count> (the layer's
  // business table, ID and SHAPE) and wb_pg_squares_<count> (PostGIS).
  // Whatever an earlier run left of them is dropped; then both are made
  // empty, the PostGIS table with its key and GiST index.
  SquareLayer(VL_CONNECTION *connection, PGconn *pg, int32_t count);
  ~SquareLayer();
  SquareLayer(const SquareLayer &) = delete;
  SquareLayer &operator=(const SquareLayer &) = delete;

  const std::string &table() const
  {
    return table_;
  }
  const std::string &postgis_table() const
  {
    return postgis_;
  }

  // The seconds each load took.
  double load_through_worker(const std::vector<Square> &squares);
  double copy_into_postgis(const std::vector<Square> &squares);

private:
  void drop();

  VL_CONNECTION *connection_;
  PGconn *pg_;
  std::string table_, postgis_;
  bench::OnFailure drop_on_failure_;
};

} // namespace window_bench
