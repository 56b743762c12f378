// The row-id column of a table over an Oracle Spatial column: one found
// among its key and unique indexes, or an OBJECTID column added.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_reginfo.h"

// The registration's row-id column flags.
constexpr int32_t DB_REG_HAS_ROWID = 0x1;
constexpr int32_t DB_REG_SYSTEM_ROWID = 0x2;

// Fills the registration's row-id column (and its flag 0x1) with the one
// usable column of the table's primary key or, failing that, of its only
// single-column unique index. 0 also when none is found (or the table's
// registration already has one); -66 for names that are no identifiers;
// an Oracle error's status (logged).
int32_t db_sqltype_find_rowid_column(DB_INSTANCE *instance, const char *owner, const char *table,
                                     VL_REGINFO *registration);
// *usable 1 when the column is a 32-bit integer or a NUMBER without
// precision. 0; -53 when it is neither; -66 for names that are no
// identifiers; the describe's status.
int32_t db_sqltype_validate_rowid_column(DB_INSTANCE *instance, const char *owner,
                                         const char *table, const char *column, int32_t *usable);
// Gives the registered table (and, multiversioned, its adds table
// adds_table, with its view made again) the row-id column OBJECTID with a
// unique index, unless the table or the record has a row-id column. 0;
// -66 for names that are no identifiers; the registration look-up's, the
// column's, the view's or the index's failure.
int32_t db_sqltype_add_objectid_column(DB_INSTANCE *instance, const char *table,
                                       const char *adds_table, VL_REGINFO *registration);
