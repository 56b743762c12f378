// Rules every projection function follows: the sphere test, near-equality,
// the pole substitute, longitude reduction, the value of a point without an
// image, and the steps of a constants function.
#ifndef KP_PROJECTIONS_PROJECTION_RULES_H
#define KP_PROJECTIONS_PROJECTION_RULES_H

#include "kp_geodetic.h"
#include "kpproj.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace kp::projections
{

// Parameter slots by the names the projections read.
enum Slot : int32_t {
  kCentralMeridian = 2,
  kStandardParallel1 = 3,
  kStandardParallel2 = 4,
  kScaleFactor = 5,
  kLatitudeOfOrigin = 6,
  kAzimuth = 7,
  kLongitudeOf1stPoint = 8,
  kLongitudeOf2ndPoint = 9,
  kLongitudeOfCenter = 10,
  kLatitudeOfCenter = 11,
  kXScale = 12,
  kYScale = 13,
  kXYPlaneRotation = 14,
  kHeightOrOption = 15,
};

constexpr double kTolerance = 3.552713678800501e-15; // 2^-48
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kQuarterPi = 0.7853981633974483;
// pi/2 less 25 units in the last place: a pole where a formula needs a
// finite tangent.
constexpr double kPoleSubstitute = 1.570796326794891;

// The spherical formulas serve when e2 is below 2^-48, in the constants
// function and in both conversions alike.
inline bool is_sphere(double e2)
{
  return e2 < kTolerance;
}

inline bool near_equal(double a, double b)
{
  return std::fabs(a - b) <= (1.0 + (std::fabs(a) + std::fabs(b)) / 2.0) * kTolerance;
}

// A latitude at a pole (by near-equality) replaced by the pole substitute.
inline double off_pole(double phi)
{
  return near_equal(std::fabs(phi), kHalfPi) ? std::copysign(kPoleSubstitute, phi) : phi;
}

// lambda - lambda0 in [-pi, pi].
inline double longitude_offset(double lambda, double lambda0)
{
  return kp_delta(lambda - lambda0);
}

// lambda0 + offset in [-pi, pi].
inline double longitude_from(double lambda0, double offset)
{
  return kp_delta(lambda0 + offset);
}

// A sine or cosine held to [-1, 1] before its arc is taken.
inline double clamp_unit(double v)
{
  return v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v);
}

inline void set_no_image(double *point)
{
  kp_double_nan(&point[0]);
  kp_double_nan(&point[1]);
}

// How far (radians of the sphere, 6 micrometres on the Earth) a plane point
// may lie past a world map's outline and still be taken as on it: the
// outline's own points, made by a forward with its rounding, come back.
constexpr double kOutlineTolerance = 1e-12;

// A sine that rounding, or a point on the outline, carried past +-1 by at
// most the outline tolerance, held to +-1; one further out is left as it is,
// to give no image.
inline double onto_outline(double sine)
{
  return std::fabs(sine) > 1.0 && std::fabs(sine) - 1.0 <= kOutlineTolerance
             ? std::copysign(1.0, sine)
             : sine;
}

// A latitude at a pole by near-equality, or past it.
inline bool at_or_past_pole(double phi)
{
  return std::fabs(phi) >= kHalfPi || near_equal(std::fabs(phi), kHalfPi);
}

// The end of an inverse whose formulas run past the globe: a NaN coordinate
// or a latitude beyond a pole by more than the outline tolerance has no
// image (false); a latitude past a pole within it is the pole.
inline bool image_on_globe(double *point)
{
  if (std::isnan(point[0]) || std::isnan(point[1]) ||
      std::fabs(point[1]) - kHalfPi > kOutlineTolerance) {
    set_no_image(point);
    return false;
  }
  if (std::fabs(point[1]) > kHalfPi)
    point[1] = std::copysign(kHalfPi, point[1]);
  return true;
}

// The answer to a parameter set the projection cannot use: no point has an
// image.
inline int32_t refuse_all(int32_t n, double *points)
{
  for (int32_t i = 0; i < n; ++i)
    set_no_image(points + 2 * i);
  return 0;
}

// Converts each of the n points in place with `convert(setting, point)`;
// returns n, or the number of points for which a bool-valued `convert`
// answered true (those it gave no image answer false).
template <auto convert, typename Setting>
inline int32_t convert_each(const Setting &setting, int32_t n, double *points)
{
  int32_t count = 0;
  for (int32_t i = 0; i < n; ++i) {
    if constexpr (std::is_same_v<decltype(convert(setting, points)), bool>)
      count += convert(setting, points + 2 * i) ? 1 : 0;
    else {
      convert(setting, points + 2 * i);
      ++count;
    }
  }
  return count;
}

// convert_each with the spherical or the ellipsoidal per-point function, by
// the sphere test of e2.
template <auto on_sphere, auto on_ellipsoid, typename Setting>
inline int32_t convert_by_form(double e2, const Setting &setting, int32_t n, double *points)
{
  return is_sphere(e2) ? convert_each<on_sphere>(setting, n, points)
                       : convert_each<on_ellipsoid>(setting, n, points);
}

// Fills `values` (room for the projection's largest count) from the spheroid
// and parameter values; returns the number stored.
using ConstantsComputation = int32_t (*)(const double *spheroid, const double *parameters,
                                         double *values);

// The double values a conversion reads: those of the constants record when
// it has one, else the same values computed into `local`.
inline const double *record_or_inline(const double *dvals, double *local, const double *spheroid,
                                      const double *parameters, ConstantsComputation compute)
{
  if (dvals != nullptr)
    return dvals;
  compute(spheroid, parameters, local);
  return local;
}

// Steps of every constants function: allocate the integer array (the two
// counts and `own_count` integers of the projection's own) and the k double
// values, fill them, return k; on failure (or k < 1) leave both arrays null
// and return 0. Arrays the record held before are freed.
inline int32_t store_constants(KP_PCSCONSTANTS record, const double *values, int32_t k,
                               const int32_t *own = nullptr, int32_t own_count = 0)
{
  if (record == nullptr || !kp_pcsconstants_p(record))
    return 0;
  kp_deallocate(record->ivals);
  kp_deallocate(record->dvals);
  record->ivals = nullptr;
  record->dvals = nullptr;
  if (k < 1 || own_count < 0)
    return 0;
  const int32_t integers = 2 + own_count;
  auto *ivals =
      static_cast<int32_t *>(kp_allocate(integers * static_cast<int32_t>(sizeof(int32_t))));
  auto *dvals = static_cast<double *>(kp_allocate(k * static_cast<int32_t>(sizeof(double))));
  if (ivals == nullptr || dvals == nullptr) {
    kp_deallocate(ivals);
    kp_deallocate(dvals);
    return 0;
  }
  ivals[0] = integers;
  ivals[1] = k;
  for (int32_t i = 0; i < own_count; ++i)
    ivals[2 + i] = own[i];
  for (int32_t i = 0; i < k; ++i)
    dvals[i] = values[i];
  record->ivals = ivals;
  record->dvals = dvals;
  return k;
}

} // namespace kp::projections

#endif
