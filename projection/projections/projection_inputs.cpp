// Preparation of the spheroid and parameter values of a projected system.
#include "projections/projection_inputs.h"

#include "core/parameter_table.h"

namespace kp
{

void prepare_projection_inputs(KP_PROJCS pcs, SlotDefaults defaults, ProjectionInputs &inputs)
{
  KP_GEOGCS gcs = kp_projcs_geogcs(pcs);
  KP_SPHEROID spheroid = kp_datum_spheroid(kp_geogcs_datum(gcs));
  const double flattening = kp_spheroid_flattening(spheroid);
  inputs.spheroid[0] = kp_spheroid_axis(spheroid);
  inputs.spheroid[1] = (2.0 - flattening) * flattening;
  inputs.angular_factor = kp_unit_factor(kp_geogcs_unit(gcs));
  inputs.linear_factor = kp_unit_factor(kp_projcs_unit(pcs));

  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_projcs_parameters(pcs, slots);
  double *values = inputs.parameters;
  for (int32_t i = 0; i < KP_PARAMETER_SLOTS; ++i)
    values[i] = kp_parameter_value(slots[i]);

  for (int32_t slot : kAngularSlots)
    values[slot] *= inputs.angular_factor;
  values[kFalseEastingSlot] *= inputs.linear_factor;
  values[kFalseNorthingSlot] *= inputs.linear_factor;
  if (slots[kHeightOptionSlot] != nullptr) {
    char name[KP_NAME_SIZE] = "";
    kp_parameter_name(slots[kHeightOptionSlot], name);
    if (kp_strcmp_ci(name, "Height") == 0)
      values[kHeightOptionSlot] *= inputs.linear_factor;
  }

  if (slots[kScaleFactorSlot] == nullptr)
    values[kScaleFactorSlot] = 1.0;
  if (slots[kStandardParallel2Slot] == nullptr)
    values[kStandardParallel2Slot] = values[kStandardParallel1Slot];
  if (defaults == SlotDefaults::conversion) {
    if (slots[kXScaleSlot] == nullptr)
      values[kXScaleSlot] = 1.0;
    if (slots[kYScaleSlot] == nullptr)
      values[kYScaleSlot] = 1.0;
  }
}

} // namespace kp
