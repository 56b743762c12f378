/* Schema changes of registered tables: the system-maintained row-id
 * column, privileges on every table of a registration, and indexes and
 * columns kept alike on a multiversioned table's business and adds
 * tables. */
#ifndef VLM_DBREGISTERED_TABLES_H
#define VLM_DBREGISTERED_TABLES_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_error.h"
#include "vlm_query_records.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What DB_registered_table_add_rowid_column made. */
#define DB_ROWID_COLUMN_ADDED  0x1 /* the column, with its index */
#define DB_ROWID_INDEX_MADE    0x2 /* the unique index of an adopted column */
#define DB_ROWID_MADE_NOT_NULL 0x4 /* an adopted column made NOT NULL */

/* Makes the registration's row-id column a unique, NOT NULL integer column
 * under the index "R<id>_vlm_rowid_uk". A missing column is added and
 * numbered from the registration's minimum id; an existing one is adopted
 * only as it is: duplicates or NULLs in it are refused (-51, recorded,
 * nothing renumbered, an index this call made dropped again). A view
 * answers 0 unchanged. *made tells what stays made (0 after a failure).
 * 0; -87 a keyword without parameters of its own; -53 not a 32-bit
 * integer, or the table's shape, raster or XML column; -63 the index name
 * is taken by something else; -66 a name that cannot go into SQL; -51
 * (recorded). */
VL_ERROR_CODE DB_registered_table_add_rowid_column(DB_INSTANCE *instance,
                                                   const VL_REGINFO *registration, int32_t *made);
/* Takes back what an add made, for a registration change that fails
 * later: an added column dropped, an adopted column's new index dropped and
 * its NOT NULL lifted. The connection's error record is kept; *made
 * becomes 0. */
void DB_registered_table_take_back_rowid_column(DB_INSTANCE *instance,
                                               const VL_REGINFO *registration, int32_t *made);

/* Privileges (2 SELECT, 4 UPDATE, 8 INSERT, 16 DELETE) on the tables of the
 * registration: the layer's, the raster column's or the business table,
 * the adds and deletes tables (all four when any write privilege is
 * granted) and the row-lock table (exactly the mask). The user must be a
 * plain identifier (-66 before any grant). The first failure stops. */
VL_ERROR_CODE DB_registered_table_grant_access(DB_INSTANCE *instance,
                                               const VL_REGINFO *registration, int32_t mask,
                                               const char *user, int32_t grant_option);
/* Revokes them; the adds and deletes tables lose the write privileges only
 * with the user's last one. The first failure stops. */
VL_ERROR_CODE DB_registered_table_revoke_access(DB_INSTANCE *instance,
                                                const VL_REGINFO *registration, int32_t mask,
                                                const char *user);

/* An index on the business table and, when multiversioned, a non-unique
 * counterpart on the adds table named by db_make_adds_index_name. Only the
 * owner may (-25); a unique index on a multiversioned table is refused
 * (-195) before anything is made; an empty keyword is the registration's.
 * A failed adds step drops the business index again. */
VL_ERROR_CODE DB_registered_table_create_index(DB_INSTANCE *instance,
                                               const VL_REGINFO *registration, const char *column,
                                               int32_t unique, int32_t ascending, const char *index,
                                               const char *keyword);
/* Drops the index and its adds counterpart (a missing counterpart is no
 * failure). -25 for another user than the owner. */
VL_ERROR_CODE DB_registered_table_drop_index(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                             const char *index);
/* The indexes of the definitions, as above for each. */
VL_ERROR_CODE DB_registered_table_create_indexes(DB_INSTANCE *instance,
                                                 const VL_REGINFO *registration, int16_t count,
                                                 const VL_INDEX_DEF *indexes, const char *keyword);

/* Adds the column to the business table and, when multiversioned, to the
 * adds table; a NOT NULL VL_UUID_TYPE column is filled with a distinct
 * UUID per row (an adds row takes its business row's) and made NOT NULL on
 * both. A failed adds step drops the column from the business table again.
 * The multiversion view, when there is one, is made again. */
VL_ERROR_CODE DB_registered_table_add_column(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                             const VL_COLUMN_DEF *column);
/* Drops the column from the business table, then the adds table, then
 * makes the multiversion view again; the first failure is returned. When
 * the adds table keeps the column after the business table lost it, the
 * column is added back to the business table so both stay alike. */
VL_ERROR_CODE DB_registered_table_drop_column(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                              const VL_COLUMN_DEF *column);
/* Fills a new NOT NULL VL_UUID_TYPE column of `table` with the nil UUID
 * placeholder and makes it NOT NULL. -53 for another type or a nullable
 * column; -51 (recorded). */
VL_ERROR_CODE S_alter_uuid_column(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                  const char *table, const VL_COLUMN_DEF *column);
/* *has_rows 1 when the adds or deletes table holds a row; a missing one
 * counts as empty; 0 for a table that is not multiversioned. */
VL_ERROR_CODE DB_registered_table_has_delta_rows(DB_INSTANCE *instance,
                                                 const VL_REGINFO *registration, int32_t *has_rows);

#ifdef __cplusplus
}
#endif

#endif
