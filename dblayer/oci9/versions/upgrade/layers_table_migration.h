// Rows of an older-format layers table (coordinate reference kept in each
// row, the first grid size named gsize, the storage kind in other flag
// bits) copied into the current LAYERS table through the direct-SQL
// definition insert.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// The old flag word in the current layout: 0x800000 becomes 0x80000000
// (normalized), 0x02000000 becomes 0x08000000 (SDO_GEOMETRY column), any
// other row gains 0x01000000 (binary feature table); other bits stay.
uint32_t db_migrate_layer_flags(uint32_t old_flags);

// Copies every row of `old_table` ("TABLE" or "OWNER.TABLE", each part a
// checked identifier: -322 otherwise) into LAYERS: minimum id 1, database
// name empty, layer mask and base layer 0, precision flags 0, the envelope
// taken from the layer's stored shapes when it has any. Rows written
// before a failure stay; the old table is not changed. 0 (also for an
// empty table); the prepare's status; -51 (recorded).
int32_t DB_layers_table_migrate(DB_INSTANCE *instance, const char *old_table);
