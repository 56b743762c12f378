// The migration of an older VLM.DBTUNE: the older index names of every
// keyword replaced by the current names, then the built-in rows the
// built-in keywords lack added; each pass committed.
#pragma once

#include <stdint.h>

#include "dbtune/defaults/builtin_defaults.h"
#include "dbtune/insert/dbtune_insert.h"
#include "vlm_dbinstance.h"

// The renaming pass: every keyword's older index rows deleted and their
// value inserted under each current name the keyword lacked. Commits at
// the end (also without the table). 0; -69 when the connection is lost; a
// failed preparation's status; a failed fetch, delete or insert's status
// after a rollback (failed_row names a failed insert).
int32_t db_migrate_dbtune_tab_indexes(DB_INSTANCE *instance, DB_DBTUNE_ROW *failed_row);
// The defaults pass: the built-in rows of the keywords not complete in
// the table, warned about as missing from "DBTUNE"; committed. 0; the
// fetch's status; the defaults step's status after a rollback.
int32_t S_migrate_dbtuneTab_insert_defVal(DB_INSTANCE *instance, DB_DBTUNE_ROW *failed_row,
                                          DB_DBTUNE_PARAM_SEEN *seen);
