/* Registrations that follow their tables' layers: a layer verified against
 * its table's registration before it is made, a registration made or
 * flagged for a new layer, unflagged for a removed one; a new table's
 * registration; the multiversion view name of a registration written. */
#ifndef WORKER_SCHEMA_REGISTERING_H
#define WORKER_SCHEMA_REGISTERING_H

#include <stdint.h>

#include "schema/registry.h"
#include "vlm_layerinfo.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Registration flags of a table with a layer, and of a table whose layer
 * has 64-bit coordinates (kept when the layer goes). */
#define REGISTERING_FLAG_LAYER       0x4
#define REGISTERING_LAYER_64BIT_FLAG 0x80

/* 0 with *multiversion from the registration (0 for an unregistered table
 * or any failure of the look-up); -289 when the table's application does
 * not allow schema changes from this connection; -129 when the table's
 * row-id column is the layer's spatial column (names compared without
 * regard to case). */
VL_ERROR_CODE register_layer_verify(Registration_Cache *cache, const VL_LAYERINFO *layer,
                                    int32_t *multiversion);
/* An unregistered table gets a registration with the layer flag only and
 * the layer's description and keyword (its number given back when the
 * write fails); a registered one gains the layer flag (and the 64-bit flag
 * with the layer's 0x80), and the layer's description when it has none.
 * -19 for a table that has a layer; -221 when no registration number is
 * left. A versioned table's multiversion view is made again after the
 * write (its failure is the result). */
VL_ERROR_CODE register_layer_creation(Registration_Cache *cache, const VL_LAYERINFO *layer);
/* Clears the layer flag; 0 when the table is not registered or has no
 * layer. The view as for the creation. */
VL_ERROR_CODE register_layer_deletion(Registration_Cache *cache, const VL_LAYERINFO *layer);
/* The registration of a new table ("[owner.]table") with the keyword,
 * cached for this connection; its number given back on any failure. */
VL_ERROR_CODE register_table_creation(Registration_Cache *cache, const char *table,
                                      const char *keyword);
/* Before "[owner.]table" is dropped: its registration, row-id sequence,
 * adds and deletes tables, row-lock table, metadata records (locator
 * attachments among them) and cache entry go; 0 for an unregistered
 * table. A failure of the sequence, the definition or the number is
 * returned at once; a later step's failure is the result while the steps
 * go on. */
VL_ERROR_CODE register_table_deletion(Registration_Cache *cache, const char *table);
/* After "[owner.]table" was emptied: its adds, deletes and row-lock
 * tables are emptied (a failure returned), and a table with system row ids
 * has its row-id sequence restarted at the larger of its next value and
 * the minimum id; 0 for an unregistered table. */
VL_ERROR_CODE register_table_truncation(Registration_Cache *cache, const char *table);
/* The registered columns of "[owner.]table" brought in line with the table
 * after a change (column, null: none, gives its column's type); the
 * connection's cached rows go. The look-up's or the write's failure. */
VL_ERROR_CODE register_columns_updated(Registration_Cache *cache, const char *table,
                                       const VL_COLUMN_DEF *column);
/* The registration of a new view "[owner.]view" (flag 0x80, keyword
 * DEFAULTS) with the row-id settings of the layer whose spatial column it
 * shows (layer 0: none). -218 when registered; the view check's failure;
 * -221 no number left; the write's failure (the number given back). */
VL_ERROR_CODE register_view_creation(Registration_Cache *cache, const char *view, int32_t layer_id,
                                     const char *spatial_column);
/* Writes the registration with the multiversion view name its caller set. */
VL_ERROR_CODE register_imv_view_creation(Registration_Cache *cache, const VL_REGINFO *registration);

#ifdef __cplusplus
}
#endif

#endif
