// Look-ups of the features and XML documents that edited rows refer to.
//
// In a versioned table a row copied into the adds table keeps the feature id
// of its shape, so one feature may be referenced by the base row and by adds
// rows at once; it may be changed or deleted in place only when nobody else
// references it. The first two keep their statements prepared in the
// caller's descriptors: the caller sets `prepare` on its first call, clears
// it afterwards and frees the descriptors when its operation ends.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"

struct DB_STREAM;

// *multiply_used = 1 when more than one row of the table and its adds table
// references the feature id (the row-id column stands in for the feature
// id when the stream's layer keeps its shapes as an SDO_GEOMETRY column).
// 0; -22 when no row references it; a failed prepare's status (logged, the
// statement freed); -51 with the error on the stream; -12.
int32_t S_is_shape_multiply_used(DB_STREAM *stream, const char *table, const char *adds_table,
                                 const char *row_id_column, const char *spatial_column,
                                 const int32_t *feature_id, int32_t prepare, DB_SDA *statement,
                                 int32_t *multiply_used);

// Deletes the feature from the layer's feature table and its rows from the
// layer's grid index table. 0; a failed prepare's status; -22 on no data;
// -51 with the error recorded (on the connection for the feature table, on
// the stream for the grid index); -12. After -22 or -51 both statements are
// freed when `prepare` was set.
int32_t S_delete_feature_by_fid(DB_STREAM *stream, int32_t layer_id, const int32_t *feature_id,
                                int32_t prepare, DB_SDA *feature_statement,
                                DB_SDA *spatial_index_statement);

// Reads the feature id (from the stream's spatial column) and the XML
// document ids (one per column of the stream's XML handle, in its order) of
// the row of the stream's table whose row-id column holds *row_id; NULL
// values and missing columns give 0. The statement stays prepared in the
// stream until the operation ends. 0; a failed prepare's status; -51 with
// the error on the stream and the statement released (the next call
// prepares it again); -12.
int32_t S_get_fid_xml_by_rowid(DB_STREAM *stream, const char *row_id_column, const int32_t *row_id,
                               int32_t *feature_id, int32_t *xml_doc_ids);
