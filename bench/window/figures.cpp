#include "figures.h"

#include <algorithm>
#include <cstdio>

namespace window_bench
{

double median(std::vector<double> values)
{
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

Figure time_figure(std::string name, double ours, double theirs, double target, double goal,
                   std::string counted)
{
  return {std::move(name), "ms", 1000 * ours, 1000 * theirs, theirs > 0 ? ours / theirs : 0,
          target, goal, std::move(counted)};
}

Figure rate_figure(std::string name, double ours, double theirs, double target,
                   std::string counted)
{
  return {std::move(name), "features/s", ours,    theirs, ours > 0 ? theirs / ours : 0,
          target,          0,            std::move(counted)};
}

void print_figures(const std::vector<Figure> &figures)
{
  std::printf("\n%-44s %14s %14s %7s  %-13s %s\n", "figure", "Velmor", "PostGIS/libpq", "ratio",
              "target", "run");
  for (const Figure &f : figures) {
    char target[32];
    if (f.goal > 0)
      std::snprintf(target, sizeof target, "%.0fx (goal %.0fx)", f.target, f.goal);
    else
      std::snprintf(target, sizeof target, "%.0fx", f.target);
    const char *verdict = f.ratio <= f.target ? "met" : "missed";
    const char *format = f.unit == "ms" ? "%-44s %11.2f ms %11.2f ms %7.1f  %-13s %s, %s\n"
                                        : "%-44s %9.0f /s   %9.0f /s   %7.1f  %-13s %s, %s\n";
    std::printf(format, f.name.c_str(), f.ours, f.theirs, f.ratio, target, verdict,
                f.counted.c_str());
  }
}

} // namespace window_bench
