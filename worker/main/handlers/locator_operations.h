/* The operations the locator requests call, as one table of entry points:
 * handlers call through it, tests replace entries to script an operation.
 * Each entry starts at the operation's own function. */
#ifndef WORKER_MAIN_HANDLERS_LOCATOR_OPERATIONS_H
#define WORKER_MAIN_HANDLERS_LOCATOR_OPERATIONS_H

#include <stdint.h>

#include "main/server_connection.h"
#include "schema/locators.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SV_LOCATOR_OPERATIONS {
  VL_ERROR_CODE (*alter)(Server_Connection *, VL_LOCATORINFO *);
  VL_ERROR_CODE (*create)(Server_Connection *, VL_LOCATORINFO *);
  VL_ERROR_CODE (*remove)(Server_Connection *, int32_t);
  VL_ERROR_CODE (*get_info)(Server_Connection *, const char *, VL_LOCATORINFO *);
  VL_ERROR_CODE (*get_info_by_id)(Server_Connection *, int32_t, VL_LOCATORINFO *);
  VL_ERROR_CODE (*get_info_list)(Server_Connection *, const char *, VL_LOCATORINFO **, int32_t *);
  void (*free_list)(int32_t, VL_LOCATORINFO *);
  VL_ERROR_CODE (*table_add)(Server_Connection *, const char *, VL_LOCATORINFO *);
  VL_ERROR_CODE (*table_delete)(Server_Connection *, const char *, int32_t);
  VL_ERROR_CODE (*table_get)(Server_Connection *, const char *, int32_t **, int32_t *);
  void (*free_ids)(int32_t *);
} SV_LOCATOR_OPERATIONS;

extern SV_LOCATOR_OPERATIONS SV_locator_operations;
extern const SV_LOCATOR_OPERATIONS SV_locator_operations_default;

#ifdef __cplusplus
}
#endif

#endif
