// The read of a keyword's block of the storage keyword file into the
// storage record of the system tables, for while the keyword table does
// not exist. The keyword file's reader (dbtune/file/) keeps it as the
// library loads; DB_read_system_tab_storage_config runs it.
#pragma once

#include <stdint.h>

#include "core/systables/systab_config.h"
#include "vlm_dbinstance.h"

// Fills the record from the keyword's block of the keyword file
// `file_name`: 0, else the reader's status.
using DbSystabFileRead = int32_t (*)(DB_INSTANCE *instance, const char *keyword,
                                     const char *file_name, DB_SYSTAB_CONFIG *record);

// Keeps the read; true, for a registration at load time:
//   [[maybe_unused]] const bool kept = db_systab_keep_file_read(read);
bool db_systab_keep_file_read(DbSystabFileRead read);
