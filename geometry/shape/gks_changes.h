/* Change marks of shapes: one count per bucket of shape addresses, raised by
   every internal call that may change a shape's points (allocation, copies,
   emptying, envelope computation, verification, cleared measure flags). A
   cache of something made from a shape keeps the shape's address and mark;
   an unchanged mark means no such call has touched the shape since. A raise
   for another shape in the same bucket only costs the cache a rebuild. */
#ifndef GKS_CHANGES_H
#define GKS_CHANGES_H

#include <stdint.h>

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

void GksShapeChanged(const GkShape *shape);
uint64_t GksShapeChangeMark(const GkShape *shape);

#ifdef __cplusplus
}
#endif

#endif
