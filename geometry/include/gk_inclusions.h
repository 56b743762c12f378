/* Holes that an outer ring reaches through a vertex it passes twice
   (inclusions), and the option under which such holes are rings of their own. */
#ifndef GK_INCLUSIONS_H
#define GK_INCLUSIONS_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Rewrites every outer ring that passes a vertex twice as its boundary
   followed by each inclusion as a ring of its own, and sets the option. */
GK_ERROR_CODE GkShapeInclusionsToRings(GkShape *shape);
/* 1 when an area has rings that meet at a vertex (within one ring without
   the option, between rings with it), else 0. */
int GkShapeHasJoinedRings(GkShape *shape);
int GkShapeInclusionsAreRings(const GkShape *shape);
GK_ERROR_CODE GkShapeSetInclusionsAreRings(GkShape *shape, int32_t value);

#ifdef __cplusplus
}
#endif

#endif
