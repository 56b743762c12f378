/* Versioned storage: what the layer reads of registered tables. */
#ifndef VLM_DBVERSIONS_H
#define VLM_DBVERSIONS_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Row ids of adds tables from this value on are not counted as in use. */
#define DB_ADDS_ROWID_LIMIT 2136997887

/* The highest row id in use in the registered table and, for a
 * multiversioned registration, in its adds table (below
 * DB_ADDS_ROWID_LIMIT); 0 for empty tables. 0; -51 with the Oracle error
 * recorded (ext_error 942 for a missing table); -66 for an owner, table or
 * row-id column that is not a plain identifier (no statement runs). */
VL_ERROR_CODE DB_registered_table_get_max_rowid(DB_INSTANCE *instance,
                                                const VL_REGINFO *registration, uint32_t *max_id);

/* A version read by owner (any case; stored in capitals) and name, or by
 * id. The record is filled with the row: NULL texts empty, a NULL parent
 * id 0, the creation time as local time. 0; -126 no such version; -37 no
 * versions table; -51 (recorded); -12; a failed prepare's status. */
VL_ERROR_CODE DB_version_get_by_name(DB_INSTANCE *instance, const char *owner, const char *name,
                                     VL_VERSIONINFO *version);
VL_ERROR_CODE DB_version_get_by_id(DB_INSTANCE *instance, int32_t version_id,
                                   VL_VERSIONINFO *version);

#ifdef __cplusplus
}
#endif

#endif
