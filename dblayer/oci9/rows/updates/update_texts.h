// The texts of a stream's UPDATE in its four forms, the row-id
// pre-selection of its LOB columns, the selections with which the update
// paths find the rows they touch, and the automatic logging and row locks
// of those rows. Each text builder hands the caller a malloc'd text (the
// caller frees it): 0; -12; -66 when a name that goes into the text is not
// a plain identifier (nothing is built).
#pragma once

#include <stdint.h>

#include <functional>
#include <string>

struct DB_STREAM;

// The UPDATE of the rows the stream's where clause selects (every row
// without one).
int32_t S_gen_update_where_stmt(DB_STREAM *stream, char **text);
// The UPDATE of the layer table's rows selected by the where clause joined
// with the feature table, aliased by the spatial column's name.
int32_t S_gen_update_join_stmt(DB_STREAM *stream, char **text);
// The UPDATE of one row by its row-id column (the last update column),
// with `state` also by VLM_STATE_ID. xml_flags (one per XML column of the
// stream, or null) chooses the XML columns written.
int32_t S_gen_update_row_stmt(DB_STREAM *stream, int32_t include_shape, const int32_t *xml_flags,
                              int32_t state, const char *row_id_column, char **text);
// The UPDATE of rows given by count ROWIDs (":row1"...).
int32_t S_gen_update_by_rowid_stmt(DB_STREAM *stream, int32_t rowid_count, int32_t include_shape,
                                   const int32_t *xml_flags, char **text);
// Prepares and binds the row-id pre-selection of the stream's LOB columns
// (the rows of the stream's where text) on the last LOB column's record,
// every LOB column's locators made for array_size rows; a where text that
// names the row by the last update column's placeholder binds it to that
// column's value, and one with ":i<n>" parameters binds their values. 0; -12; -66; the prepare's
// status; -51 (recorded).
int32_t S_gen_LOB_update_stmt(DB_STREAM *stream, int32_t state, int32_t array_size);

// The rows that already have a feature or an XML document.
int32_t S_gen_select_existing_features_stmt(DB_STREAM *stream, int32_t include_shape, char **text);
// Feature-table rows by count feature ids (":fid1"...).
int32_t S_gen_select_feature_rowids_stmt(DB_STREAM *stream, int32_t fid_count, char **text);
// The rows whose spatial column (include_shape) or XML column number
// xml_column is NULL.
int32_t S_gen_select_null_column_stmt(DB_STREAM *stream, int32_t include_shape, int32_t xml_column,
                                      char **text);
// The layer rows that have no feature: the spatial column NULL, read
// through an outer join with the feature table.
int32_t S_gen_select_non_existent_features_stmt(DB_STREAM *stream, char **text);

// Automatic logging and row locks of the rows an update touches: nothing
// (0) unless logging or row locks apply; else the status of the last call.
int32_t S_log_lock_update_rows(DB_STREAM *stream, int32_t join);
int32_t S_log_lock_existing_features(DB_STREAM *stream);
int32_t S_log_lock_non_existent_features(DB_STREAM *stream, int32_t join);

// Names the texts use: the target "owner.table"; the layer's table (the
// target without a layer); the layer's feature table; the feature key
// column ("SDO_GID" on a normalized layer, else "FID").
std::string db_update_target_name(const DB_STREAM *stream);
std::string db_update_layer_table_name(const DB_STREAM *stream);
std::string db_update_feature_table_name(const DB_STREAM *stream);
const char *db_update_feature_key(const DB_STREAM *stream);
// True when the stream carries a where clause.
bool db_update_has_where(const DB_STREAM *stream);
// True when the where clause can be tried again joined with the feature
// table: the stream has a layer and a where clause.
bool db_update_join_possible(const DB_STREAM *stream);
// True when the target, the update columns, the spatial column and the XML
// columns are plain identifiers.
bool db_update_names_are_plain(const DB_STREAM *stream);
// Builds a text with body into *text when the stream's names are plain
// identifiers: 0; -66 (null text); -12.
int32_t db_update_build_text(const DB_STREAM *stream, char **text,
                             const std::function<std::string()> &body);
