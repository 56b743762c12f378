// The point drivers: geographic points of a projected system's geographic
// system to its plane and back, through the projection's functions.
#include "kp_projections.h"

#include "core/parameter_table.h"
#include "projections/projection_inputs.h"

namespace
{

constexpr double kHalfPi = 1.5707963267948966;

struct Conversion {
  kp::ProjectionInputs inputs;
  const int32_t *ivals;
  const double *dvals;
};

void prepare(KP_PROJCS projcs, Conversion &conversion)
{
  kp::prepare_projection_inputs(projcs, kp::SlotDefaults::conversion, conversion.inputs);
  KP_PCSCONSTANTS constants = kp_projcs_pcsconstants(projcs);
  conversion.ivals = kp_pcsconstants_ivals(constants);
  conversion.dvals = kp_pcsconstants_dvals(constants);
}

} // namespace

extern "C" int32_t kp_geog_to_proj(KP_PROJCS projcs, int32_t n, double *points)
{
  if (n < 1 || points == nullptr)
    return 0;
  Conversion c;
  prepare(projcs, c);
  const double angular = c.inputs.angular_factor;
  for (int32_t i = 0; i < n; ++i) {
    double *point = points + 2 * i;
    point[1] *= angular;
    point[0] *= angular;
    if (point[1] > kHalfPi)
      point[1] = kHalfPi;
    else if (point[1] < -kHalfPi)
      point[1] = -kHalfPi;
  }

  KP_PROJECTION_FUNC forward = kp_projection_forward(kp_projcs_projection(projcs));
  const int32_t count =
      forward(c.inputs.spheroid, c.inputs.parameters, n, points, c.ivals, c.dvals);

  const double linear = c.inputs.linear_factor;
  const double easting = c.inputs.parameters[kp::kFalseEastingSlot];
  const double northing = c.inputs.parameters[kp::kFalseNorthingSlot];
  for (int32_t i = 0; i < n; ++i) {
    double *point = points + 2 * i;
    point[0] = (point[0] + easting) / linear;
    point[1] = (point[1] + northing) / linear;
  }
  return count;
}

extern "C" int32_t kp_proj_to_geog(KP_PROJCS projcs, int32_t n, double *points)
{
  if (n < 1 || points == nullptr)
    return 0;
  Conversion c;
  prepare(projcs, c);
  const double linear = c.inputs.linear_factor;
  const double easting = c.inputs.parameters[kp::kFalseEastingSlot];
  const double northing = c.inputs.parameters[kp::kFalseNorthingSlot];
  for (int32_t i = 0; i < n; ++i) {
    double *point = points + 2 * i;
    point[0] = linear * point[0] - easting;
    point[1] = linear * point[1] - northing;
  }

  KP_PROJECTION_FUNC inverse = kp_projection_inverse(kp_projcs_projection(projcs));
  const int32_t count =
      inverse(c.inputs.spheroid, c.inputs.parameters, n, points, c.ivals, c.dvals);

  const double angular = c.inputs.angular_factor;
  for (int32_t i = 0; i < 2 * n; ++i)
    points[i] /= angular;
  return count;
}
