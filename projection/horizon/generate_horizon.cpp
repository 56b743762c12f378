// Horizons of projected systems in the systems' own units.
#include "kpproj.h"

#include "projections/projection_inputs.h"

namespace
{

enum class Units { angular, projected, raster };

// Prepares the system's values, calls the horizon function on this call's
// own copy of them (the function may overwrite it) and brings every vertex
// into the system's units.
KP_HORIZON *generate(KP_PROJCS pcs, KP_HORIZON_FUNC function, Units units)
{
  if (function == nullptr)
    return nullptr;
  // Projected horizons run the projection's forward function, so they see
  // the axis scales the conversions see (1 when the system has none).
  kp::ProjectionInputs inputs;
  kp::prepare_projection_inputs(
      pcs, units == Units::angular ? kp::SlotDefaults::horizon : kp::SlotDefaults::conversion,
      inputs);
  const double false_easting = inputs.parameters[0];
  const double false_northing = inputs.parameters[1];
  KP_HORIZON *horizon = function(inputs.spheroid, inputs.parameters);
  if (horizon == nullptr)
    return nullptr;
  const double factor = units == Units::angular ? inputs.angular_factor : inputs.linear_factor;
  const double x0 = units == Units::projected ? false_easting : 0.0;
  const double y0 = units == Units::projected ? false_northing : 0.0;
  for (int32_t r = 0; r < horizon[0].count; ++r) {
    double *vertices = horizon[r].vertices;
    for (int32_t i = 0; i < horizon[r].vertex_count; ++i) {
      vertices[2 * i] = (vertices[2 * i] + x0) / factor;
      vertices[2 * i + 1] = (vertices[2 * i + 1] + y0) / factor;
    }
  }
  return horizon;
}

KP_PROJECTION projection_of(KP_PROJCS pcs)
{
  return kp_projcs_p(pcs) ? kp_projcs_projection(pcs) : nullptr;
}

} // namespace

extern "C" KP_HORIZON *kp_generate_horizon(KP_PROJCS pcs)
{
  // Never without a function: a null or foreign argument gets the default.
  return generate(pcs, kp_projection_horizon(kp_projcs_projection(pcs)), Units::angular);
}

extern "C" KP_HORIZON *kp_horizon_pcs_generate(KP_PROJCS pcs)
{
  return generate(pcs, kp_projection_horizon_pcs(projection_of(pcs)), Units::projected);
}

extern "C" KP_HORIZON *kp_horizon_gcs_raster_generate(KP_PROJCS pcs)
{
  return generate(pcs, kp_projection_horizon_gcs_raster(projection_of(pcs)), Units::angular);
}

extern "C" KP_HORIZON *kp_horizon_pcs_raster_generate(KP_PROJCS pcs)
{
  return generate(pcs, kp_projection_horizon_pcs_raster(projection_of(pcs)), Units::raster);
}
