/* A process row looked up with the read's status, so that a caller can
 * tell a connection that is gone from a read that failed. */
#ifndef VLM_SMPINFO_LOOKUP_H
#define VLM_SMPINFO_LOOKUP_H

#include "vlm_smserver.h"

#ifdef __cplusplus
extern "C" {
#endif

/* As SM_pinfo_find, with the read's status: 0 (*found set), -97 when no
 * row has the id, -37 without the process table, another negative status
 * when the read failed (*found null then). */
VL_ERROR_CODE SM_pinfo_look_up(SM_SERVER *server, int32_t vlm_id, pinfo_record_t **found);

#ifdef __cplusplus
}
#endif

#endif
