/* The common frame of the generators that fill a target shape. */
#ifndef GKS_GENERATE_H
#define GKS_GENERATE_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* -2001 for a shape that is not live, -2036 for a read-only one. */
GK_ERROR_CODE GksGeneratorTarget(GkShape *shape);
/* Empties the target, keeps only the value arrays asked for, reserves room. */
GK_ERROR_CODE GksGeneratorReset(GkShape *shape, int32_t room, int withZ, int withM);
/* Verifies; a failure empties the target, -2000 and -2008 becoming -2004. */
GK_ERROR_CODE GksGeneratorVerify(GkShape *shape);

#ifdef __cplusplus
}
#endif

#endif
