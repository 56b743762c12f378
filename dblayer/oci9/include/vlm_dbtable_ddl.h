/* Table DDL: creating tables, columns and indexes, renames, views,
 * truncation and the drops of indexes and views. Every name put into a
 * statement is checked first: an Oracle identifier (letters, digits, "_",
 * "$", "#"; at most 30 characters), tables, indexes and views optionally
 * "owner.name"; anything else gives -66 before any SQL runs. DDL commits
 * the caller's transaction, as Oracle does. */
#ifndef VLM_DBTABLE_DDL_H
#define VLM_DBTABLE_DDL_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_query_records.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Which storage parameters of the keyword a table or its user indexes
 * take: B_STORAGE and B_INDEX_USER for a business table (and any value
 * but 1 and 2), A_STORAGE and A_INDEX_USER for an adds table, D_STORAGE
 * and D_INDEX_STATE_ROWID for a deletes table. */
typedef int32_t DB_TABLE_KIND;
#define DB_TABLE_KIND_BUSINESS 0
#define DB_TABLE_KIND_ADDS     1
#define DB_TABLE_KIND_DELETES  2

/* CREATE TABLE of the columns. With a non-empty keyword its table storage
 * clause is appended and VL_BLOB columns take its ATTRIBUTE_BINARY type
 * (else LONG RAW). 0; -87 a keyword without rows of its own; -56 a size or
 * decimal digits the column type cannot take; -53 a type no column can
 * have; -62 the name is taken; -12; -66; -51 (recorded, the table named). */
VL_ERROR_CODE DB_table_create(DB_INSTANCE *instance, const char *table, int16_t count,
                              const VL_COLUMN_DEF *columns, const char *keyword,
                              DB_TABLE_KIND kind);

/* ALTER TABLE ADD of one column (a VL_FLOAT32 at most 6 digits wide, a
 * VL_BLOB always LONG RAW, a VL_UUID always nullable). 0; -56; -53; -25 no
 * right; -37 no such table; -291 the column exists; -66; -51. */
VL_ERROR_CODE DB_table_add_column(DB_INSTANCE *instance, const char *table,
                                  const VL_COLUMN_DEF *column);

/* Drops one column with the constraints that name it. 0; -38 no such
 * column; -37 no such table; -25 no right; -66; -51. */
VL_ERROR_CODE DB_table_drop_column(DB_INSTANCE *instance, const char *table, const char *column);

/* One index over a column list ("a" or "a,b"), UNIQUE when unique is 1,
 * with the keyword's user index clause for the table kind. The fourth
 * argument is not read. 0; -87; -63 the name is taken or the column list
 * is already indexed; -37; -38 no such column; -66; -51 (recorded). */
VL_ERROR_CODE DB_table_create_index(DB_INSTANCE *instance, const char *table, const char *columns,
                                    int32_t unique, int32_t reserved, const char *index,
                                    const char *keyword, DB_TABLE_KIND kind);

/* The indexes of the definitions in order, each key ascending unless its
 * flag is other than 1. The first failure ends the call and drops the
 * indexes this call made; its status is returned (as DB_table_create_index). */
VL_ERROR_CODE DB_table_create_indexes(DB_INSTANCE *instance, const char *table, int32_t count,
                                      const VL_INDEX_DEF *indexes, const char *keyword,
                                      DB_TABLE_KIND kind);

/* RENAME of one of the connected user's tables. 0; -62 the new name is
 * taken; -37 no such table; -66; -51 (recorded). */
VL_ERROR_CODE DB_table_rename(DB_INSTANCE *instance, const char *old_name, const char *new_name);

/* CREATE VIEW of the source columns ("[owner.][table.]column", "*" for
 * all of a table's) over the construct's tables ("[owner.]table[ alias]")
 * and its where clause, named by the view's column names when given. The
 * source column that is a layer's spatial column gives *layer_id and
 * spatial_column (32 bytes, upper case; -133 for a second one), a raster
 * column *raster_id and raster_column (-247 for a second one). A view over
 * an Oracle Spatial layer carries the registration's row-id column as
 * VL_SDO_ROWID and the annotation columns the layer keeps, and gets a
 * geometry metadata row of its own (the layer's, with the base table's
 * srid); a failure of that row is returned after the view is made. 0; -37;
 * -38 no such column; -238 the name is taken; -66; -51 (recorded). */
VL_ERROR_CODE DB_table_create_view(DB_INSTANCE *instance, const char *view, int16_t view_count,
                                   int16_t source_count, const char *const *view_names,
                                   const char *const *source_names,
                                   const VL_SQL_CONSTRUCT *construct, int32_t *layer_id,
                                   char *spatial_column, int32_t *raster_id, char *raster_column);

/* Empties a table ("name" or "owner.name", as given) inside the caller's
 * transaction. 0; -37 no such table; -66; -51. */
VL_ERROR_CODE DB_table_truncate(DB_INSTANCE *instance, const char *table);

/* Drops an index or a view, the name upper-cased first (the second
 * argument of the index drop is not read). 0; -64 no such index; -239 no
 * such view; -25 no right; -66; -51. */
VL_ERROR_CODE DB_table_drop_index(DB_INSTANCE *instance, const char *reserved, const char *index);
VL_ERROR_CODE DB_view_drop(DB_INSTANCE *instance, const char *view);

#ifdef __cplusplus
}
#endif

#endif
