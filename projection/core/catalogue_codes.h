// Catalogue codes of projections and methods.
#ifndef KP_CORE_CATALOGUE_CODES_H
#define KP_CORE_CATALOGUE_CODES_H

#include "kpproj.h"

namespace kp
{

inline constexpr int32_t kFirstProjectionCode = 43001;
inline constexpr int32_t kLastProjectionCode = 43058;

// The first code of the catalogue whose object equals the given one by the
// kind's equality test; 0 when none does or the object is of another kind.
int32_t projection_code(KP_PROJECTION projection);
int32_t method_code(KP_METHOD method);
int32_t unit_code(KP_UNIT unit);
int32_t spheroid_code(KP_SPHEROID spheroid);
int32_t datum_code(KP_DATUM datum);

} // namespace kp

#endif
