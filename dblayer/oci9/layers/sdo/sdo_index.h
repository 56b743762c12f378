// The Oracle Spatial index of an SDO_GEOMETRY layer's column: its
// PARAMETERS text, creation, rebuild, drop, the load-only drop and the
// analysis of its index table.
#pragma once

#include <stdint.h>

#include <string>

#include "dbtune/layer_config.h"
#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"

// "Invalid index type"
constexpr int32_t DB_SDO_INVALID_INDEX_TYPE = -318;

// Appends the index items of the layer's spatial-index kind and of the
// configuration to `sql` (which ends in "PARAMETERS('") and closes the
// quotes. Items are "SDO_LEVEL = n", "SDO_NUMTILES = n", "SDO_MAXLEVEL =
// n", "SDO_COMMIT_INTERVAL = n", "LAYER_GTYPE = POINT" (point-only layers)
// and the configured SDO_INDEX_SHAPE text after a blank, comma-separated;
// no item gives a single blank. 0; the decoding failure; -318 for the grid
// kind; -66 for a configured text holding a quote (nothing appended).
int32_t db_sqltype_gen_index_parameters(std::string *sql, const VL_LAYERINFO *layer,
                                        const DB_LAYER_CONFIG *config);

// Reads the configuration of the layer's keyword ("DEFAULTS" without one)
// and creates the index. Results as db_sqltype_create_index.
int32_t DB_sqltype_create_index(DB_INSTANCE *instance, const VL_LAYERINFO *layer);
// Creates the index "A<id>_IX1" on the layer's column; a layer without an
// index (first grid size -1) has it dropped instead and gets 0. A column
// already indexed (ORA-29879) and an auto-registered layer (flag 0x20,
// nothing run) give 0 without analysis. 0; -66 for names that are no
// plain identifiers; -318; -51 (recorded, rolled back); the analysis'
// status.
int32_t db_sqltype_create_index(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                const DB_LAYER_CONFIG *config);
// Rebuilds the index with the parameters of the layer and its keyword (no
// index: dropped, 0). 0; -66; -318; the Oracle number of a failure
// (recorded, rolled back); the analysis' status.
int32_t db_sqltype_alter_index_rebuild(DB_INSTANCE *instance, const VL_LAYERINFO *layer);
// Drops the index (nothing for flag 0x20). 0 (also for ORA-01702); -66;
// the Oracle number of a failure (recorded, rolled back).
int32_t db_sqltype_drop_index(DB_INSTANCE *instance, const VL_LAYERINFO *layer);
// Creates index `index` on `table`(`column`) with the parameter text, or
// without one the keyword's SDO_INDEX_SHAPE (a blank when empty). The
// parameter text must hold no quote (-66). 0; -66; the configuration
// read's status; -51 (recorded, rolled back).
int32_t db_sqltype_create_index_by_param(DB_INSTANCE *instance, const char *table,
                                         const char *index, const char *column,
                                         const char *parameters, const char *keyword);
// The load-only mode's drop: "<feature table>_sql_ix1", else "x1_<feature
// table>". 0; 1418 when neither exists; -1 for another failure (recorded,
// rolled back).
int32_t DB_layer_disable_sqltype_index(DB_INSTANCE *instance, int32_t layer_id);
// Fills unset rebuild settings: SDO_LEVEL 6, SDO_COMMIT_INTERVAL 100,
// SDO_MAXLEVEL 30 for values below 1. 0.
int32_t db_sqltype_set_index_config_defaults(DB_LAYER_CONFIG *config);
// Estimates the statistics of the index's table of the owner; 0 without
// an index metadata row; the prepare's status; -51 (recorded); the
// analysis' status.
int32_t db_sqltype_analyze_index_table(DB_INSTANCE *instance, int32_t layer_id,
                                       const char *owner);
