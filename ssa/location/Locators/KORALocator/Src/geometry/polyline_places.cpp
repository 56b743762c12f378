// Places along the polylines of shapes: the nearest place to a point, and
// the point at a fraction of the length.
#include "Src/korageo_library.h"

#include "korageo_routines.h"
#include "le_instance.h"
#include "le_shape.h"

#include <cmath>
#include <vector>

namespace
{

const char *const LABEL = "ssa/location/Locators/KORALocator/Src/Geometry";
constexpr double kDegreesToRadians = 0.017453292519943295;

struct Polyline {
  std::vector<int32_t> part_starts;
  std::vector<GeoPoint> points;
  std::vector<double> z; // empty without z values
};

int32_t read_polyline(const LE_SHAPE *shape, Polyline &line)
{
  int32_t parts = 0;
  int32_t subparts = 0;
  int32_t count = 0;
  int32_t status = LE_shape_get_num_parts(shape, &parts, &subparts);
  if (status == 0)
    status = LE_shape_get_num_points(shape, 0, 0, &count);
  if (status != 0)
    return korageo::trace_failed_call(LABEL, __LINE__, "LE_shape_get_num_points", status);
  if (count < 1 || parts < 1)
    return korageo::trace_failed_check(LABEL, __LINE__, "num_points > 0", -1);
  std::vector<VL_POINT> points(static_cast<std::size_t>(count));
  std::vector<int32_t> part_offsets(static_cast<std::size_t>(parts) + 1);
  const int32_t paths = subparts > 0 ? subparts : parts;
  std::vector<int32_t> path_starts(static_cast<std::size_t>(paths) + 1);
  const bool has_z = LE_shape_is_3D(shape) != 0;
  std::vector<LFLOAT> z(has_z ? static_cast<std::size_t>(count) : 0);
  status =
      LE_shape_get_all_points(shape, VL_DEFAULT_ROTATION, part_offsets.data(), path_starts.data(),
                              points.data(), has_z ? z.data() : nullptr, nullptr);
  if (status != 0)
    return korageo::trace_failed_call(LABEL, __LINE__, "LE_shape_get_all_points", status);
  // The paths (subparts) give the first point of each run of segments.
  line.part_starts.clear();
  for (int32_t i = 0; i < paths; ++i) {
    const int32_t start = path_starts[static_cast<std::size_t>(i)];
    if (start < 0 || start >= count || (i > 0 && start < line.part_starts.back()))
      return korageo::trace_failed_check(LABEL, __LINE__, "path start", -1);
    line.part_starts.push_back(start);
  }
  line.points.clear();
  for (const VL_POINT &point : points)
    line.points.push_back(GeoPoint{point.x, point.y});
  line.z.assign(z.begin(), z.end());
  return 0;
}

// Calls `visit(a, b, index of b)` for each segment of each part.
template <class Visit> void for_each_segment(const Polyline &line, Visit visit)
{
  const auto parts = static_cast<int32_t>(line.part_starts.size());
  const auto count = static_cast<int32_t>(line.points.size());
  for (int32_t part = 0; part < parts; ++part) {
    const int32_t end =
        part + 1 < parts ? line.part_starts[static_cast<std::size_t>(part + 1)] : count;
    for (int32_t i = line.part_starts[static_cast<std::size_t>(part)] + 1; i < end; ++i)
      if (!visit(line.points[static_cast<std::size_t>(i - 1)],
                 line.points[static_cast<std::size_t>(i)], i))
        return;
  }
}

} // namespace

extern "C" {

int32_t dist_to_polyline(const MatchPref *preferences, GeoPoint p, const LE_SHAPE *shape,
                         double *distance, GeoPoint *nearest, double *fraction,
                         GeoPoint *offset_point, int32_t *side)
{
  (void)offset_point;
  if (distance == nullptr) {
    _Error("%s: dist_to_polyline without a distance\n", LABEL);
    return -65;
  }
  if (preferences == nullptr || shape == nullptr)
    return -65;
  Polyline line;
  int32_t status;
  try {
    status = read_polyline(shape, line);
  } catch (const std::bad_alloc &) {
    return korageo::trace_failed_check(LABEL, __LINE__, "points", -12);
  }
  if (status != 0)
    return status;
  const double scale = preferences->UseGeoOffset ? std::cos(preferences->UnitFactor * p.y) : 1.0;
  double best = INFINITY;
  GeoPoint best_point = line.points[0];
  GeoPoint best_start = line.points[0];
  GeoPoint best_end = line.points[0];
  double before_best = 0.0;
  double best_t = 0.0;
  double best_length = 0.0;
  double total = 0.0;
  for_each_segment(line, [&](GeoPoint a, GeoPoint b, int32_t) {
    GeoPoint point{};
    double t = 0.0;
    const double d = dist_to_seg(p, a, b, 0.0, scale, &point, &t, nullptr);
    const double length = approx_geo_dist(a, b, &scale);
    if (d < best) {
      best = d;
      best_point = point;
      best_start = a;
      best_end = b;
      before_best = total;
      best_t = t;
      best_length = length;
    }
    total += length;
    return true;
  });
  if (best == INFINITY) // a single point
    best = dist(p, line.points[0]);
  *distance = best;
  if (nearest != nullptr)
    *nearest = best_point;
  if (fraction != nullptr)
    *fraction = total > 0.0 ? (before_best + best_t * best_length) / total : 0.0;
  if (side != nullptr) {
    const double cross = cross_product(p, best_start, best_end);
    *side = cross > 0.0 ? 1 : cross < 0.0 ? 2 : 0;
  }
  return 0;
}

int32_t arc_calc_along(const LE_SHAPE *shape, GeoPoint *point, double *z, double offset,
                       double fraction, double unit_factor, int32_t geographic)
{
  (void)unit_factor;
  if (point == nullptr)
    return -65;
  *point = GeoPoint{0.0, 0.0};
  if (z != nullptr)
    *z = 0.0;
  if (shape == nullptr)
    return -65;
  Polyline line;
  int32_t status;
  try {
    status = read_polyline(shape, line);
  } catch (const std::bad_alloc &) {
    return korageo::trace_failed_check(LABEL, __LINE__, "points", -12);
  }
  if (status != 0)
    return status;
  const GeoPoint &first = line.points.front();
  const GeoPoint &last = line.points.back();
  const double s = geographic ? std::cos((first.y + last.y) / 2.0 * kDegreesToRadians) : 1.0;
  const double length =
      arc_get_length(static_cast<int32_t>(line.part_starts.size()), line.part_starts.data(),
                     static_cast<int32_t>(line.points.size()), line.points.data(), s);
  *point = first;
  if (z != nullptr && !line.z.empty())
    *z = line.z.front();
  if (length == 0.0)
    return 0;
  const double target = length * fraction < length ? length * fraction : length;
  double sum = 0.0;
  for_each_segment(line, [&](GeoPoint a, GeoPoint b, int32_t index) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double segment = std::sqrt(s * dx * s * dx + dy * dy);
    sum += segment;
    if (sum < target || segment == 0.0)
      return true;
    const double u = (sum - target) / segment;
    *point = GeoPoint{b.x - u * dx, b.y - u * dy};
    if (z != nullptr && !line.z.empty()) {
      const double za = line.z[static_cast<std::size_t>(index - 1)];
      const double zb = line.z[static_cast<std::size_t>(index)];
      *z = zb - u * (zb - za);
    }
    if (offset != 0.0) {
      point->x -= offset * dy / segment / s;
      point->y += offset * dx / segment * s;
    }
    return false;
  });
  return 0;
}

} // extern "C"
