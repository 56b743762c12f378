// Horizons of projected systems in the systems' own units.
#include "kpproj.h"

#include "projections/projection_inputs.h"

extern "C" KP_HORIZON *kp_generate_horizon(KP_PROJCS pcs)
{
  kp::ProjectionInputs inputs;
  kp::prepare_projection_inputs(pcs, kp::SlotDefaults::horizon, inputs);
  KP_HORIZON_FUNC function = kp_projection_horizon(kp_projcs_projection(pcs));
  if (function == nullptr)
    return nullptr;
  // The function may overwrite the parameter values: they are this call's copy.
  KP_HORIZON *horizon = function(inputs.spheroid, inputs.parameters);
  if (horizon == nullptr)
    return nullptr;
  const double factor = inputs.angular_factor;
  for (int32_t r = 0; r < horizon[0].count; ++r) {
    double *vertices = horizon[r].vertices;
    for (int32_t i = 0; i < 2 * horizon[r].vertex_count; ++i)
      vertices[i] /= factor;
  }
  return horizon;
}
