// The working record of a delete under a version state, and the steps the
// three state deletes share: the selection of the rows the state sees (read
// row by row where a row's shape, raster or documents need the client,
// else written set-based on the server), the finishing step, and the batch
// delete from the adds table.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "core/db_sda.h"
#include "vlm_dbnames.h"
#include "vlm_layerinfo.h"
#include "vlm_reginfo.h"

struct DB_STREAM;
struct StateFilter;

constexpr int32_t DB_STATE_DELETE_FETCH = 250;   // rows a fetch reads
constexpr int32_t DB_STATE_DELETE_DELETES = 250; // deletes-table rows an insert writes
constexpr int32_t DB_STATE_DELETE_ADDS = 150;    // adds-table rows a delete removes
constexpr int32_t DB_STATE_DELETE_IN_LIST = 150; // ids an IN list holds

// Per XML column of the stream's XML handle.
struct StateDeleteXmlColumn {
  int32_t doc_ids[DB_STATE_DELETE_FETCH];
  int16_t doc_nulls[DB_STATE_DELETE_FETCH];
  int32_t check_prepared;
  DB_SDA check;
  int32_t delete_prepared;
  DB_SDA doc_delete;
  int32_t collected[DB_STATE_DELETE_FETCH];
  int32_t collected_count;
};

struct StateDeleteContext {
  int32_t names_made;
  char adds_table[DB_QUALIFIED_NAME_SIZE];
  char table[DB_QUALIFIED_NAME_SIZE];
  char deletes_table[DB_QUALIFIED_NAME_SIZE];

  // The selection of the visible rows and what a fetch brings.
  int32_t selection_prepared;
  DB_SDA selection;
  std::string selection_where;  // the clause the selection was prepared for
  int32_t selection_lf_data_id; // the selection binds ":lf_data_id"
  int32_t lf_data_id;
  int32_t lineage_name; // the selection binds ":lineage_name" and ":state_id1"
  int32_t state_id;
  int32_t lineage_bound;
  int32_t row_ids[DB_STATE_DELETE_FETCH];
  int32_t feature_ids[DB_STATE_DELETE_FETCH];
  int16_t feature_nulls[DB_STATE_DELETE_FETCH];
  int32_t state_ids[DB_STATE_DELETE_FETCH];

  int32_t layer_looked_up;
  VL_LAYERINFO *layer; // of the connection's layers cache; null for a table

  // The set-based road: one INSERT ... SELECT of the deletes-table rows and
  // one DELETE of the adds-table rows, prepared for a clause and a state.
  int32_t set_prepared;
  DB_SDA set_deletes_insert;
  DB_SDA set_adds_delete;
  std::string set_where;
  int32_t set_state_id;

  // Rows seen through the lineage: the deletes-table insert.
  int32_t deletes_prepared;
  DB_SDA deletes_insert;
  int32_t deleted_row_ids[DB_STATE_DELETE_DELETES];
  int32_t deleted_state_ids[DB_STATE_DELETE_DELETES];
  int32_t deleted_at[DB_STATE_DELETE_DELETES];
  int16_t deletes_count;

  // Rows of the current state: the adds-table delete.
  int32_t adds_initialised;
  DB_SDA adds_delete;
  int32_t adds_row_ids[DB_STATE_DELETE_ADDS];
  int32_t adds_state_ids[DB_STATE_DELETE_ADDS];
  int16_t adds_count;

  // Shapes referenced by no other row.
  int32_t shape_check_prepared;
  DB_SDA shape_check;
  int32_t shape_used;
  int32_t feature_id;
  int32_t shape_delete_prepared;
  DB_SDA feature_delete;
  DB_SDA spatial_index_delete;

  // XML documents referenced by no other row.
  std::vector<StateDeleteXmlColumn> xml;
  int32_t xml_placeholders;

  // Rasters referenced by no other row.
  int32_t raster_ids[DB_STATE_DELETE_FETCH];
  int16_t raster_nulls[DB_STATE_DELETE_FETCH];
  int32_t raster_looked_up;
  int32_t raster_check_prepared;
  DB_SDA raster_check;
};

// The query over the state's view that selects the rows of a clause: its
// text, the number of columns it selects and the binds it names.
struct StateDeleteView {
  std::string text;
  int32_t columns = 0;
  bool binds_lf_data_id = false; // ":lf_data_id", of the context
  bool binds_lineage = false;    // ":lineage_name" and ":state_id1", of the context
};

// "SELECT <list> FROM <the state's view> [WHERE <the clause's condition>]":
// the condition's markers made binds and its qualifiers the view's alias;
// the values of the binds it names kept in the context. 0, -12 or the
// failure of the clause.
int32_t db_state_delete_view(DB_STREAM *stream, const char *where, StateFilter *filter,
                             StateDeleteContext *context, const std::vector<std::string> &list,
                             StateDeleteView *view);
// The binds a statement over the view asks for (the stream's markers
// included).
int32_t db_state_delete_view_binds(const DB_STREAM *stream, const StateDeleteView &view);
// Binds the view's own binds to the context's values. 0 or the OCI status.
int32_t db_state_delete_bind_view(DB_SDA *sda, const StateDeleteView &view,
                                  StateDeleteContext *context);

// Whether the rows of the registration's table can be deleted under a
// state without reading them: no shape, raster or document depends on them.
bool db_state_delete_set_based(const VL_REGINFO *registration);
// The set-based road of S_stream_delete_state_where: the rows seen through
// the lineage get their deletes-table rows and those of the current state
// leave the adds table, each in one statement. The number of rows deleted,
// or a negative status.
int32_t db_state_delete_set(DB_STREAM *stream, const VL_REGINFO *registration, const char *where,
                            StateFilter *filter, StateDeleteContext *context);

// A zero-filled context with its statements initialised on the stream's
// connection; null without memory.
StateDeleteContext *db_state_delete_context_new(DB_STREAM *stream);
// Releases every statement the context holds (each is prepared again when
// next needed) and its XML column records.
void db_state_delete_release_statements(StateDeleteContext *context);
// Releases every statement the context holds and frees it.
void db_state_delete_context_free(DB_STREAM *stream, StateDeleteContext *context);
// Releases the context the stream keeps for its prepared state deletes.
void db_stream_state_delete_free(DB_STREAM *stream);

// Selects the rows of the filter's state that the clause (null: every row)
// selects, then deletes them as the state sees them, batch by batch. The
// number of rows selected, or a negative status.
int32_t S_stream_delete_state_where(DB_STREAM *stream, const VL_REGINFO *registration,
                                    const char *where, StateFilter *filter,
                                    StateDeleteContext *context);
// Writes the pending batches, removes the collected documents and releases
// the context's statements. 0 or the first failure.
int32_t S_stream_delete_state_finish(DB_STREAM *stream, const VL_REGINFO *registration,
                                     StateDeleteContext *context);
// Deletes the pending (row id, state id) pairs from the adds table. 0 for
// none; the mapped status of a failed delete.
int32_t S_delete_from_adds(DB_STREAM *stream, const VL_REGINFO *registration,
                           StateDeleteContext *context);
// The XML column records of the context, made for the stream's handle. 0 or
// -12.
int32_t db_state_delete_xml_setup(DB_STREAM *stream, StateDeleteContext *context);
