/* Registered tables: their registrations read from VLM.TABLE_REGISTRY, and
 * the row ids of tables whose ids the system maintains, handed between
 * worker processes through one database pipe per registration. */
#ifndef VLM_DBREGISTRY_H
#define VLM_DBREGISTRY_H

#include <stdint.h>

#include "vlm_bitmap.h"
#include "vlm_dbinstance.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Flag of a registration whose row ids the system keeps (from its
 * sequence). */
#define DB_REG_SYSTEM_ROWIDS 0x2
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

/* Row ids of a registered table come from its sequence <owner>.R<id>; one
 * value drawn stands for a block as wide as the sequence's increment. Ids a
 * worker drew but does not use go to the registration's pipe
 * "Velmor_IdPipe<id>", from which other workers take them first.
 * Ranges are a start and a count; ids are unique, not dense. */

/* Hands out one range of about `wanted` ids (from the pipe, cut to the
 * registration's minimum id, else drawn from the sequence, which is
 * created when missing and the connected user owns the table). increment
 * is the sequence's present increment (at least 1). Wanted 0 with an empty
 * pipe gives start 0, count 0. 0; -400 sequence missing and not ours; -66
 * for an increment below 1; -51 (recorded); another failure's status
 * (what was drawn before it goes back to the pipe). */
VL_ERROR_CODE DBS_registration_get_rowid_range(DB_INSTANCE *instance,
                                               const VL_REGINFO *registration, uint32_t wanted,
                                               int32_t increment, uint32_t *start, uint32_t *count);
/* Offers a range to the registration's pipe (waiting at most 4 seconds for
 * room; the range is lost otherwise, -51 with the pipe's answer as
 * ext_error). 0; -51; a package status. */
VL_ERROR_CODE DBS_registration_return_rowid_range(DB_INSTANCE *instance, int32_t registration_id,
                                                  uint32_t start, uint32_t count);
/* Drops every range in the registration's pipe. 0 or a failure. */
VL_ERROR_CODE DBS_registration_clear_rowids(DB_INSTANCE *instance, int32_t registration_id);
/* Moves the sequence up to the registration's minimum id: draws until a
 * block reaches it and offers that block's ids from the minimum on. */
VL_ERROR_CODE DBS_registration_set_minimum_rowid(DB_INSTANCE *instance,
                                                 const VL_REGINFO *registration);
/* Gives the sequence the increment of the registration's allocation mode;
 * going from blocks to single ids offers the ids the last block covers. */
VL_ERROR_CODE DBS_registration_set_increment(DB_INSTANCE *instance, const VL_REGINFO *registration);

/* Registration rows written through the server package, in the caller's
 * transaction. The insert stores the database's clock as the registration
 * date; without flag 0x1 the row-id column and (insert) the minimum id are
 * NULL, and the update sends the minimum id only with flag 0x2. Empty
 * description, keyword and view name are NULL. The update leaves owner,
 * table and date alone. 0; the package's refusal (-25 not the owner or
 * VLM, -218 registered already, -220 no such registration); -51. */
VL_ERROR_CODE DB_sp_registry_def_insert(DB_INSTANCE *instance, const VL_REGINFO *registration);
VL_ERROR_CODE DB_sp_registry_def_update(DB_INSTANCE *instance, const VL_REGINFO *registration);
/* The registration and its registered columns. */
VL_ERROR_CODE DB_sp_registry_def_delete(DB_INSTANCE *instance, int32_t registration_id);
/* The table name of the registration and of its registered columns. */
VL_ERROR_CODE DB_sp_registry_def_change_table_name(DB_INSTANCE *instance, int32_t registration_id,
                                                   const char *table);

/* The direct writers the registry package replaced: each logs its
 * retirement and returns -1. */
VL_ERROR_CODE DB_registry_def_insert(DB_INSTANCE *instance);
VL_ERROR_CODE DB_registry_def_update(DB_INSTANCE *instance);
VL_ERROR_CODE DB_registry_def_delete(DB_INSTANCE *instance);
VL_ERROR_CODE DB_registry_def_change_table_name(DB_INSTANCE *instance);

/* Marks in the bit set (bit n-1 for registration n; ids of 0 or less and
 * beyond the set are passed over) the registrations whose tables were
 * modified in any of the states: decimal ids joined by "," (up to 30
 * through a statement the connection keeps prepared), or one SELECT of
 * state ids of at most 441 characters. first_state is not read. 0; -1 for
 * a null text; -66 for a text of neither form (before any statement);
 * -51 (recorded); a failed prepare's status. */
VL_ERROR_CODE DB_state_list_get_modified_mvtables(DB_INSTANCE *instance, int32_t first_state,
                                                  const char *state_ids, VLS_Bitmap *modified);
/* The same for one state. */
VL_ERROR_CODE DB_state_get_modified_mvtables(DB_INSTANCE *instance, const VL_STATEINFO *state,
                                             VLS_Bitmap *modified);
/* Kept for callers: change nothing and return 0. */
VL_ERROR_CODE DB_state_list_unflag_modified_mvtables(DB_INSTANCE *instance, const char *owner,
                                                     const char *state_ids);
VL_ERROR_CODE DB_state_unflag_modified_mvtables(DB_INSTANCE *instance, const VL_STATEINFO *state);

#ifdef __cplusplus
}
#endif

#endif
