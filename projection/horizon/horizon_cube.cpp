// The horizons of the Cube projection. The geographic horizon excludes
// slivers 4e-7 wide along the cuts of the layout (the parallels 45 degrees
// north and south beside the faces that carry no polar face, and the seam
// opposite the central meridian); the projected horizon is the outline of
// the cross; the raster pair is the nine pieces of layout 1 about
// Greenwich. Options 901 and 902 draw one hemisphere as a box.
#include "horizon/horizon_record.h"
#include "kp_geodetic.h"
#include "kp_horizons.h"
#include "projections/polyhedral/cube_layout.h"

#include <algorithm>
#include <array>

namespace
{

using namespace kp;

constexpr double kE = 2e-7;
constexpr double kQ = kHorizonHalfPi;
constexpr double kNorthUp = 0.7853983633974483;
constexpr double kNorthDown = 0.7853979633974483;
constexpr double kSouthUp = -0.7853979633974483;
constexpr double kSouthDown = -0.7853983633974483;
// Half a turn and a little more (h) or a little less (e).
constexpr double kPastHalf = 3.141592753589793;
constexpr double kShortOfHalf = 3.141592453589793;

// Vertices (base + offset, level) for each offset in turn.
struct Run {
  double level;
  int32_t count;
  std::array<double, 5> offsets;
};
struct Runs {
  int32_t count;
  std::array<Run, 4> runs;
};

// The sliver along 45 degrees north, by the face N that carries the north
// polar face, and along 45 degrees south by the face S.
constexpr std::array<Runs, 4> kNorthRuns = {{
    {2,
     {{{kNorthDown, 4, {-kE, -kQ, -2 * kQ, -3 * kQ}},
       {kNorthUp, 5, {-3 * kQ, -2 * kQ, -kQ, 0, kE}}}}},
    {3,
     {{{kNorthDown, 3, {-kE, -kQ, -2 * kQ}},
       {kNorthUp, 4, {-2 * kQ, -kQ, 0, kQ}},
       {kNorthDown, 2, {kQ, kE}}}}},
    {3,
     {{{kNorthDown, 2, {-kE, -kQ}},
       {kNorthUp, 4, {-kQ, 0, kQ, 2 * kQ}},
       {kNorthDown, 3, {2 * kQ, kQ, kE}}}}},
    {2, {{{kNorthUp, 5, {-kE, 0, kQ, 2 * kQ, 3 * kQ}}, {kNorthDown, 4, {3 * kQ, 2 * kQ, kQ, kE}}}}},
}};
constexpr std::array<Runs, 4> kSouthRuns = {{
    {2,
     {{{kSouthDown, 5, {kE, 0, -kQ, -2 * kQ, -3 * kQ}},
       {kSouthUp, 4, {-3 * kQ, -2 * kQ, -kQ, -kE}}}}},
    {3,
     {{{kSouthUp, 2, {kE, kQ}},
       {kSouthDown, 4, {kQ, 0, -kQ, -2 * kQ}},
       {kSouthUp, 3, {-2 * kQ, -kQ, -kE}}}}},
    {3,
     {{{kSouthUp, 3, {kE, kQ, 2 * kQ}},
       {kSouthDown, 4, {2 * kQ, kQ, 0, -kQ}},
       {kSouthUp, 2, {-kQ, -kE}}}}},
    {2, {{{kSouthUp, 4, {kE, kQ, 2 * kQ, 3 * kQ}}, {kSouthDown, 5, {3 * kQ, 2 * kQ, kQ, 0, -kE}}}}},
}};

// The layouts whose cuts split the excluded area in two rings, drawn about
// the central meridian.
struct TwoRings {
  int32_t layout;
  Runs first;
  Runs second;
};
constexpr std::array<TwoRings, 6> kTwoRings = {{
    {2,
     {3,
      {{{kNorthUp, 2, {-kPastHalf, -kShortOfHalf}},
        {kSouthUp, 3, {-kShortOfHalf, -kQ, 0}},
        {kSouthDown, 3, {0, -kQ, -kPastHalf}}}}},
     {4,
      {{{kSouthDown, 2, {kPastHalf, kQ}},
        {kSouthUp, 2, {kQ, kShortOfHalf}},
        {kNorthDown, 4, {kShortOfHalf, kQ, 0, -kQ}},
        {kNorthUp, 4, {-kQ, 0, kQ, kPastHalf}}}}}},
    {3,
     {3,
      {{{kNorthUp, 2, {-kPastHalf, -kShortOfHalf}},
        {kSouthUp, 4, {-kShortOfHalf, -kQ, 0, kQ}},
        {kSouthDown, 4, {kQ, 0, -kQ, -kPastHalf}}}}},
     {3,
      {{{kSouthDown, 2, {kPastHalf, kShortOfHalf}},
        {kNorthDown, 4, {kShortOfHalf, kQ, 0, -kQ}},
        {kNorthUp, 4, {-kQ, 0, kQ, kPastHalf}}}}}},
    {7,
     {4,
      {{{kNorthUp, 2, {-kPastHalf, -kQ}},
        {kNorthDown, 2, {-kQ, -kShortOfHalf}},
        {kSouthUp, 4, {-kShortOfHalf, -kQ, 0, kQ}},
        {kSouthDown, 4, {kQ, 0, -kQ, -kPastHalf}}}}},
     {3,
      {{{kSouthDown, 2, {kPastHalf, kShortOfHalf}},
        {kNorthDown, 3, {kShortOfHalf, kQ, 0}},
        {kNorthUp, 3, {0, kQ, kPastHalf}}}}}},
    {8,
     {3,
      {{{kNorthUp, 3, {-kPastHalf, -kQ, 0}},
        {kNorthDown, 3, {0, -kQ, -kShortOfHalf}},
        {kSouthDown, 2, {-kShortOfHalf, -kPastHalf}}}}},
     {4,
      {{{kSouthDown, 4, {kPastHalf, kQ, 0, -kQ}},
        {kSouthUp, 4, {-kQ, 0, kQ, kShortOfHalf}},
        {kNorthDown, 2, {kShortOfHalf, kQ}},
        {kNorthUp, 2, {kQ, kPastHalf}}}}}},
    {12,
     {3,
      {{{kNorthUp, 4, {-kPastHalf, -kQ, 0, kQ}},
        {kNorthDown, 4, {kQ, 0, -kQ, -kShortOfHalf}},
        {kSouthDown, 2, {-kShortOfHalf, -kPastHalf}}}}},
     {3,
      {{{kSouthDown, 4, {kPastHalf, kQ, 0, -kQ}},
        {kSouthUp, 4, {-kQ, 0, kQ, kShortOfHalf}},
        {kNorthUp, 2, {kShortOfHalf, kPastHalf}}}}}},
    {13,
     {4,
      {{{kNorthUp, 4, {-kPastHalf, -kQ, 0, kQ}},
        {kNorthDown, 4, {kQ, 0, -kQ, -kShortOfHalf}},
        {kSouthUp, 2, {-kShortOfHalf, -kQ}},
        {kSouthDown, 2, {-kQ, -kPastHalf}}}}},
     {3,
      {{{kSouthDown, 3, {kPastHalf, kQ, 0}},
        {kSouthUp, 3, {0, kQ, kShortOfHalf}},
        {kNorthUp, 2, {kShortOfHalf, kPastHalf}}}}}},
}};

int32_t vertex_count(std::initializer_list<const Runs *> parts)
{
  int32_t count = 1; // the first vertex again
  for (const Runs *runs : parts)
    for (int32_t r = 0; r < runs->count; ++r)
      count += runs->runs[r].count;
  return count;
}

// Writes the runs from vertex `next` on and returns the index after them.
int32_t put_runs(const Runs &runs, double base, KP_HORIZON &record, int32_t next)
{
  for (int32_t r = 0; r < runs.count; ++r) {
    const Run &run = runs.runs[r];
    for (int32_t i = 0; i < run.count; ++i) {
      record.vertices[2 * next] = base + run.offsets[i];
      record.vertices[2 * next + 1] = run.level;
      ++next;
    }
  }
  return next;
}

void close_ring(KP_HORIZON &record, int32_t last)
{
  record.vertices[2 * last] = record.vertices[0];
  record.vertices[2 * last + 1] = record.vertices[1];
}

// The seam at s with the north face N and the south face S: one ring from
// base - W to base + E. A seam exactly on a face corner (base = -E or W)
// gets no copy on that side, by the exact reaches.
KP_HORIZON *one_ring(double s, int32_t north, int32_t south)
{
  const double east = std::max(north, south) * kQ;
  const double west = (3 - std::min(north, south)) * kQ;
  const double base = s < west - kHorizonTwoPi ? s + kHorizonTwoPi : s;
  const int32_t code = (base > -east ? 1 : 0) + (base < west ? 2 : 0);
  const Runs &north_runs = kNorthRuns[north];
  const Runs &south_runs = kSouthRuns[south];
  const int32_t count = vertex_count({&north_runs, &south_runs});
  KP_HORIZON *record = new_horizon_record(1, 0, code, count);
  if (record == nullptr)
    return nullptr;
  const int32_t next = put_runs(south_runs, base, *record, put_runs(north_runs, base, *record, 0));
  close_ring(*record, next);
  return record;
}

KP_HORIZON *two_rings(double s, const TwoRings &layout)
{
  double base = s + kHorizonPi;
  if (base >= kHorizonPi)
    base -= kHorizonTwoPi;
  int32_t code = 3;
  if (kp_eq(base, -kHorizonPi))
    code = 2;
  else if (kp_eq(base, kHorizonPi))
    code = 1;
  const std::array<int32_t, 2> counts = {vertex_count({&layout.first}),
                                         vertex_count({&layout.second})};
  KP_HORIZON *records = new_horizon_records(2, 1, 0, counts.data());
  if (records == nullptr)
    return nullptr;
  for (int32_t i = 0; i < 2; ++i) {
    records[i].code = code;
    close_ring(records[i], put_runs(i == 0 ? layout.first : layout.second, base, records[i], 0));
  }
  return records;
}

// Raster horizons exist only for layout 1 about Greenwich.
bool raster_layout(const double *parameters)
{
  return cube_layout(parameters[15], false) == 1 &&
         std::fabs(kp_delta(parameters[2])) <= kHorizonTiny;
}

KP_HORIZON *nine_records(const std::array<int32_t, 9> &counts, int32_t code_of_all)
{
  KP_HORIZON *records = new_horizon_records(9, 1, 1, counts.data());
  if (records != nullptr)
    for (int32_t i = 0; i < 9; ++i)
      records[i].code = code_of_all;
  return records;
}

void set_ring(KP_HORIZON &record, std::initializer_list<std::array<double, 2>> corners)
{
  int32_t i = 0;
  for (const auto &corner : corners) {
    record.vertices[2 * i] = corner[0];
    record.vertices[2 * i + 1] = corner[1];
    ++i;
  }
  close_ring(record, i);
}

} // namespace

