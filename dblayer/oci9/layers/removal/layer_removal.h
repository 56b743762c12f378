// Taking a layer's shape storage apart and emptying it: the feature and
// grid index tables (or views) dropped under exclusive locks taken without
// waiting, an Oracle Spatial layer's metadata row, the tables emptied and
// the business table's spatial column set to NULL in committed batches,
// shapes of chosen kinds removed, the highest feature id.
#pragma once

#include <stdint.h>

#include <string>

#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"
#include "vlm_reginfo.h"

// "Layer in use"
constexpr int32_t DB_LAYER_IN_USE = -21;
// Key values set to NULL between commits.
constexpr int32_t DB_NULL_COLUMN_COMMIT_INTERVAL = 10000;

// Locks the feature and grid index tables, then the business table, in
// exclusive mode without waiting, in the caller's transaction. Missing
// tables are passed over. 0; -21 while another session holds one of them;
// the layer read's failure; -51 (recorded).
int32_t db_lock_layer_tables(DB_INSTANCE *instance, int32_t layer_id);

// Drops the feature and grid index tables of a binary, well-known binary or
// BLOB layer under the locks and removes the layer from the layers cache.
// Tables already gone are passed over, so a half-created layer drops; any
// other failed drop is returned. An Oracle Spatial or topology layer drops
// nothing. 0; -21; -196 for a layer of no storage kind; -51 (recorded).
int32_t DB_layer_drop_tables(DB_INSTANCE *instance, int32_t layer_id);
// Drops the two views of a view layer (the grid index view stays for flags
// with the SQL-type bit 0x04000000); a missing view is passed over; on
// success the layer leaves the cache. `table` is not read.
int32_t DB_layer_drop_views(DB_INSTANCE *instance, int32_t layer_id, const char *table,
                            int32_t eflags);
// Deletes an Oracle Spatial layer's geometry metadata row, but keeps it for
// an auto-registered layer (flag 0x20) while auto-registration is off.
int32_t DB_layer_delete_sqltype_metadata(DB_INSTANCE *instance, const VL_LAYERINFO *layer);

// Empties the feature and grid index tables under the locks and sets the
// business table's spatial column (and the adds table's of a versioned
// registration) to NULL with the delete-cascade trigger disabled, enabled
// again unless the layer is in load-only mode; commits. Oracle Spatial and
// topology layers: 0 with nothing done. 0; -21; -196; -51 (recorded).
int32_t DB_layer_truncate(DB_INSTANCE *instance, int32_t layer_id,
                          const VL_REGINFO *registration);
// The PL/SQL block that sets the spatial column to NULL in batches of
// DB_NULL_COLUMN_COMMIT_INTERVAL key values (keys 1 to 10000, 10001 to
// 20000, ...), each batch committed; keys of 0 and below are left. The key
// is the registration's row-id column on Oracle Spatial layers, else the
// spatial column. `condition` (may be null) is one clause of the user's.
std::string db_null_spatial_column_block(const VL_LAYERINFO *layer,
                                         const VL_REGINFO *registration, const char *condition);
// Runs that block. 0; -42 for a condition that is more than one clause;
// -66 for names that are no plain identifiers; -51 (recorded).
int32_t DB_layer_null_spatial_column(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                     const VL_REGINFO *registration, const char *condition);

// The entity condition of a shape-kind mask: "entity > 256" for multipart
// (0x40000), then "entity = c OR entity = c+256" for the nil, point, line,
// simple line and area bits, the last kind first.
std::string db_entity_condition(int32_t mask);
// Sets the spatial column to NULL for the features of the kinds in the
// mask (the delete-cascade trigger removes their feature and grid index
// rows) and commits; Oracle Spatial layers NULL their geometries of those
// kinds. A mask of 0 does nothing. 0; the layer read's failure; -51.
int32_t DB_layer_delete_feat_by_entity(DB_INSTANCE *instance, int32_t layer_id, int32_t mask);
// The highest feature id of a binary, well-known binary or BLOB layer; 0 for
// an empty table. 0; -196 for other kinds; -51 (recorded).
int32_t DB_layer_get_max_fid(DB_INSTANCE *instance, int32_t layer_id, int32_t *max_fid);
