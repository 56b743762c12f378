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
// unique index named by the registration id, unless the table or the
// record has a row-id column. A record without id (a table not registered
// yet) gets the column only: its index follows with
// db_sqltype_add_objectid_index once the table is registered. 0; -66 for
// names that are no identifiers; the registration look-up's, the column's,
// the view's or the index's failure.
int32_t db_sqltype_add_objectid_column(DB_INSTANCE *instance, const char *table,
                                       const char *adds_table, VL_REGINFO *registration);
// True when the set-up that turned `before` into `after` added OBJECTID to
// a table without registration id: its index waits for the id.
bool db_sqltype_objectid_index_pending(const VL_REGINFO &before, const VL_REGINFO &after);
// The unique index of owner.table's OBJECTID column under the table's
// registration id. 0; -66 for names that are no identifiers; -65 without
// an id; -51 when the index cannot be made.
int32_t db_sqltype_add_objectid_index(DB_INSTANCE *instance, const char *owner, const char *table,
                                      int32_t registration_id);
