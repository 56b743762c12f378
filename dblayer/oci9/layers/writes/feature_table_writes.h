// The pieces every write of a feature-table row shares: the column binds,
// the shape's stored bytes (compressed, or well-known binary), the :points
// bind of binary layers, the bytes written through locators, and the
// failure report of a statement.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "vlm_layerinfo.h"
#include "vlm_shape.h"

struct DB_STREAM;

// The stored form of one shape: the compressed buffer, or the stream's
// well-known binary buffer.
struct DB_FEATURE_BYTES {
  const void *data = nullptr;
  int32_t length = 0;
};

// The statement of the stream's feature inserts: its own feature statement
// serves inserts of the table itself and of its adds table (the deletes
// table has no features). 0; -51 for another edit mode.
int32_t db_feature_insert_statement(DB_STREAM *stream, DB_SDA **statement);
// The kind of the stream's layer when its features go to a feature table
// (binary, BLOB, well-known binary). 0; -66 without a layer or coordinate
// reference; -196 for any other kind.
int32_t db_feature_table_kind(DB_STREAM *stream, int32_t *kind);
// Kinds whose shape bytes go through a locator (BLOB, well-known binary).
bool db_feature_locator_kind(int32_t kind);
// The layer keeps grid index rows: not load-only, with a spatial index, and
// a feature-table kind.
bool db_feature_grid_maintained(const VL_LAYERINFO *layer);

// Binds the columns of the stream's feature row (":fid" only with
// bind_fid), ":anno_text" of annotation layers, ":row_id" of the locator
// kinds (or the locator arrays of a row-id list) and the grid index rows'
// statement. 0; -51 (logged as "<caller> Bind Error", recorded, the
// statement freed); the failures of the called binds.
int32_t db_bind_feature_columns(DB_STREAM *stream, DB_SDA *statement, int32_t bind_fid,
                                const char *caller);
// Points the stream's feature writes at the caller's shape (column: its
// index among the stream's columns) and binds the columns as above.
int32_t db_bind_feature_shape(DB_STREAM *stream, DB_SDA *statement, int32_t column, void *shape,
                              int32_t bind_fid, const char *caller);
// The bytes the shape is stored as under the kind. A well-known-binary
// layer with the CAD flag refuses CAD data (-400); a shape without points
// has no bytes; the conversion's status.
int32_t db_feature_bytes(DB_STREAM *stream, int32_t kind, VL_SHAPE *shape, const char *caller,
                         DB_FEATURE_BYTES *bytes);
// Binds ":points" as LONG RAW to the bytes. 0; -51 (as a statement failure).
int32_t db_bind_feature_points(DB_STREAM *stream, DB_SDA *statement, const DB_FEATURE_BYTES &bytes,
                               const char *caller);
// Selects the locators of the n rows `statement` just wrote (ids `fids`,
// in increasing order) and writes each row's bytes into its own. A failure
// of new rows (`fids` given) deletes them again in the caller's
// transaction, so no feature is left with an empty shape: 1403 (no rows
// found); -12; -51 (logged as "<caller>::OCILobWrite error", recorded, the
// statement freed).
int32_t db_feature_write_locators(DB_STREAM *stream, DB_SDA *statement, const int32_t *fids,
                                  const DB_FEATURE_BYTES *bytes, int32_t n, const char *caller);
// Logs "<caller> <what> (<ORA number>)", records the error on the stream,
// frees the statement; -51.
int32_t db_feature_statement_failure(DB_STREAM *stream, DB_SDA *statement, const char *caller,
                                     const char *what);
