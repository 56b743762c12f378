// The Option of the Fuller projection (slot 15) as its horizons read it.
#ifndef KP_HORIZON_FULLER_OPTION_H
#define KP_HORIZON_FULLER_OPTION_H

#include <cstdint>

namespace kp
{

// The Option as a face number, rounded up when within 0.001 of the next
// whole number: 0 (the whole net) for a negative one, one that is not a
// finite number, and one above 20 that names no part of a cut face.
inline int32_t fuller_face_option(double value)
{
  if (!(value > -1.0 && value < 1000.0))
    return 0;
  const auto option = static_cast<int32_t>(value + 0.001);
  if (option < 0 ||
      (option > 20 && option != 106 && option != 117 && option != 206 && option != 217))
    return 0;
  return option;
}

} // namespace kp

#endif
