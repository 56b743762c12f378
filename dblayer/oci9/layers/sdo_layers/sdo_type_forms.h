// The Oracle Spatial column types a describe reports, and the geometry
// constructor of an update statement.
#pragma once

#include <stdint.h>

#include <string>

#include "core/describe/describe.h"

struct DB_STREAM;

// 1 for a column of MDSYS.SDO_GEOMETRY or of SDO_TOPO_GEOMETRY, with or
// without its owner MDSYS (ignoring case), else 0.
int32_t db_is_dbmstype_Spatial_type(DB_PARAM_DESC column);
// Appends the geometry constructor of the stream's layer to an update
// statement: the SDO_POINT form for a layer of points only (the stream's
// point-form flag set), else the element form. 0; -66 without a layer.
int32_t db_sqltype_add_update_stmt(DB_STREAM *stream, std::string *statement);
