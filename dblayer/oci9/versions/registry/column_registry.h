// The inner steps of the column registry: reading a table's rows, bringing
// them in line with Oracle's description, and the object and storage
// flags of one row.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

// Rows of "[owner.]table" (the connected user's by default), up to 1,024,
// in a new array for free. 0; -220 none; -66 a name that is not plain;
// -12; -51 (recorded).
int32_t db_column_registry_read(DB_INSTANCE *instance, const char *table, VL_COLUMNINFO **rows,
                                int16_t *count);

// Brings the rows of `table` in line with Oracle's description: rows whose
// type, flags or size moved are updated, missing rows inserted, rows of
// dropped columns deleted (*changed 1 for the last two). `column` (null:
// none) gives the type of the column it names. *described (table order)
// is the caller's to free. 0 or the first failure.
int32_t db_registered_columns_sync(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                   const VL_COLUMN_DEF *column, const char *table,
                                   VL_COLUMNINFO *rows, int16_t count, int32_t *changed,
                                   VL_COLUMN_DEF **described, int16_t *described_count);

// Object id, description and storage flags of a shape (8) or raster (9)
// column from its layer or raster column; object id 0 for any other type.
int32_t db_registered_column_set_object(DB_INSTANCE *instance, VL_COLUMNINFO *row);

// The storage flag of a BLOB column by Oracle's type (24 LONG RAW, 113
// BLOB); *changed set when the flags move.
void db_registered_column_set_blob_storage(VL_COLUMNINFO *row, int32_t oracle_type,
                                           int32_t *changed);

// The nulls a row writes, by its type: which of size, decimal digits and
// object id reach the table.
struct ColumnRegistryNulls {
  bool size;
  bool decimals;
  bool object_id;
};
ColumnRegistryNulls db_column_registry_written(int32_t type);

// Whether a numeric column of Oracle size oracle_size may be registered as
// `to` instead of `from`, with the new decimal digits and size.
bool db_column_type_change_allowed(int32_t from, int32_t to, int32_t decimals, int32_t oracle_size,
                                   int32_t size);