extern "C" KP_HORIZON *kp_horizon_cube(const double *, double *parameters)
{
  if (!std::isfinite(parameters[2]))
    return nullptr;
  const int32_t layout = cube_layout(parameters[15]);
  if (layout == kCubeNorthHemisphere)
    return box_horizon(-kWholeTurn, 0.0, kWholeTurn, kHorizonHalfPi, 0);
  if (layout == kCubeSouthHemisphere)
    return box_horizon(-kWholeTurn, -kHorizonHalfPi, kWholeTurn, 0.0, 0);
  const double seam = kp_delta(kp_delta(parameters[2]) + kHorizonPi);
  for (const TwoRings &rings : kTwoRings)
    if (rings.layout == layout)
      return two_rings(seam, rings);
  return one_ring(seam, layout / 4, layout % 4);
}

extern "C" KP_HORIZON *kp_horizon_pcs_cube(const double *spheroid, double *parameters)
{
  const double a = spheroid[0];
  const int32_t layout = cube_layout(parameters[15]);
  if (layout == kCubeNorthHemisphere)
    return box_horizon(a * -3.9269908169872414, 0.0, a * -0.7853981633974483, a * kHorizonPi, 0);
  if (layout == kCubeSouthHemisphere)
    return box_horizon(a * -2.356194490192345, a * -kHorizonPi, a * 0.7853981633974483, 0.0, 0);
  const double u = a * kHorizonPi / 4.0;
  const int32_t north = layout / 4;
  const int32_t south = layout % 4;
  KP_HORIZON *record = new_horizon_record(1, 1, 0, 15);
  if (record == nullptr)
    return nullptr;
  int32_t i = 0;
  const auto put = [record, &i](double x, double y) {
    record->vertices[2 * i] = x;
    record->vertices[2 * i + 1] = y;
    ++i;
  };
  double x = -4.0 * u;
  for (int32_t k = 0; k < 4; ++k, x += 2.0 * u) {
    put(x, u);
    if (k == north) {
      put(x, 3.0 * u);
      put(x + 2.0 * u, 3.0 * u);
    }
  }
  put(4.0 * u, u);
  for (int32_t k = 3; k >= 0; --k, x -= 2.0 * u) {
    put(x, -u);
    if (k == south) {
      put(x, -3.0 * u);
      put(x - 2.0 * u, -3.0 * u);
    }
  }
  put(-4.0 * u, -u);
  close_ring(*record, i);
  return record;
}

