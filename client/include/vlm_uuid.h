/* Version-1 (time-based) UUIDs drawn from one state shared by every process
 * of a user through a small mapped file, owner-only, kept in the user's
 * home folder (else in /tmp under a name carrying the user id). */
#ifndef VLM_UUID_H
#define VLM_UUID_H

#include "vlm_error.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VLS_UUID_STATE_NAME ".vlm_uuid_state"
#define VLS_UUID_STATE_SIZE 2528
/* Characters of VLS_UUID_to_string's text, without the terminator. */
#define VLS_UUID_STRING_LENGTH 38

typedef struct {
  uint32_t time_low;
  uint16_t time_mid;
  uint16_t time_hi_and_version;
  uint8_t clock_seq_hi_and_reserved;
  uint8_t clock_seq_low;
  uint8_t node[6];
} VL_UUID;

typedef struct {
  char tag[4];  /* "UiD" while valid, "dIu" once freed */
  int32_t fd;   /* the open state file */
  void *state;  /* its shared mapping of VLS_UUID_STATE_SIZE bytes */
} VL_UUIDGENERATOR;

/* Opens (creating when missing) and maps the calling user's state file. 0;
 * -999 without memory; -79 on a file, mapping or lock failure, or when the
 * file is a symbolic link, belongs to another user or others may write it; -100 when the machine has no
 * network interface with a hardware address. *generator is NULL on failure. */
VL_ERROR_CODE VLS_UUID_create_generator(VL_UUIDGENERATOR **generator);
/* Unmaps and closes the state, marks the handle freed and frees it. */
void VLS_UUID_free_generator(VL_UUIDGENERATOR *generator);
/* 1 for a handle between create and free, else 0. */
int32_t VLS_UUID_generator_ok(const VL_UUIDGENERATOR *generator);
/* Writes up to `wanted` UUIDs into `uuids`; *produced gets their number
 * (fewer than wanted when the per-tick limit is reached after at least one).
 * 0, or the status of a failed lock (-79), node look-up or clock read (-1). */
VL_ERROR_CODE VLS_UUID_generate(VL_UUIDGENERATOR *generator, int32_t wanted, VL_UUID *uuids,
                                int32_t *produced);
/* "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" into text (at least 39 bytes). 0. */
VL_ERROR_CODE VLS_UUID_to_string(const VL_UUID *uuid, char *text);

#ifdef __cplusplus
}
#endif

#endif
