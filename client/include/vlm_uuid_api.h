/* Time-based UUIDs as text for the program, drawn on this host without a
 * connection. */
#ifndef VLM_UUID_API_H
#define VLM_UUID_API_H

#include "vlm_error.h"
#include "vlm_uuid.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes of one UUID text slot in a list: 38 characters, the NUL, padding. */
#define VL_UUID_SLOT_SIZE 40

/* *uuid_generator gets a new generator. 0; -65 for a null cell; -13
 * without memory; the generator's status (-79, -100). */
VL_ERROR_CODE VL_uuidgenerator_create(VL_UUIDGENERATOR **uuid_generator);
VL_ERROR_CODE VL_uuidgenerator_create_API(VL_UUIDGENERATOR **uuid_generator);
/* Frees a valid generator; a null or invalid handle is ignored. */
void VL_uuidgenerator_free(VL_UUIDGENERATOR *uuid_generator);
void VL_uuidgenerator_free_API(VL_UUIDGENERATOR *uuid_generator);
/* *uuid_list gets uuid_count new texts "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
 * in one block (pointers, then VL_UUID_SLOT_SIZE-byte slots), freed with
 * VL_uuidgenerator_free_uuids. -65 for a null generator or list cell; -66
 * for an invalid generator or a count below 1 (the cell untouched); -13
 * without memory; the generator's status (the cell then NULL). */
VL_ERROR_CODE VL_uuidgenerator_get_uuids(VL_UUIDGENERATOR *uuid_generator, int32_t uuid_count,
                                         char ***uuid_list);
VL_ERROR_CODE VL_uuidgenerator_get_uuids_API(VL_UUIDGENERATOR *uuid_generator, int32_t uuid_count,
                                             char ***uuid_list);
/* Frees a list of VL_uuidgenerator_get_uuids; NULL is ignored, the count
 * is not used. */
void VL_uuidgenerator_free_uuids(char **uuid_list, int32_t uuid_count);
void VL_uuidgenerator_free_uuids_API(char **uuid_list, int32_t uuid_count);

#ifdef __cplusplus
}
#endif

#endif
