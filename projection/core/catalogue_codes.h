// The catalogue codes of the projections.
#ifndef KP_CORE_CATALOGUE_CODES_H
#define KP_CORE_CATALOGUE_CODES_H

#include "kpproj.h"

namespace kp
{

inline constexpr int32_t kFirstProjectionCode = 43001;
inline constexpr int32_t kLastProjectionCode = 43058;

} // namespace kp

#endif
