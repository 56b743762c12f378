/* The operations the registration and row-id requests call, as one table
 * of entry points: handlers call through it, tests replace entries to
 * script an operation. Each entry starts at the operation's own function. */
#ifndef WORKER_MAIN_HANDLERS_REGISTRATION_OPERATIONS_H
#define WORKER_MAIN_HANDLERS_REGISTRATION_OPERATIONS_H

#include <stdint.h>

#include "schema/registration_catalogue.h"
#include "schema/registry.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SV_REGISTRATION_OPERATIONS {
  VL_ERROR_CODE (*alter)(Registration_Cache *, VL_REGINFO *);
  VL_ERROR_CODE (*create)(Registration_Cache *, VL_REGINFO *);
  VL_ERROR_CODE (*remove)(Registration_Cache *, const char *);
  VL_ERROR_CODE (*get_by_id)(Registration_Cache *, int32_t, VL_REGINFO *);
  VL_ERROR_CODE (*get_by_name)(Registration_Cache *, const char *, VL_REGINFO *);
  VL_ERROR_CODE (*get_difference_list)
  (Registration_Cache *, int32_t, int32_t, VL_REGINFO **, int32_t *);
  VL_ERROR_CODE (*get_masked_list)
  (Registration_Cache *, int32_t, int32_t, int32_t, VL_REGINFO **, int32_t *);
  void (*free_list)(int32_t, VL_REGINFO *);
  VL_ERROR_CODE (*get_dependent_tables)(Registration_Cache *, const char *, char ***, int32_t *);
  void (*free_dependent_tables)(char **, int32_t);
  VL_ERROR_CODE (*make_single_version)(Registration_Cache *, const char *, VL_REGINFO *);
  VL_ERROR_CODE (*get_rowid_range)(Registration_Cache *, int32_t, uint32_t, uint32_t *, uint32_t *);
  VL_ERROR_CODE (*return_rowid_range)(Registration_Cache *, int32_t, uint32_t, uint32_t);
} SV_REGISTRATION_OPERATIONS;

extern SV_REGISTRATION_OPERATIONS SV_registration_operations;
extern const SV_REGISTRATION_OPERATIONS SV_registration_operations_default;

#ifdef __cplusplus
}
#endif

#endif
