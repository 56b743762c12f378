// Shared pieces of the horizon tests: owned horizons, direct calls of a
// horizon function by slot, and an independent great-circle distance.
#ifndef KP_HORIZON_TESTS_HORIZON_SUPPORT_H
#define KP_HORIZON_TESTS_HORIZON_SUPPORT_H

#include "kp_horizons.h"
#include "kpproj.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace horizon_tests
{

constexpr double kDeg = 0.017453292519943295;
constexpr double kWgs84A = 6378137.0;
constexpr double kWgs84E2 = 0.0066943799901413165;

struct HorizonFree {
  void operator()(KP_HORIZON *horizon) const
  {
    kp_horizon_del(horizon);
  }
};
using Horizon = std::unique_ptr<KP_HORIZON, HorizonFree>;

// A horizon function called with {a, e2} and parameter values by slot
// (Scale_Factor 1 unless set).
inline Horizon call(KP_HORIZON_FUNC function, double a, double e2,
                    const std::vector<std::pair<int, double>> &slots)
{
  const double spheroid[2] = {a, e2};
  double parameters[KP_PARAMETER_SLOTS] = {};
  parameters[5] = 1.0;
  for (const auto &[slot, value] : slots)
    parameters[slot] = value;
  return Horizon(function(spheroid, parameters));
}

inline double x(const KP_HORIZON &h, int i)
{
  return h.vertices[2 * i];
}
inline double y(const KP_HORIZON &h, int i)
{
  return h.vertices[2 * i + 1];
}

// The vertices of every record of a horizon, in order.
inline std::vector<double> all_vertices(const KP_HORIZON *h)
{
  std::vector<double> out;
  for (int r = 0; r < h[0].count; ++r)
    out.insert(out.end(), h[r].vertices, h[r].vertices + 2 * h[r].vertex_count);
  return out;
}

// Angle between two points of the unit sphere, by the vector form (no
// geodesic routine of the library).
inline double central_angle(double lon1, double lat1, double lon2, double lat2)
{
  const double dl = lon2 - lon1;
  const double a = std::cos(lat2) * std::sin(dl);
  const double b = std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dl);
  const double c = std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(dl);
  return std::atan2(std::hypot(a, b), c);
}

} // namespace horizon_tests

#endif
