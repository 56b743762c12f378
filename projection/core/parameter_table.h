// Names of parameters, their default values and the slots they fill.
#ifndef KP_CORE_PARAMETER_TABLE_H
#define KP_CORE_PARAMETER_TABLE_H

#include <cstdint>

namespace kp
{

struct ParameterRow {
  const char *name;
  double default_value;
  int32_t slot;
};

// The row whose name equals name without regard to case, or null.
const ParameterRow *find_parameter_row(const char *name);

// Slots of a projected system whose values are angles, and the slots
// without a unit, in the order the unit changes visit them.
inline constexpr int32_t kAngularSlots[] = {2, 6, 8, 3, 9, 4, 10, 11, 7, 14};
inline constexpr int32_t kFalseEastingSlot = 0;
inline constexpr int32_t kFalseNorthingSlot = 1;
inline constexpr int32_t kStandardParallel1Slot = 3;
inline constexpr int32_t kStandardParallel2Slot = 4;
inline constexpr int32_t kScaleFactorSlot = 5;
inline constexpr int32_t kXScaleSlot = 12;
inline constexpr int32_t kYScaleSlot = 13;
inline constexpr int32_t kHeightOptionSlot = 15;
inline constexpr int32_t kDatasetSlot = 15;

} // namespace kp

#endif
