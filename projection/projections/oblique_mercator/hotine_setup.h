// The set-up of Hotine's oblique Mercator: the eleven values that fix the
// central line on the aposphere, from a centre and an azimuth or from two
// points, shared by the constants functions and by the u/v conversions
// called without a record.
#ifndef KP_PROJECTIONS_OBLIQUE_MERCATOR_HOTINE_SETUP_H
#define KP_PROJECTIONS_OBLIQUE_MERCATOR_HOTINE_SETUP_H

#include <cstdint>

namespace kp::projections
{

// The values of the constants record, by index.
enum HotineValue : int32_t {
  kHotineB = 0,         // the aposphere's scale of longitude
  kHotineLogE = 1,      // ln E
  kHotineLambda0 = 2,   // longitude of the natural origin
  kHotineSinGamma0 = 3, // gamma0: azimuth of the central line at the natural origin
  kHotineCosGamma0 = 4,
  kHotineSinAlpha = 5, // alpha: azimuth of the central line at the centre
  kHotineCosAlpha = 6,
  kHotineCentreU = 7, // u of the centre, metres
  kHotineHalfGamma0 = 8,
  kHotineAOverB = 9,
  kHotineBOverA = 10,
};
constexpr int32_t kHotineValues = 11;

// Fill `values` (room for kHotineValues) from the spheroid and parameter
// values; return kHotineValues. The two-point set-up returns 0, storing
// nothing, for a pair of points that fixes no central line through the
// centre latitude.
int32_t hotine_azimuth_setup(const double *spheroid, const double *parameters, double *values);
int32_t hotine_two_point_setup(const double *spheroid, const double *parameters, double *values);

} // namespace kp::projections

#endif
