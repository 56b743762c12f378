/* Internal operations on coordinate references. */
#ifndef GKS_COORDREF_H
#define GKS_COORDREF_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Capacities from which units are derived for an extent or a range. */
#define GK_CAPACITY_32 2147483645.0
#define GK_CAPACITY_64 9007199254740990.0

int GksCoordRefIsActive(const VL_COORDREF *coordref);
/* Copies every field but the coordinate system, which is replaced by a clone;
   the target's text becomes null. */
void GksCoordRefMemcpy(VL_COORDREF *target, const VL_COORDREF *source);
/* Units and steps to their defaults, basic precision, no id, no coordinate
   system; origins and text stay. */
void GksCoordRefReset(VL_COORDREF *coordref);

#ifdef __cplusplus
}
#endif

#endif