extern "C" KP_HORIZON *kp_horizon_gcs_raster_cube(const double *, double *parameters)
{
  if (!raster_layout(parameters))
    return nullptr;
  KP_HORIZON *records = nine_records({5, 5, 5, 5, 5, 5, 5, 5, 5}, 0);
  if (records == nullptr)
    return nullptr;
  const double pi = kHorizonPi;
  const double quarter = pi / 4.0;
  records[0].code = 3;
  set_ring(records[0], {{-pi, -quarter}, {-pi, quarter}, {pi, quarter}, {pi, -quarter}});
  for (int32_t k = 0; k < 4; ++k) {
    const double w = -pi + k * kQ;
    const double e = w + kQ;
    const int32_t code = k < 2 ? 2 : 1;
    records[1 + k].code = code;
    set_ring(records[1 + k], {{e, quarter}, {w, quarter}, {w, kQ}, {e, kQ}});
    records[5 + k].code = code;
    set_ring(records[5 + k], {{w, -quarter}, {e, -quarter}, {e, -kQ}, {w, -kQ}});
  }
  return records;
}

extern "C" KP_HORIZON *kp_horizon_pcs_raster_cube(const double *spheroid, double *parameters)
{
  if (!raster_layout(parameters))
    return nullptr;
  KP_HORIZON *records = nine_records({5, 4, 4, 4, 4, 4, 4, 4, 4}, 0);
  if (records == nullptr)
    return nullptr;
  const double u = spheroid[0] * kHorizonPi / 4.0;
  const double nx = -3.0 * u, ny = 2.0 * u; // centre of the north square
  const double sx = -u, sy = -2.0 * u;      // centre of the south square
  set_ring(records[0], {{-4 * u, -u}, {-4 * u, u}, {4 * u, u}, {4 * u, -u}});
  set_ring(records[1], {{-2 * u, u}, {-4 * u, u}, {nx, ny}});
  set_ring(records[2], {{-2 * u, 3 * u}, {-2 * u, u}, {nx, ny}});
  set_ring(records[3], {{-4 * u, 3 * u}, {-2 * u, 3 * u}, {nx, ny}});
  set_ring(records[4], {{-4 * u, u}, {-4 * u, 3 * u}, {nx, ny}});
  set_ring(records[5], {{-2 * u, -3 * u}, {-2 * u, -u}, {sx, sy}});
  set_ring(records[6], {{-2 * u, -u}, {0, -u}, {sx, sy}});
  set_ring(records[7], {{0, -u}, {0, -3 * u}, {sx, sy}});
  set_ring(records[8], {{0, -3 * u}, {-2 * u, -3 * u}, {sx, sy}});
  const double false_easting = parameters[0];
  const double false_northing = parameters[1];
  for (int32_t r = 0; r < 9; ++r)
    for (int32_t i = 0; i < records[r].vertex_count; ++i) {
      records[r].vertices[2 * i] += false_easting;
      records[r].vertices[2 * i + 1] += false_northing;
    }
  return records;
}
