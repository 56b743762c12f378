/* How often the Terrabase metadata tables have changed, as the table
 * VLM.TDB_tables_last_modified counts it (the system does not make that
 * table: without it both reads answer -37). */
#ifndef VLM_DBTDB_TIMES_H
#define VLM_DBTDB_TIMES_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_error.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One counted table. */
typedef struct DB_TDB_TIMESTAMP {
  char table_name[160];
  uint32_t count;
} DB_TDB_TIMESTAMP;

/* The count of one table, its name taken in upper case (the caller's text
 * is left as it is). 0; -37 no such table or row; -66 a name longer than
 * its field; -51 (recorded). */
VL_ERROR_CODE DB_tdbtable_get_timestamp(DB_INSTANCE *instance, const char *table,
                                        uint32_t *count);
/* Every row into *list (malloc'd, NULL for none; the caller frees it). 0;
 * -37 no such table; -12; -51 (recorded). */
VL_ERROR_CODE DB_tdbtable_get_timestamp_list(DB_INSTANCE *instance, DB_TDB_TIMESTAMP **list,
                                             int32_t *count);

#ifdef __cplusplus
}
#endif

#endif
