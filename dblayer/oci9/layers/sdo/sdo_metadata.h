// The Oracle Spatial metadata row of a geometry column: its dimensions
// (name, bounds, tolerance) and its srid; the row read, built for a layer,
// written, replaced and deleted, and the catalogue tests around it.
//
// No operation here commits: the rows change in the caller's transaction.
#pragma once

#include <stdint.h>
#include <string>

#include "dbtune/layer_config.h"
#include "mdsys_types.h"
#include "vlm_dbinstance.h"
#include "vlm_dbnames.h"
#include "vlm_layerinfo.h"
#include "vlm_reginfo.h"

constexpr int32_t DB_SDO_MAX_DIMENSIONS = 4;
constexpr int32_t DB_SDO_DIMENSION_NAME_SIZE = 64;
// "Invalid Table/column in SDO_GEOM_METADATA table"
constexpr int32_t DB_SDO_METADATA_NOT_FOUND = -300;
// The layer_mask bit of a layer whose srid is geodetic.
constexpr int32_t DB_LAYER_MASK_GEODETIC = 0x2;
// The dimension name that marks the metadata row of a versioned table's
// adds table.
constexpr const char *DB_SDO_ADDS_DIMENSION_NAME = "_Velmor Delta Table_";

struct DB_SDO_DIM_ELEMENT {
  char name[DB_SDO_DIMENSION_NAME_SIZE];
  double lower_bound;
  double upper_bound;
  double tolerance;
};

struct DB_SDO_METADATA {
  char owner[DB_OWNER_NAME_SIZE];
  char table_name[DB_TABLE_NAME_SIZE];
  char column_name[DB_OWNER_NAME_SIZE];
  SDO_DIM_ARRAY *diminfo; // the fetched varray, during a read only
  // x, y, then z (3D layers), then the measure
  DB_SDO_DIM_ELEMENT dimensions[DB_SDO_MAX_DIMENSIONS];
  int32_t dimension_count;
  int32_t srid;                 // 0 none; -1 while a layer's record is built
  int32_t xy_bounds_configured; // the x and y bounds came from the storage keyword
};

// Reads the metadata row of owner.table's column (from the user's view, or
// the view of all users for another owner; the table of the oldest
// releases below release code 7; srid from code 8 on; code 0 looks the
// release up). 0; -300 without a row (srid 0); -51 (logged) when a define
// or bind fails; the failing object call's result.
int32_t db_sqltype_select_sdo_geom_metadata(DB_INSTANCE *instance, const char *owner,
                                            const char *table, const char *column, int32_t release,
                                            DB_SDO_METADATA *metadata);
// Creates the metadata table of the releases below code 7; 0 also when it
// exists, else the Oracle number (logged).
int32_t db_sqltype_create_sdo_geom_metadata(DB_INSTANCE *instance);
// The INSERT of a record of `dimension_count` dimensions under `release`:
// table name, column name, the srid from code 8 on, then four values a
// dimension, all placeholders bound by position.
std::string db_sqltype_sdo_metadata_insert_sql(int32_t dimension_count, int32_t release);
// Inserts the record as a row of the connected user (the owner field is not
// used); an srid below 1 is NULL. 0; -51 (logged) for a failed bind; the
// statement's status.
int32_t db_sqltype_insert_sdo_geom_metadata(DB_INSTANCE *instance, const DB_SDO_METADATA *metadata,
                                            int32_t release);
// Deletes the row of the connected user's table and column; 0 also without
// the metadata view (ORA-00942); the Oracle failure's status.
int32_t db_sqltype_delete_sdo_geom_metadata(DB_INSTANCE *instance, const char *owner,
                                            const char *table, const char *column, int32_t release);
// Delete, then insert; a failed delete stops it.
int32_t db_sqltype_update_sdo_geom_metadata(DB_INSTANCE *instance, const DB_SDO_METADATA *metadata,
                                            int32_t release);
// The record for a layer: dimensions from the storage record where given,
// else from the layer's envelope (coordref_bounds 0) or from its coordinate
// reference's range; geodetic layers -180..180 and -90..90 and the geodetic
// bit set in their layer mask; a third dimension for 3D layers and one more
// for measured ones. A srid the keyword sets is checked against the
// coordinate system catalogue and the layer's spatial reference first (the
// record's srid is 0 when the catalogue has no usable entry); a geographic
// one makes the layer geodetic. 0 or the failing step's status.
int32_t db_sqltype_get_sdo_metadata(DB_INSTANCE *instance, VL_LAYERINFO *layer,
                                    const DB_LAYER_CONFIG *config, int32_t coordref_bounds,
                                    DB_SDO_METADATA *metadata);
// Copies the metadata row of a registered table's layer to its adds table,
// with the first two dimensions renamed DB_SDO_ADDS_DIMENSION_NAME.
int32_t db_sqltype_insert_adds_metadata(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                        const char *adds_table, int32_t release);
// Deletes the metadata row of the "POINTS" column of a layer's feature
// table (not for SDO_GEOMETRY layers); the delete's own status is ignored.
int32_t db_layer_delete_points_sdo_metadata(DB_INSTANCE *instance, int32_t layer_id,
                                            int32_t release);
// True when dimensions 1 and 2 have no names and no bound or tolerance
// above 0.
bool db_layer_is_sdo_diminfo_null(const DB_SDO_METADATA *metadata);

// 1 when the srid is a geographic system of the coordinate system
// catalogue, 0 when not, -51 (recorded) on a failure.
int32_t db_is_srid_geodetic(DB_INSTANCE *instance, int32_t srid);
// 1 for measured gtypes (3301..3307 but 3304), else 1 when the column's
// metadata names its third dimension "M", 0 otherwise (also without a
// row); a failed read's status.
int32_t db_sqltype_is_lrs_geometry(DB_INSTANCE *instance, const char *owner, const char *table,
                                   const char *column, int32_t gtype);
// Sets the layer's view flag when its table is a view of its owner. 0; the
// prepare's status; -51 otherwise.
int32_t S_is_spatialtype_view(DB_INSTANCE *instance, VL_LAYERINFO *layer);
// Sets to NULL the geometry of the layer's rows whose gtype is of the shape
// kinds of the mask (1 nil, 2 point, 4 line, 8 simple line, 0x10 area). 0;
// -51 (recorded).
int32_t db_sqltype_null_shapes_by_type(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                       int32_t shape_types);
