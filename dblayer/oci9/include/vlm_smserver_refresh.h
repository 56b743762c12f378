/* Reading the times of last change of the registrations at once, whatever
 * the refresh interval, for a caller that found a cached registration
 * wanting (a table another connection dropped and made again). */
#ifndef VLM_SMSERVER_REFRESH_H
#define VLM_SMSERVER_REFRESH_H

#include <stdint.h>

#include "vlm_smserver.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the times were read and the cached registrations went with a
 * change since the last reading; 0 otherwise (nothing changed, checks
 * suspended, no locking, an interval of -1, VLMNOFLAGGING). */
int32_t SM_registration_refresh_now(SM_SERVER *server);

#ifdef __cplusplus
}
#endif

#endif
