// What a table made from another takes over from it: its indexes, its
// column defaults and its enabled check constraints, besides the grants
// made on it (layers/ddl/table_copy_grants.h). Source and target are
// unqualified names of the connected user's tables.
#pragma once

#include <stdint.h>

#include "layers/ddl/table_copy_grants.h"
#include "vlm_dbtable_ddl.h"
#include "vlm_reginfo.h"

// The source's indexes made again on the target under the adds table's
// index names (the first 28 characters and "_a"), unique ones as not
// unique. Indexes named in leave_out are not copied; with unique_allowed 0
// a unique index neither left out, nor in allowed, nor the layer's spatial
// index gives -195. The layer's spatial index "A<layer id>_IX1" of a
// registration that is a layer takes the keyword's A_INDEX_SHAPE clause;
// other indexes the kind's user index clause. An index the target already has is logged and skipped. A layer
// that cannot be read drops the target (the error kept) and returns the
// look-up's status. An Oracle Spatial index is made again with its
// column and parameters. 0; the statuses of DB_table_create_index.
int32_t db_table_duplicate_indexes(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                   const char *source, const char *target,
                                   const char *const *leave_out, int32_t leave_out_count,
                                   int32_t unique_allowed, const char *const *allowed,
                                   int32_t allowed_count, const char *keyword, DB_TABLE_KIND kind);

// The source's column defaults other than NULL, each read whole. 0; -51;
// -12.
int32_t db_table_duplicate_default_values(DB_INSTANCE *instance, const char *source,
                                          const char *target);

// The source's enabled check constraints other than its columns' NOT NULL
// checks, each read whole. 0; -51; -12.
int32_t db_table_duplicate_check_constraints(DB_INSTANCE *instance, const char *source,
                                             const char *target);
