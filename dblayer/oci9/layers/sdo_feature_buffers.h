// The SDO_GEOMETRY bind values of a stream whose layer keeps its shapes in
// an MDSYS.SDO_GEOMETRY column: their allocation (one bind row per array
// row, the point form on layers of points only), the binds of the geometry
// constructor ("MDSYS.SDO_GEOMETRY(:gtype1,:srid1,NULL,:elem_info1,
// :ordinates1)" or "MDSYS.SDO_GEOMETRY(:gtype1,:srid1,:point,NULL,NULL)",
// and the sets of geodetic and versioned searches), and the conversion of
// the stream's current feature, or of its search filter, into them.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "layers/sdo_geometry/sdo_geometry.h"

struct DB_STREAM;

// Bind rows for the stream's array size with the layer's metadata srid and
// tolerances. 0; -66 without a layer; -12; the release or metadata read's
// status.
int32_t db_sqltype_allocate_buffers(DB_STREAM *stream);
// Binds the parameters the statement's constructor carries (allocating the
// bind rows first when the stream has none). 0; -66 without a layer; the
// allocation's failure; -51 (logged, recorded, the statement freed).
int32_t db_sqltype_bind_columns(DB_STREAM *stream, DB_SDA *statement);
// Converts the current feature (sdo.current_shape), or in filter mode the
// search filter (a small area as it is, any other filter as its envelope's
// point, segment or rectangle; a geodetic point as the box its tolerances
// span), into the current bind row and widens the stream extent by it.
// 0; -66; -199 for a shape of no geometry type; -369 for a geodetic
// window outside (-180,-90, 180,90); -12; a mapped geometry status.
int32_t db_sqltype_buffer_feature(DB_STREAM *stream);
// The same into bind row `row` (an insert array's next row); other
// conversions fill the first row. -66 for a row outside the bind rows.
int32_t db_sqltype_buffer_feature_row(DB_STREAM *stream, int32_t row);
// Fills the current bind row from a geometry record: a nil shape as a
// null geometry, a point of the point form in the point object, else the
// element triplets and ordinates (a NaN z or measure as a null element).
int32_t db_sqltype_buffer_element(DB_STREAM *stream, const sdoGEOMETRY *record);
