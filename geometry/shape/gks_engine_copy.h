/* Copying shapes that the geometry engine returns into caller shapes. */
#ifndef GKS_ENGINE_COPY_H
#define GKS_ENGINE_COPY_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Copies the geometry of an engine result into target, which keeps its own
   reference and value arrays (missing z values become 0, missing measures
   "no measure"). The copy is always verified (and any GK_VERIFY_PENDING_FLAG
   cleared); the verifier's code is returned unchanged. */
GK_ERROR_CODE GksCopyEngineShape(const GkShape *source, GkShape *target);

#ifdef __cplusplus
}
#endif

#endif
