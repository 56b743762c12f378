// The query side of a stream's SDO section: the preparation of a stream
// that fetches an SDO_GEOMETRY column, the define of that column and the
// feature query of a layer's geometries.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"

struct DB_STREAM;

// Prepares the stream's section for a query: one fetch object per row of
// the stream's array, the work shape with the layer's coordinate reference,
// the release code, the annotation buffer of an annotation or CAD layer
// whose geometry is selected, the layer's storage record. 0; -12; -66
// without a layer; the failing step's status.
int32_t db_sqltype_allocate_define_buffers(DB_STREAM *stream);
// Defines the select-list column at position (from 1) as an
// MDSYS.SDO_GEOMETRY into the section's fetch objects. 0; -12; the
// define's status.
int32_t db_sqltype_define_columns(DB_STREAM *stream, DB_SDA *statement, int32_t position);
// Prepares "SELECT <spatial column> from <owner>.<table>" of the stream's
// layer on its feature statement, its geometry defined at position 1. 0;
// -66 for a name that is not a plain identifier; the prepare's status
// (recorded on the stream).
int32_t db_sqltype_prepare_feature_query(DB_STREAM *stream);
