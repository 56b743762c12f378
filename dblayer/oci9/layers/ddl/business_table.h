// A layer's business table: its spatial column set up, the trigger that
// keeps the feature table in step with it, and the grants of a layer's
// tables.
#pragma once

#include <stdint.h>

#include <string>

#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"
#include "vlm_reginfo.h"

// "Spatial column has non-NULL values"
constexpr int32_t DB_SPATIAL_COLUMN_NOT_NULL = -129;

// Adds the spatial column (INTEGER) to the business table and, for a
// versioned registration (flags 0x8), its adds table; a column that holds
// values is refused before any change. An unversioned table gets the
// delete-cascade trigger (disabled in load-only mode); a layer not in
// load-only mode the unique index of the column on each table. Oracle
// Spatial layers go to S_alter_spatial_column. 0; -129; -25; -66 for
// names that are no plain identifiers; -83 for topology columns; -51
// (recorded).
int32_t DB_layer_alter_user_table(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                  const VL_REGINFO *registration);
// An Oracle Spatial layer's column: added as SDO_GEOMETRY when missing
// (also to the adds table of a versioned registration) with the row-id
// column OBJECTID; a numeric column of a business table of that column
// alone and without rows makes the table again with an SDO_GEOMETRY column
// (-129 with rows, -114 for another type, -220 unregistered); another
// table's column of another type gives -114. Then the annotation and CAD
// columns, and but in load-only mode the metadata row when missing and
// the spatial index (when the connected user owns the table or is VLM). A
// view only marks the registration (0x80). 0; -37; -12; -51 (recorded);
// the row-id, metadata and index steps' statuses.
int32_t S_alter_spatial_column(DB_INSTANCE *instance, VL_LAYERINFO *layer,
                               VL_REGINFO *registration);
// Whether the business table can take the layer's SDO_GEOMETRY column as
// S_alter_spatial_column sets it up: -114 for a column of another type in
// a table of more columns; 0 otherwise (also for a missing column); -37;
// -12; -51 (recorded).
int32_t db_sdo_column_check(DB_INSTANCE *instance, const VL_LAYERINFO *layer);

// The delete-cascade trigger "SPCOL_DEL_CASCADE_<id>" of the business
// table: a deleted row, or a value set to NULL, deletes its feature and
// grid index rows; a new value must name a feature (ORA-20014); a value
// is never changed to another (ORA-20013).
std::string db_layer_user_trigger_text(DB_INSTANCE *instance, const VL_LAYERINFO *layer);
int32_t DB_layer_create_user_trigger(DB_INSTANCE *instance, const VL_LAYERINFO *layer);
// These three give 0 also for a missing trigger.
int32_t DB_layer_drop_user_trigger(DB_INSTANCE *instance, int32_t layer_id);
int32_t db_disable_user_trigger(DB_INSTANCE *instance, const char *prefix, int32_t id);
int32_t db_enable_user_trigger(DB_INSTANCE *instance, const char *prefix, int32_t id);

// SELECT on the business table granted to (grant 1) or revoked from the
// administrative user VLM. 0 (also for a grant to oneself and for an
// auto-registered layer's failure); -37; -51 (recorded).
int32_t DB_layer_grant_vlm_privileges(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                      int32_t grant);
// Grants the privileges on the business table (SELECT with any writing
// one) and, but for Oracle Spatial layers, on the feature and grid index
// tables (INSERT and DELETE too with UPDATE). The user must be a plain
// name (-66). Results as DB_table_grant_access.
int32_t DB_layer_grant_access(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                              int32_t privileges, int32_t grant_option, const char *user);
// Revokes them as the user's remaining privileges on the business table
// allow: SELECT stays while a writing privilege does; the feature tables
// keep INSERT and DELETE the user still needs.
int32_t DB_layer_revoke_access(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                               int32_t privileges, const char *user);
int32_t db_layer_revoke_access(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                               int32_t privileges, const char *user, int32_t held);
