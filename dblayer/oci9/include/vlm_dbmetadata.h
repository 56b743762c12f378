/* Metadata records: properties attached to tables, read from VLM.METADATA
 * by id and by scan and written through the server package
 * vlm.metadata_util. Record ids are the caller's. An empty class name,
 * property, value or description is NULL in the table. */
#ifndef VLM_DBMETADATA_H
#define VLM_DBMETADATA_H

#include "vlm_dbinstance.h"
#include "vlm_error.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The longest condition of a scan: the statement holds 4095 characters. */
#define DB_METADATA_WHERE_MAX 3933

/* Reads the record `record_id` into *record (its tag and database stay as
 * the caller set them). -267 when no record has that id; -51 (recorded). */
VL_ERROR_CODE DB_metadata_get_info_by_id(DB_INSTANCE *instance, int32_t record_id,
                                         VL_METADATAINFO *record);
/* Starts the instance's scan, ordered by record id, and gives its first
 * record: the records meeting `where` (one condition as the caller writes
 * it), else those of the table `table` (owner defaulting to the current
 * user), else all. A scan already open on the instance is ended first. -4
 * when none; -42 for a condition with a semicolon outside quotes, a
 * comment marker or unbalanced quotes or parentheses; -250 for one longer
 * than DB_METADATA_WHERE_MAX; -51 (recorded). */
VL_ERROR_CODE DB_metadata_first(DB_INSTANCE *instance, VL_METADATAINFO *record, const char *where,
                                const char *table);
/* The next record of the instance's scan; -4 after the last (the scan is
 * then closed), -14 without an open scan. */
VL_ERROR_CODE DB_metadata_next(DB_INSTANCE *instance, VL_METADATAINFO *record);

/* Inserts the records in order, stopping at the first one refused (the
 * earlier ones stay inserted): its status, -51 for a database error. */
VL_ERROR_CODE DB_sp_metadata_def_insert(DB_INSTANCE *instance, const VL_METADATAINFO *records,
                                        int32_t count);
/* Deletes the records of the ids (ids without a record are skipped). */
VL_ERROR_CODE DB_sp_metadata_def_delete(DB_INSTANCE *instance, int32_t count,
                                        const int32_t *record_ids);
/* Deletes the records of the registration's table that meet `where` (NULL
 * or empty: all of them); the table's owner and name are bound values. -42
 * for a condition refused as by DB_metadata_first or one the database
 * cannot compile. */
VL_ERROR_CODE DB_sp_metadata_def_delete_by_where(DB_INSTANCE *instance, const VL_REGINFO *table,
                                                 const char *where);
/* Replaces class name, property, value and description of the record and
 * sets its creation date to the database's time; -267 without the record. */
VL_ERROR_CODE DB_sp_metadata_def_update(DB_INSTANCE *instance, const VL_METADATAINFO *record);

#ifdef __cplusplus
}
#endif

#endif
