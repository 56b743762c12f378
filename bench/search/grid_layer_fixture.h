// A binary-kind grid layer of random points or small squares for the search
// benches: its catalogue rows, tables and features, streams over it, and a
// window search of ID and SHAPE with an envelope and an interiors filter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vlm_dbinstance.h"
#include "vlm_dbstream.h"
#include "vlm_filter.h"
#include "vlm_shape.h"

namespace bench::grid
{

constexpr int32_t kPointKind = 0x2, kAreaKind = 0x10;
constexpr double kExtent = 10000;  // the layer's square, in its units
constexpr int32_t kArraySize = 250; // rows a stream fetches at a time

struct GridLayer {
  int32_t id;
  const char *table; // business table: ID NUMBER(10), SHAPE INTEGER
  int32_t kind;      // kPointKind or kAreaKind
  int32_t srid;
};

// The login whose schema holds the layers' tables.
void set_login(const char *login);

// The layer fid ranges of DB_INSTANCE_INIT: consecutive ids from 1 for
// each load.
int32_t fid_range(void *, int32_t, int32_t count);

struct Lcg {
  uint32_t state = 12345;
  double next(double range);
};

// The unit system of the layers (xyunits 1000, "UNKNOWN"), made anew.
void make_spatial_reference(DB_INSTANCE *admin, int32_t srid);
void drop_spatial_reference(DB_INSTANCE *admin, int32_t srid);

// The layer's tables go through the login's session, its catalogue row
// through the administrator's.
void drop_layer(DB_INSTANCE *admin, DB_INSTANCE *instance, const GridLayer &layer);
void make_layer(DB_INSTANCE *admin, DB_INSTANCE *instance, const GridLayer &layer);
// The features through the buffered inserts (the grid index kept with
// them), a business row each, and the planner's statistics of the tables.
void load(DB_INSTANCE *instance, const GridLayer &layer, int32_t features);

DB_STREAM *make_stream(DB_INSTANCE *instance, int32_t layer_id);
void free_stream(DB_STREAM *stream);
void free_shape(VL_SHAPE &shape);

// A square window at (extent / 2, extent / 3) and its two filters on the
// table's SHAPE: its envelope and its interiors.
struct Window {
  Window(const VL_LAYERINFO &layer, double size, const char *table);
  ~Window();
  Window(const Window &) = delete;
  Window &operator=(const Window &) = delete;
  VL_SHAPE shape{};
  VL_FILTER filters[2]{};
  int64_t envelope[4];
  std::string postgis; // the window as a PostGIS envelope
};

// A stream over the table's query of ID and SHAPE with the window's
// filters, described and ready to execute.
DB_STREAM *open_search(DB_INSTANCE *instance, const char *table, Window &window);

struct SearchRows {
  int32_t rows = 0;
  int64_t ids = 0; // the sum of the rows' ids
};
// Executes the stream's search and fetches every row.
SearchRows run_search(DB_STREAM *stream);
// The same window searched `count` times by one stream; the time taken.
double repeated_searches(DB_INSTANCE *instance, const char *table, Window &window, int32_t count,
                         SearchRows &rows);

double median(std::vector<double> times);

} // namespace bench::grid
