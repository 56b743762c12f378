// The GEOMETRY_COLUMNS description of a layer's geometry column, derived
// from its flags: where the shapes lie, their storage type, OpenGIS
// geometry type and coordinate dimension.
#pragma once

#include <stdint.h>
#include <string>

#include "vlm_layerinfo.h"

struct DB_GEOMETRY_COLUMN {
  int32_t storage_kind;      // the layer's storage kind, or -196 for none
  int32_t storage_type;      // 0 Oracle Spatial, 1 WKB, 2 every other kind
  int32_t geometry_type;     // OpenGIS code
  int32_t coord_dimension;   // 2, or 3 with z values
  std::string feature_table; // unqualified
  std::string geometry_table;
};

// True for the two Oracle Spatial kinds (geometry and topology geometry).
bool db_is_sdo_storage_kind(int32_t kind);
// The OpenGIS geometry type of the shape kinds the flags allow: 0 nil, 1
// point, 3 line, 5 area (7, 9, 11 multipart), the last allowed kind
// winning; 6 for more than one kind in an Oracle Spatial column.
int32_t db_opengis_geometry_type(int32_t eflags);
// The description of the layer's column; `table` is the layer's table name
// as it is written.
DB_GEOMETRY_COLUMN db_geometry_column_of(const VL_LAYERINFO *layer, const char *table);
