// The creation of the tables the workers of one database share in the
// administrator's schema: the lock tables, process information and the
// times of last change of tables and lineages.
#pragma once

#include <stdint.h>

#include "core/systables/systab_config.h"
#include "vlm_dbinstance.h"

// Creators: the table (storage from the record, else its built-in clause),
// its index and first rows, then a grant to PUBLIC. The first failure ends
// the operation; what was made stays. A table that exists gives -51.
int32_t DBS_layer_locks_create(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config);
int32_t DBS_state_locks_create(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config);
int32_t DBS_table_locks_create(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config);
int32_t DBS_object_locks_create(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config);
int32_t DBS_process_information_create(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config);
int32_t DBS_tables_modified_create(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config);
int32_t DBS_lineages_modified_create(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config);
