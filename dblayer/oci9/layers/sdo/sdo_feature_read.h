// The geometry of a fetched row of an SDO_GEOMETRY column read into the
// stream's feature (or, in extent mode, into the stream's extent).
#pragma once

#include <stdint.h>

struct DB_STREAM;

// Reads row `row` of the stream's fetch objects (db_sqltype_define_columns)
// into its section's feature, compressed under the layer's flags; circular
// arcs become segments. A null or empty geometry leaves no feature (the
// section's null_shape) and succeeds. In extent mode the geometry is an
// envelope rectangle that becomes the stream's extent. A shape the
// geometry library refuses is kept in invalid-shape mode (its kind raised
// by 1000, the status recorded on the stream), else its status is
// recorded and returned. 0; -27 for a null x or y (invalid_ordinate set);
// -196 for a layer without a storage kind; -12; -66 for a row outside the
// fetch objects.
int32_t db_sqltype_get_feature(DB_STREAM *stream, int32_t row);
