/* The column registry VLM.COLUMN_REGISTRY: one row per column of every
 * registered table with the product's column type, size, decimals,
 * description, storage flags and the layer or raster column behind it. */
#ifndef VLM_DBCOLUMN_REGISTRY_H
#define VLM_DBCOLUMN_REGISTRY_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_error.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* object_flags of a row. */
#define DB_COLREG_ROWID         0x1
#define DB_COLREG_SYSTEM_ROWID  0x2
#define DB_COLREG_NULLABLE      0x4
#define DB_COLREG_LONG_RAW      0x8
#define DB_COLREG_BLOB          0x10
#define DB_COLREG_CLOB          0x20
#define DB_COLREG_CLIENT_FLAGS  0xFF00
#define DB_COLREG_BINARY_SHAPES 0x10000
#define DB_COLREG_SDO_SHAPES    0x20000
#define DB_COLREG_LOB_SHAPES    0x40000
#define DB_COLREG_RASTER        0x80000
#define DB_COLREG_XML           0x100000
#define DB_COLREG_WKB_SHAPES    0x200000

/* Rows written through vlm.registry_util (its refusals: -25 not the
 * table's owner, -38 no such row; other codes -51). Delete and update
 * commit after success; insert stops at the first failing record and
 * commits once after the last. */
VL_ERROR_CODE DB_column_registry_def_delete(DB_INSTANCE *instance, const VL_COLUMNINFO *column);
VL_ERROR_CODE DB_column_registry_def_insert(DB_INSTANCE *instance, const VL_COLUMNINFO *columns,
                                            int16_t count);
VL_ERROR_CODE DB_column_registry_def_update(DB_INSTANCE *instance, const VL_COLUMNINFO *column);
/* Plain INSERTs, for the set-up of the system tables; commits after the
 * last. */
VL_ERROR_CODE DB_column_registry_def_direct_insert(DB_INSTANCE *instance,
                                                   const VL_COLUMNINFO *columns, int16_t count);

/* The rows of a newly registered table, one per column Oracle describes;
 * the caller's definitions (null: none) give the type of the columns they
 * name. */
VL_ERROR_CODE DB_registered_column_metadata_create(DB_INSTANCE *instance,
                                                   const VL_REGINFO *registration,
                                                   const VL_COLUMN_DEF *columns, int16_t count);
/* The worker's rows of the table brought in line with Oracle's
 * description; a definition (null: none) gives its column's type. */
VL_ERROR_CODE DB_registered_column_metadata_update(DB_INSTANCE *instance,
                                                   const VL_REGINFO *registration,
                                                   const VL_COLUMN_DEF *column);
/* The rows of a table after one of its XML columns was made (xml_column
 * names it; it is registered as XML with its flag) or removed (null: the
 * dropped column's row goes), read from the registry itself. */
VL_ERROR_CODE DB_registered_column_mark_xml(DB_INSTANCE *instance,
                                            const VL_REGINFO *registration,
                                            const char *xml_column);
/* One column's registered type, nullability (the column altered too) or
 * client flags. -38 no row of that column; -53 a change the column cannot
 * take; -51 (recorded). */
VL_ERROR_CODE DB_registered_column_metadata_alter(DB_INSTANCE *instance,
                                                  const VL_REGINFO *registration,
                                                  const VL_COLUMNINFO *column);
/* The rows of a registered view. */
VL_ERROR_CODE DB_registered_column_metadata_view(DB_INSTANCE *instance, const char *view,
                                                 const VL_COLUMNINFO *columns, int16_t count);
/* The rows of "[owner.]table" in its column order after bringing them in
 * line (a registered table without rows gets them); *columns is the
 * caller's to free with free. -220 the table is not registered; -407 rows
 * out of line that the caller may not change. */
VL_ERROR_CODE DB_registered_columns_get_list(DB_INSTANCE *instance, const char *table,
                                             VL_COLUMNINFO **columns, int16_t *count);

#ifdef __cplusplus
}
#endif

#endif
