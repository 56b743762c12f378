// The bench's table: each figure's median on both sides, their ratio and
// the ratio it must stay within.
#pragma once

#include <string>
#include <vector>

namespace window_bench
{

double median(std::vector<double> values);

struct Figure {
  std::string name;
  std::string unit;    // of `ours` and `theirs`: "ms" or "features/s"
  double ours = 0;     // Velmor's median
  double theirs = 0;   // PostGIS's or libpq's median
  double ratio = 0;    // how many times slower Velmor is
  double target = 0;   // the ratio to stay within
  double goal = 0;     // a tighter ratio aimed at, 0 when none
  std::string counted; // what one run read, e.g. "987 rows"
};

// A figure of times in seconds (shown in ms): the ratio is ours / theirs.
Figure time_figure(std::string name, double ours, double theirs, double target, double goal,
                   std::string counted);
// A figure of rates (features a second): the ratio is theirs / ours.
Figure rate_figure(std::string name, double ours, double theirs, double target,
                   std::string counted);

void print_figures(const std::vector<Figure> &figures);

} // namespace window_bench
