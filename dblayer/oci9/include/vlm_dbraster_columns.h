/* Raster column definitions: the rows of VLM.RASTER_COLUMNS read by id, by
 * table name and by scan into VL_RASCOLINFO records, with the spatial
 * reference of each and the privileges the current user holds on it, and
 * written through the server package vlm.rastercolumns_util (inside the
 * caller's transaction) or by plain statements (which commit).
 *
 * Reads fill an empty string for a NULL description, database name or
 * storage keyword and 1 for a NULL minimum id. A record's coordref belongs
 * to the caller: a read copies the spatial reference into it (its
 * coordinate-system handle and text buffer, which must hold 1024 bytes,
 * stay the caller's) and sets the pointer to NULL when the raster column
 * has no spatial reference or the caller gave none. */
#ifndef VLM_DBRASTER_COLUMNS_H
#define VLM_DBRASTER_COLUMNS_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_dbstream.h"
#include "vlm_error.h"
#include "vlm_raster_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The raster column of that id, from the connection's cache or read. A
 * failure is recorded on the stream when one is given, else on the
 * connection. 0; -226 no such raster column; -25 the current user may not
 * read it (the record is filled all the same); -51 (recorded). */
VL_ERROR_CODE DB_rastercolumn_get_info_by_id(DB_INSTANCE *instance, DB_STREAM *stream,
                                             int32_t rastercolumn_id, VL_RASCOLINFO *record);
/* The raster column of a table ("owner.table", or a table of
 * default_owner) and column; without a column the table's only one. The
 * results of DB_rastercolumn_get_info_by_id, and -65 for a missing table,
 * default owner or record, -247 when no column is named and the table has
 * more than one raster column. */
VL_ERROR_CODE DB_rastercolumn_get_info_by_name(DB_INSTANCE *instance, DB_STREAM *stream,
                                               const char *table, const char *column,
                                               const char *default_owner, VL_RASCOLINFO *record);

/* The scan of every raster column in id order: the first, then the next
 * one per call. A row the current user may not read comes back filled with
 * -25 and the scan goes on. -4 after the last row; -12; -51 (recorded, the
 * scan ended). A new first call starts the scan again. */
VL_ERROR_CODE DB_rastercolumn_first(DB_INSTANCE *instance, VL_RASCOLINFO *record);
VL_ERROR_CODE DB_rastercolumn_next(DB_INSTANCE *instance, VL_RASCOLINFO *record);

/* Writers through vlm.rastercolumns_util, inside the caller's transaction.
 * The insert stamps the creation time; the update changes description,
 * storage keyword, minimum id, mask and the spatial reference; the rename
 * gives the raster column a new business table name. A product status the
 * package raised comes back as it is, any other package failure as -51
 * with its Oracle number as the extended error. A spatial reference that
 * is new to the database gets a row of its own, added under the layers'
 * lock of the spatial references in the same transaction. */
VL_ERROR_CODE DB_sp_rastercolumn_def_insert(DB_INSTANCE *instance, VL_RASCOLINFO *record);
VL_ERROR_CODE DB_sp_rastercolumn_def_delete(DB_INSTANCE *instance, int32_t rastercolumn_id);
VL_ERROR_CODE DB_sp_rastercolumn_def_update(DB_INSTANCE *instance, VL_RASCOLINFO *record);
VL_ERROR_CODE DB_sp_rastercolumn_def_rename(DB_INSTANCE *instance, int32_t rastercolumn_id,
                                            const char *table);

/* Writers by plain statements, for the administrator: each commits unless
 * a user transaction is open. The insert answers -194 when the raster
 * column exists; -69 when the link to the database is lost. */
VL_ERROR_CODE DB_rastercolumn_def_insert(DB_INSTANCE *instance, VL_RASCOLINFO *record);
VL_ERROR_CODE DB_rastercolumn_def_delete(DB_INSTANCE *instance, int32_t rastercolumn_id);
VL_ERROR_CODE DB_rastercolumn_def_update(DB_INSTANCE *instance, const VL_RASCOLINFO *record);

/* Appends to *ids (malloc'd, grown by 10; the caller passes count 0 and
 * frees it) the raster columns that are views of base_rastercolumn_id.
 * None leaves count and array as they are. 0; -12; -51 (recorded). */
VL_ERROR_CODE DB_view_rastercolumn_get_ids(DB_INSTANCE *instance, int32_t base_rastercolumn_id,
                                           int32_t *count, int32_t **ids);

#ifdef __cplusplus
}
#endif

#endif
