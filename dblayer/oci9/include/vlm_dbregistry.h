/* Registered tables: their registrations read from VLM.TABLE_REGISTRY, and
 * the row ids of tables whose ids the system maintains, handed between
 * worker processes through one database pipe per registration. */
#ifndef VLM_DBREGISTRY_H
#define VLM_DBREGISTRY_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_reginfo.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Flag of a registration whose row ids are allocated one at a time
 * (sequence increment 1); without it they come in blocks of 16. */
#define DB_REG_SINGLE_ROWID_ALLOCATION 0x1000
#define DB_ROWID_BLOCK_SIZE            16
#define DB_ROWID_MAXIMUM               2147483647u

/* The registration by id, or by "[owner.]table" (the owner defaults to the
 * connected user). The record is cleared and then filled: NULL texts are
 * empty, a NULL minimum id is 1, texts longer than their field are cut.
 * 0; -220 not registered; -37 no registry table; -51 (recorded, and a line
 * in the error log); -12; a failed prepare's status. On a failure the
 * record holds no partial row. */
VL_ERROR_CODE DBS_registration_get_by_id(DB_INSTANCE *instance, int32_t registration_id,
                                         VL_REGINFO *registration);
VL_ERROR_CODE DBS_registration_get_by_name(DB_INSTANCE *instance, const char *table,
                                           VL_REGINFO *registration);

#ifdef __cplusplus
}
#endif

#endif
