// The grid index rows of a stream's feature writes: an array buffer of
// rows, its prepared insert into the layer's index table, and the delete
// of the rows of a batch of features. Nothing here commits.
#pragma once

#include <stdint.h>
#include <string>

#include "core/stream/parts/spix_buffer.h"

struct DB_STREAM;

// "INSERT INTO <index table> (sp_fid, gx, gy, eminx, eminy, emaxx, emaxy)
// VALUES ( :fid, ... )" and "DELETE FROM <index table> WHERE sp_fid in
// (:fid0, ...)" of n ids.
std::string db_make_insert_spix_sql(const char *index_table);
std::string db_make_delete_spix_array_sql(const char *index_table, int32_t n);

// Sizes the buffer to the stream's array size (the buffered-row count of
// the index plans with an attribute query) and empties it. 0 or -12.
int32_t db_stream_spix_buffer_alloc(DB_STREAM *stream);
// Frees the buffer.
void db_stream_spix_buffer_free(DB_STREAM *stream);

// Prepares the insert into the index table of the stream's layer, with
// an empty buffer, and resets the stream's extent. 0; -66 without a layer;
// -12; the prepare's status.
int32_t db_init_insert_spix(DB_STREAM *stream);
// Binds the buffer's arrays to the insert. 0; -51 (recorded, statement
// freed).
int32_t db_bind_insert_update_spix(DB_STREAM *stream);
// Buffers the rows of a feature (id, envelope in system units) on the
// grid of the stream's layer, writing the buffer each time it fills. 0;
// -60 for more than 1000 cells (nothing of the feature buffered); the
// grid sizes' mapped status; the write's status.
int32_t db_gen_feature_spix_records(DB_STREAM *stream, int32_t fid, const int64_t envelope[4]);
// Inserts the buffered rows in one array execution and empties the
// buffer; nothing without rows. -51 when it fails: the user transaction is
// rolled back, the rows stay buffered, the statement is freed and the
// error recorded on the instance and the stream.
int32_t db_execute_insert_spix(DB_STREAM *stream);

// Prepares the delete of the index rows of n features (first: a new
// statement; else prepared again in place, with binds enough for n) and
// binds ":fid0".. to the ids, which must outlive the execution. 0; -66 for
// n below 1 or no layer; the prepare's status; -51 (recorded).
int32_t db_init_delete_spix_array(DB_STREAM *stream, int32_t first, int32_t n, int32_t *fids);
// 0; -51 (recorded).
int32_t db_execute_delete_spix_array(DB_STREAM *stream);
