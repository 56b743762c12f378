// The exported forward and inverse functions of a projection whose per-point
// functions take a setting made from the spheroid, the parameters and the
// constants record's doubles: KP_CONVERSION_PAIR(kp_name, make_setting,
// forward, inverse) defines kp_name_fwd and kp_name_inv, each converting the
// points with convert_each.
#ifndef KP_PROJECTIONS_CONVERSION_PAIR_H
#define KP_PROJECTIONS_CONVERSION_PAIR_H

#include "projections/projection_rules.h"

#define KP_CONVERSION_PAIR(name, make_setting, forward, inverse)                                   \
  extern "C" int32_t name##_fwd(const double *spheroid, const double *parameters, int32_t n,       \
                                double *points, const int32_t *, const double *dvals)              \
  {                                                                                                \
    return n < 1 ? 0                                                                               \
                 : kp::projections::convert_each<forward>(                                         \
                       make_setting(spheroid, parameters, dvals), n, points);                      \
  }                                                                                                \
  extern "C" int32_t name##_inv(const double *spheroid, const double *parameters, int32_t n,       \
                                double *points, const int32_t *, const double *dvals)              \
  {                                                                                                \
    return n < 1 ? 0                                                                               \
                 : kp::projections::convert_each<inverse>(                                         \
                       make_setting(spheroid, parameters, dvals), n, points);                      \
  }

#endif
