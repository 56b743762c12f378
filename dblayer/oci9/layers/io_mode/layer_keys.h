// The primary key of a layer's feature table and the foreign key of its
// business table's spatial column, added to check a bulk load: rows that
// break them are noted in the owner's VLM_EXCEPTIONS table.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"

// Makes "<owner>.VLM_EXCEPTIONS", or empties it when it exists. 0 or the
// Oracle number of the failure.
int32_t db_create_exceptions_table(DB_INSTANCE *instance, const char *owner);
// Adds "F<id>_PK" on the feature table's FID (enables it when it exists).
// 0; -51 with the offending rows in the exceptions table; the read of the
// keyword's failure.
int32_t db_add_primary_constraint(DB_INSTANCE *instance, const VL_LAYERINFO *layer);
// Adds "A<id>_FK1" from the spatial column to the feature table. 0; -51.
int32_t db_add_foreign_key_constraint(DB_INSTANCE *instance, const VL_LAYERINFO *layer);
// Drops the feature table's primary key with the keys that refer to it.
// 0 also without a key; -37 without the table (nothing recorded); -51.
int32_t db_drop_primary_constraint(DB_INSTANCE *instance, int32_t layer_id);
// Checks the loaded rows through both keys, then drops them: the keys
// exist only for the check. 0; the first failure.
int32_t db_validate_layer_keys(DB_INSTANCE *instance, const VL_LAYERINFO *layer);
