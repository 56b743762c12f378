// The geographic horizon of the Fuller projection, on the sphere of radius
// a: for the whole net the exclusion of thin bands along the thirteen lines
// that cut the icosahedron open; for one face, or one part of a cut face,
// the inclusion of that face.
#include "horizon/fuller_option.h"
#include "horizon/geodesics.h"
#include "horizon/horizon_record.h"
#include "kp_geodetic.h"
#include "kp_horizons.h"

#include <array>

namespace
{

using namespace kp;

// The vertices of the icosahedron (1 to 12), the centre of face 17 (0) and
// the midpoint of the side 7-8 (13).
constexpr std::array<GeoPoint, 14> kPoints = {{
    {2.408163135023824, 0.07906611869194431},
    {-0.09154933611831, 0.04015796681551356},
    {0.6374205915920295, -0.8744658343327059},
    {1.015043447221943, 0.1823405689792388},
    {0.1838913627782051, 1.129228026040331},
    {-1.17168013348672, 0.413955888742599},
    {-1.007054978400728, -0.6824237375297829},
    {-2.957701290811588, -1.129228026040331},
    {1.969912520103073, -0.4139558887425988},
    {2.134537675189065, 0.6824237375297829},
    {-2.504172061997763, 0.8744658343327061},
    {-2.126549206367851, -0.1823405689792385},
    {3.050043317471483, -0.04015796681551367},
    {2.363005911721598, -0.8754529085432856},
}};

struct CutLine {
  int32_t from;
  int32_t to;
  int32_t code;
};
// Lines 0 to 5 end in a half circle at both ends, 6 to 12 at the start
// only; lines 4, 5, 10 and 12 cross the anti-meridian.
constexpr std::array<CutLine, 13> kCutLines = {{
    {1, 2, 3},
    {1, 5, 2},
    {2, 13, 1},
    {12, 0, 1},
    {7, 12, 1},
    {7, 13, 1},
    {1, 6, 2},
    {2, 3, 1},
    {2, 8, 1},
    {5, 4, 3},
    {7, 11, 1},
    {0, 9, 1},
    {12, 10, 1},
}};
constexpr int32_t kRoundedLines = 6;

enum class Mode { signs, east, west, north_polar, south_polar, quadrilateral };

struct Face {
  int32_t option;
  std::array<int32_t, 3> corners;
  Mode mode;
};
constexpr std::array<Face, 24> kFaces = {{
    {1, {1, 3, 2}, Mode::signs},
    {2, {1, 4, 3}, Mode::signs},
    {3, {1, 5, 4}, Mode::signs},
    {4, {1, 6, 5}, Mode::signs},
    {5, {1, 2, 6}, Mode::signs},
    {6, {2, 8, 7}, Mode::east},
    {7, {2, 3, 8}, Mode::signs},
    {8, {3, 9, 8}, Mode::signs},
    {9, {3, 4, 9}, Mode::signs},
    {10, {4, 10, 9}, Mode::north_polar},
    {11, {4, 5, 10}, Mode::signs},
    {12, {5, 11, 10}, Mode::signs},
    {13, {5, 6, 11}, Mode::signs},
    {14, {6, 7, 11}, Mode::signs},
    {15, {6, 2, 7}, Mode::south_polar},
    {16, {7, 8, 12}, Mode::east},
    {17, {8, 9, 12}, Mode::signs},
    {18, {9, 10, 12}, Mode::east},
    {19, {10, 11, 12}, Mode::west},
    {20, {7, 12, 11}, Mode::west},
    {106, {2, 13, 7}, Mode::east},
    {206, {2, 8, 13}, Mode::signs},
    {117, {12, 8, 9}, Mode::quadrilateral},
    {217, {0, 9, 12}, Mode::signs},
}};

constexpr int32_t kSamples = 260;
constexpr int32_t kCapSteps = 13;
constexpr double kCapStep = 15.0 * kHorizonDegree;
// The half-width of the bands on a spheroid the size of WGS 84.
constexpr double kBandMetres = 50.0;
constexpr double kWgs84Radius = 6378137.0;

// The band of half-width w around one cut line, into the vertices of
// `record`.
bool fill_band(const Geodesics &sphere, const CutLine &line, double w, KP_HORIZON &record)
{
  const bool rounded_end = &line - kCutLines.data() < kRoundedLines;
  const int32_t t = rounded_end ? 541 : 529;
  const GeoPoint u = kPoints[line.from];
  const GeoPoint v = kPoints[line.to];
  PointBuffer samples(kSamples);
  if (!sphere.sample(u, v, samples, kSamples))
    return false;
  record.code = line.code;
  const auto put = [&record](int32_t i, GeoPoint p) {
    record.vertices[2 * i] = p.x;
    record.vertices[2 * i + 1] = p.y;
  };
  const double start = kp_delta(sphere.azimuth(u, v) + kHorizonHalfPi);
  for (int32_t j = 0; j < kCapSteps; ++j)
    put(j, sphere.direct(u, w, start + j * kCapStep));
  for (int32_t k = 1; k < kSamples - 1; ++k) {
    const GeoPoint s{samples.x(k), samples.y(k)};
    const double azimuth = sphere.azimuth(s, v);
    put(12 + k, sphere.direct(s, w, kp_delta(azimuth - kHorizonHalfPi)));
    put(t - (k - 1), sphere.direct(s, w, kp_delta(azimuth + kHorizonHalfPi)));
  }
  if (rounded_end) {
    const double back = kp_delta(sphere.azimuth(v, u) + kHorizonHalfPi);
    for (int32_t j = 0; j < kCapSteps; ++j)
      put(271 + j, sphere.direct(v, w, back + j * kCapStep));
  } else {
    put(271, v);
  }
  put(t + 1, GeoPoint{record.vertices[0], record.vertices[1]});
  return true;
}

bool crosses_anti_meridian(int32_t line)
{
  return line == 4 || line == 5 || line == 10 || line == 12;
}

KP_HORIZON *whole_net(double a)
{
  constexpr int32_t lines = static_cast<int32_t>(kCutLines.size());
  std::array<int32_t, lines> vertex_counts{};
  for (int32_t i = 0; i < lines; ++i)
    vertex_counts[i] = i < kRoundedLines ? 543 : 531;
  KP_HORIZON *records = new_horizon_records(lines, 1, 0, vertex_counts.data());
  if (records == nullptr)
    return nullptr;
  const Geodesics sphere(a, 0.0);
  const double w = kBandMetres * a / kWgs84Radius;
  for (int32_t i = 0; i < lines; ++i) {
    if (!fill_band(sphere, kCutLines[i], w, records[i])) {
      kp_horizon_del(records);
      return nullptr;
    }
    if (!crosses_anti_meridian(i))
      continue;
    for (int32_t k = 0; k < records[i].vertex_count; ++k)
      if (records[i].vertices[2 * k] < 0.0)
        records[i].vertices[2 * k] += kHorizonTwoPi;
  }
  return records;
}

// The samples of the sides between consecutive corners, each side's first
// sample left out after the first side: a closed ring.
bool sample_sides(const Geodesics &sphere, const int32_t *corners, int32_t sides, PointList &ring)
{
  PointBuffer samples(kSamples);
  for (int32_t side = 0; side < sides; ++side) {
    if (!sphere.sample(kPoints[corners[side]], kPoints[corners[side + 1]], samples, kSamples))
      return false;
    for (int32_t k = side == 0 ? 0 : 1; k < kSamples; ++k)
      ring.push(samples.x(k), samples.y(k));
  }
  return ring.ok();
}

KP_HORIZON *face_ring(const Geodesics &sphere, const Face &face)
{
  PointList ring(3 * kSamples);
  const std::array<int32_t, 4> corners = {face.corners[0], face.corners[1], face.corners[2],
                                          face.corners[0]};
  if (!sample_sides(sphere, corners.data(), 3, ring))
    return nullptr;
  for (int32_t k = 0; k < ring.size(); ++k) {
    if (face.mode == Mode::east && ring.x(k) < 0.0)
      ring.x(k) += kHorizonTwoPi;
    if (face.mode == Mode::west && ring.x(k) > 0.0)
      ring.x(k) -= kHorizonTwoPi;
  }
  if (face.mode == Mode::east)
    return ring.ring_record(1, 1);
  if (face.mode == Mode::west)
    return ring.ring_record(1, 2);
  return ring.ring_record(1, code_by_signs(ring.data(), ring.size()));
}

// Face 117 and the centre of its face (point 0): four sides, no shift.
KP_HORIZON *quadrilateral(const Geodesics &sphere, const Face &face)
{
  PointList ring(4 * kSamples);
  const std::array<int32_t, 5> corners = {face.corners[0], face.corners[1], face.corners[2], 0,
                                          face.corners[0]};
  if (!sample_sides(sphere, corners.data(), 4, ring))
    return nullptr;
  return ring.ring_record(1, 1);
}

// A face holding a pole: its boundary cut where the first side crosses
// Greenwich, unwrapped over two turns and closed along the pole line.
KP_HORIZON *polar_face(const Geodesics &sphere, const Face &face)
{
  const bool north = face.mode == Mode::north_polar;
  const double turn = north ? kHorizonTwoPi : -kHorizonTwoPi;
  const double pole = north ? kHorizonHalfPi : -kHorizonHalfPi;
  const GeoPoint p = kPoints[face.corners[0]];
  const GeoPoint q = kPoints[face.corners[1]];
  const GeoPoint r = kPoints[face.corners[2]];
  PointBuffer first(kSamples);
  PointBuffer samples(kSamples);
  if (!samples.ok() || !sphere.sample(p, q, first, kSamples))
    return nullptr;
  int32_t k0 = -1;
  for (int32_t k = 0; k < kSamples && k0 < 0; ++k)
    if (north ? first.x(k) < 0.0 : first.x(k) > 0.0)
      k0 = k - 1;
  if (k0 < 1)
    return nullptr;
  const double cut = first.x(k0);
  const auto past_cut = [&](double x) { return north ? x < cut : x > cut; };
  // Room for the whole ring, so the copy below never grows the list.
  PointList ring(2 * (3 * kSamples - 3) + 4);
  ring.push(cut + turn, first.y(k0));
  for (int32_t k = k0 + 1; k < kSamples; ++k)
    ring.push(past_cut(first.x(k)) ? first.x(k) + turn : first.x(k), first.y(k));
  sphere.sample(q, r, samples, kSamples);
  for (int32_t k = 1; k < kSamples; ++k)
    ring.push(past_cut(samples.x(k)) ? samples.x(k) + turn : samples.x(k), samples.y(k));
  sphere.sample(r, p, samples, kSamples);
  for (int32_t k = 1; k < kSamples; ++k)
    ring.push(samples.x(k), samples.y(k));
  for (int32_t k = 1; k < k0; ++k)
    ring.push(first.x(k), first.y(k));
  if (!ring.ok())
    return nullptr;
  const int32_t boundary = ring.size();
  for (int32_t k = 0; k < boundary; ++k)
    ring.push(ring.x(k) - turn, ring.y(k));
  const double x0 = ring.x(0);
  const double y0 = ring.y(0);
  ring.push(x0 - 2.0 * turn, y0);
  ring.push(x0 - 2.0 * turn, pole);
  ring.push(x0, pole);
  ring.push(x0, y0);
  return ring.ring_record(1, 0);
}

} // namespace

extern "C" KP_HORIZON *kp_horizon_fuller(const double *spheroid, double *parameters)
{
  const double a = spheroid[0];
  if (!(std::isfinite(a) && a > 0.0))
    return nullptr;
  const int32_t option = fuller_face_option(parameters[15]);
  if (option == 0)
    return whole_net(a);
  const Geodesics sphere(a, 0.0);
  for (const Face &face : kFaces) {
    if (face.option != option)
      continue;
    if (face.mode == Mode::quadrilateral)
      return quadrilateral(sphere, face);
    if (face.mode == Mode::north_polar || face.mode == Mode::south_polar)
      return polar_face(sphere, face);
    return face_ring(sphere, face);
  }
  return nullptr;
}
