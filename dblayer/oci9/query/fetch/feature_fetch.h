// Shapes read from a layer's feature table: the feature fetch arrays of a
// stream (sized from its array size n and shape buffer size B), the feature
// query of a list of feature ids, the array fetch, and the copy of each
// fetched row into the stream's shape record (feature_fetch_state.h).
//
// Statuses: 0; -4 "Stream finished"; -12; -42 (ORA-920 at fetch); -51
// (logged, recorded on the stream, the failing statement freed); -57 for
// array sizes the shape buffer cannot hold; -196 for a storage kind without
// a feature table; 1403 when a fetch gives no row.
#pragma once

#include <stdint.h>

struct DB_STREAM;
struct DB_FEATURE_FETCH;
struct DB_SDA;

// Sizes the arrays: slices of B / n bytes and n x 345 fixed bytes; -57
// (nothing changed) when n x 16 > B.
int32_t db_get_feature_array_params(DB_STREAM *stream);
// Makes the stream's fetch state when missing and lays out the column
// arrays for the stream's plan (none for the point plans 6 and 7), with one
// LOB locator a row for BLOB and well-known-binary layers, kept until the
// stream closes. keep_buffers is accepted for the callers' sake: the
// arrays are the stream's own. Counters 0, the columns defined again at
// the next preparation. 0; -12; -20 without a layer; -57 unsized; the
// locators' failure.
int32_t db_init_feature_array(DB_STREAM *stream, int32_t keep_buffers);
// The stream's fetch state; null before db_init_feature_array.
DB_FEATURE_FETCH *db_feature_fetch(DB_STREAM *stream);

// The shape query of the stream's layer without an id list: the feature
// table's, or the SDO_GEOMETRY column's for its kind; -196 otherwise.
int32_t db_prepare_feature_query_by_storage_type(DB_STREAM *stream);
// Builds, prepares and defines the feature query (plan 2: only the defines
// on the stream's own query, after its first column_offset columns) and
// binds the id list of fid_count ids (-1: no list).
int32_t db_prepare_feature_query(DB_STREAM *stream, int32_t fid_count);
// Defines the feature columns (fid, numofpts, entity, points, rowid, and
// anno_text when wanted) of another statement, after its first `preceding`
// columns, into the fetch arrays: a spatial search statement's rows.
// 0; -196; -51.
int32_t db_define_feature_columns(DB_STREAM *stream, DB_SDA *statement, int32_t preceding);
// Binds ":fid1".. ":fid<n>" to the id list: the first fid_count to its
// entries fid_count - 1 down to 0, the rest to the entries n - 1 down to
// fid_count, so every entry is bound once.
int32_t db_bind_FidList_array(DB_STREAM *stream, int32_t fid_count);
// Fills the id list from the sort list, from the stream's current
// business-table row on, each fid once and rows without shape left out;
// the rest of the list 0. The batch counters restart.
int32_t db_build_feature_FidList(DB_STREAM *stream, int32_t *fid_count);
int32_t db_get_next_fid(DB_STREAM *stream, int32_t sort_index);
// The feature id of the stream's current business-table row.
int32_t db_get_current_fid(DB_STREAM *stream);
// Fills the id list (a search batch brings its own) and prepares the query
// for it when needed.
int32_t db_exec_feat_array_query(DB_STREAM *stream);
// Executes or continues the feature query for one array: 0 with rows;
// 1403 at the end; -42; -51.
int32_t db_array_fetch_features(DB_STREAM *stream);
// The next shape of a shape-only query that passes the stream's filters
// (db_get_non_search_feature asked again while it drops shapes), in the
// fetch state's shape record: *fid its feature id, *indicator 2. 0; -4 at
// the end; -20 without a layer; the failures of the storage-kind look-up,
// the feature fetch and the filter tests.
int32_t db_fetch_features_only(DB_STREAM *stream, int32_t *fid, int16_t *indicator,
                               void *filter_context);
// Releases the per-query state (all 0), or everything with the state
// itself (all 1, at the stream's close).
void db_free_feature_array(DB_STREAM *stream, int32_t all);

// Copies array row `row` (-1: the next row of the batch) into the shape
// record: -4 when the batch is used up; -196 for another kind. A NULL
// value clears the record's fid, point count and entity. Under the index
// plans 6 and 7 the shape is the point of the search statement's row;
// -139 for a point out of range.
int32_t db_copy_feature_row(DB_STREAM *stream, int32_t row);
// Reads the full value of binary array row `row` by its ROWID into the
// shape record (a value longer than its slice).
int32_t db_fetch_points_only(DB_STREAM *stream, int32_t row);
