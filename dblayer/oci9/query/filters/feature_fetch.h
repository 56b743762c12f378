// The shapes of a query's rows read through the layer's feature fetch
// arrays (query/fetch): set up by the layer's storage kind, copied row by
// row under the separate-query plan or from the feature-join plan's
// columns, and handed to the caller's shape record.
#pragma once

#include <stdint.h>

struct DB_SDA;
struct DB_STREAM;
struct VL_SHAPE;

// The feature fetch arrays for the stream layer's storage kind: made for
// the binary, well-known-binary and BLOB kinds; none for SDO_GEOMETRY and
// SDO_TOPO_GEOMETRY columns, whose rows carry their geometries. 0; -20
// without a layer; -196 (logged "Invalid layer storage type.") for another
// kind; the arrays' failures.
int32_t db_init_feature_array_by_storage_kind(DB_STREAM *stream);

// True when the stream's query selects the geometry column of an Oracle
// Spatial layer: its values are fetched as objects of the stream's SDO
// section, one per row of the array.
bool db_query_reads_sdo_shapes(const DB_STREAM *stream);
// The section's objects for the query's rows (at most one array of the
// stream's size, which *rows is cut to) defined at the geometry column's
// position (from 1). 0; -12; -66 without a layer; the define's failure.
int32_t db_define_sdo_shapes(DB_STREAM *stream, DB_SDA *statement, int32_t position, int32_t *rows);
// The geometry of fetched row `row` handed to target with the row's
// stored annotation and CAD tail and annotation text: *indicator 1 for a
// NULL geometry, else 2. 0; the read's failures (-27, -196, -12, -66,
// -51).
int32_t db_fetch_sdo_shape(DB_STREAM *stream, int32_t row, VL_SHAPE *target, int16_t *indicator);

// Copies the next fetched feature row's shape into the stream's fetch
// state (query/fetch), fetching the next array first under plan 5 when
// the batch is used up; *state becomes 1 (the row has no shape) or 2. -4 at
// the end; -66 before the fetch arrays exist; the failures of the fetch
// and the copy.
int32_t db_fetch_feature_row(DB_STREAM *stream, int16_t *state);
// The same after checking the stream layer's storage kind: -20 without a
// layer, -196 when its flags name no kind, -66 before the fetch arrays
// exist, the look-up's failure.
int32_t db_fetch_stream_feature(DB_STREAM *stream, int16_t *state);
// The feature-join plan: copies the feature columns of row `row` of the
// query's current array (of `rows` rows) into the fetch state; *state
// becomes 1 when the row joined no feature, else 2. 0; -66 before the
// fetch arrays exist; the copy's failures.
int32_t db_copy_joined_feature(DB_STREAM *stream, int32_t row, int32_t rows, int16_t *state);
// Hands the fetch state's shape (id, point count, kind, stored bytes and,
// when the caller's record has an annotation, the row's text or none)
// to the caller's record. 0; -66 without a fetched shape; -12.
int32_t db_deliver_fetched_shape(DB_STREAM *stream, VL_SHAPE *target);
// The same for a shape of another source (an Oracle Spatial row's).
int32_t db_deliver_shape(DB_STREAM *stream, const VL_SHAPE &shape, VL_SHAPE *target);
