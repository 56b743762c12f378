// Building blocks of the horizon functions: the records they return, the
// angles they share and the finite-input test.
#ifndef KP_HORIZON_HORIZON_RECORD_H
#define KP_HORIZON_HORIZON_RECORD_H

#include "kp_geodetic.h"
#include "kpproj.h"

#include <cmath>
#include <initializer_list>
#include <memory>

namespace kp
{

constexpr double kHorizonPi = 3.14159265358979323846;
constexpr double kHorizonHalfPi = 1.5707963267948966;
constexpr double kHorizonTwoPi = 6.283185307179586;
constexpr double kHorizonDegree = 0.017453292519943295;
// The inset that keeps a band off the anti-meridian or a box off a pole.
constexpr double kHorizonInset = 2e-7;
// One turn and an inset: the longitude bound of boxes around a pole.
constexpr double kWholeTurn = 6.283185507179586;
// A spheroid below this squared eccentricity is a sphere.
constexpr double kSphereE2 = 3.552713678800501e-15;

// The tolerance of the relative equality of kp_eq (2^-48).
constexpr double kHorizonTiny = 3.552713678800501e-15;

// A latitude at the pole of its own sign by the relative test.
inline bool at_pole(double latitude)
{
  return kp_eq(std::fabs(latitude), kHorizonHalfPi) != 0;
}

inline bool horizon_on_sphere(const double *spheroid)
{
  return spheroid[1] < kSphereE2;
}

inline bool all_finite(std::initializer_list<double> values)
{
  for (double value : values)
    if (!std::isfinite(value))
      return false;
  return true;
}

struct HorizonDelete {
  void operator()(KP_HORIZON *horizon) const
  {
    kp_horizon_del(horizon);
  }
};
using OwnedHorizon = std::unique_ptr<KP_HORIZON, HorizonDelete>;

// One record (count 1) with a zeroed vertex array of `vertex_count` pairs;
// null, with nothing left allocated, when memory runs out.
KP_HORIZON *new_horizon_record(int32_t flag, int32_t kind, int32_t code, int32_t vertex_count);

// `count` records of one flag and kind, each carrying `count`, with zeroed
// vertex arrays of the given sizes; null, with nothing left allocated, when
// memory runs out.
KP_HORIZON *new_horizon_records(int32_t count, int32_t flag, int32_t kind,
                                const int32_t *vertex_counts);

// An inclusion box from its lower-left to its upper-right corner.
KP_HORIZON *box_horizon(double west, double south, double east, double north, int32_t code);

// The cap of radius r around the south or north pole, as a box of every
// longitude over two turns.
KP_HORIZON *polar_cap_box(bool south_pole, double r);

// Code of a record reaching half a turn past `centre` on either side: the
// copy one turn west (1) when the centre is at least `reach` east of
// Greenwich, the copy one turn east (2) at least `reach` west, else both (3).
inline int32_t shifted_copies(double centre, double reach)
{
  if (centre >= reach)
    return 1;
  if (centre <= -reach)
    return 2;
  return 3;
}

} // namespace kp

#endif
