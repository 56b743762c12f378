/* Snap rounding on the system-unit grid. A pixel is the unit square centred
   on a grid point, its left and bottom sides included; the pixels that hold
   a vertex or a crossing of two segments are hot. Every segment passing
   through a hot pixel is bent through its centre, so rounding crossings to
   the grid moves no boundary across another. */
#ifndef GK_OPS_SNAP_ROUND_H
#define GK_OPS_SNAP_ROUND_H

#include <cstdint>

#include "gk_types.h"

namespace gkops
{

/* The centre of the pixel holding the crossing of a-b and c-d, which meet
   in one point inside both. */
GkSysPoint roundedCrossing(const GkSysPoint &a, const GkSysPoint &b, const GkSysPoint &c,
                           const GkSysPoint &d);

/* Whether a-b and c-d cross at one point inside both, not at an end of
   either; if so `at` is the centre of the pixel holding it. */
bool properCrossing(const GkSysPoint &a, const GkSysPoint &b, const GkSysPoint &c, const GkSysPoint &d,
                    GkSysPoint &at);

/* Whether the segment a-b passes through the pixel centred on h. */
bool passesPixel(const GkSysPoint &a, const GkSysPoint &b, const GkSysPoint &h);

} // namespace gkops

#endif
