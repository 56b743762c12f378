// Writes of a stream's shapes into its layer's feature storage: one feature
// at a time (with its grid index rows), the feature of one business row,
// and features buffered for array inserts. Each new feature id is also
// written into the shape value.
//
// All of them live in layers/writes/.
#pragma once

#include <stdint.h>

struct DB_STREAM;

// One feature of the stream's current shape. The init prepares the insert
// (and the grid index rows' insert unless the layer is load-only or has no
// spatial index); the bind points it at the caller's shape, which every
// execution reads again; the execution gives the row a new id, writes the
// shape's bytes (through the row's locator for BLOB and well-known-binary
// layers), its grid index rows and widens the stream's extent. 0; -66
// without a layer or shape; -196 for a layer without a feature table; -400
// for CAD data on a well-known-binary layer that flags it; -12; 1403 when
// the new row's locator is not found; -51 (logged, recorded, the statement
// freed). A row whose shape could not be written is deleted again.
int32_t db_init_insert_feature(DB_STREAM *stream);
int32_t db_bind_insert_update_feature(DB_STREAM *stream, int32_t column, void *shape,
                                      int32_t insert);
int32_t db_execute_insert_feature(DB_STREAM *stream, int32_t *feature_id);

// The feature of one business row, on a statement of its own, bound again
// before each execution; results as above.
int32_t db_init_insert_row_feature(DB_STREAM *stream);
int32_t db_bind_insert_update_row_feature(DB_STREAM *stream, int32_t column, void *shape,
                                          int32_t insert);
int32_t db_execute_insert_row_feature(DB_STREAM *stream, int32_t *feature_id);

// Buffered features, after db_init_insert_feature: the batch of the
// stream's array size and points bytes with the INSERT bound to it (0; -66
// without a layer; -196; -12; -51 for a bind, logged as
// "db_allocate_feature_array Bind Error", the statement freed). One shape
// (sdo.current_shape) buffered with a new feature id: a batch it does not
// fit is written first, a full batch after it; a shape longer than the
// points buffer (or, on a binary layer, than 65535 bytes) is written alone
// at once (0; -66 without a batch or shape; -400; the failures of the
// write). The write of the batch: one array INSERT (the bytes as LONG RAW,
// or through the locators it returns), the grid index rows, the extent,
// under the worker's automatic lock of the batch envelope (mode 1, then 0)
// unless the stream's automatic locks are off; nothing without rows. A
// failed write rolls the user transaction back and discards the batch with
// the rows buffered with it (their ids are logged), so no id handed out
// names a missing feature: the lock's status; -51; the failures of the
// locator and grid writes.
int32_t db_allocate_insert_feature_array(DB_STREAM *stream);
int32_t db_buffer_feature(DB_STREAM *stream, int32_t *feature_id);
int32_t db_execute_features(DB_STREAM *stream);
// Updates of existing features: the feature rows of count ROWIDs (18
// characters apart, 1 to 100) and their ids given the shape, with their
// grid index rows replaced (the new rows stay buffered until the caller
// flushes them); first_time 0 prepares again for a new count. The shape's
// bytes replace the whole stored value. 0; -66 for a count out of range or
// a layer without a feature table; the failures of the insert above.
int32_t db_init_update_features(DB_STREAM *stream, int32_t first_time, void *shape, int32_t count,
                                const char *rowids, const int32_t *feature_ids);
int32_t db_execute_update_features(DB_STREAM *stream, int32_t count, const int32_t *feature_ids);
// The update of one feature by its id given the shape, with its grid index
// rows replaced; run through db_execute_update_features.
int32_t db_init_update_one_feature(DB_STREAM *stream, void *shape, const int32_t *feature_id);
