// A spatial search run batch by batch: candidate rows of the search
// statement tested by envelope, their shapes tested exactly, and the
// attribute rows of the features that pass read by an id list.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "query/attribute_arrays/attribute_cursor_defines.h"
#include "query/filters/feature_tests.h"
#include "vlm_shape.h"

struct DB_STREAM;
struct SpatialCursor;
struct SpatialAttributeArrays;

// A candidate kept in the batch: its feature id, the array row it was
// read from, its envelope.
struct DB_SEARCH_ENTRY {
  int32_t fid;
  int32_t row;
  int64_t envelope[4];
};

// What a running search keeps between fetches; owned by the stream's
// search record and gone with it.
struct DB_SEARCH_RUN {
  int32_t status = 0;     // 0 running, 1403 the last array read, -4 finished
  int32_t array_size = 0; // rows a fetch asks for and ids the list holds
  int32_t rows_in_array = 0;
  int32_t rows_fetched = 0; // by the search statement, cumulative
  // The envelope columns of the feature-table plans: four columns of a
  // VARNUM a row.
  std::vector<uint8_t> envelope_varnums;
  std::vector<DB_ENVELOPE_CANDIDATE> candidates; // of the current array
  std::vector<int32_t> results;                  // filter words, candidate-major

  // The batch: the features that passed both stages.
  std::vector<DB_SEARCH_ENTRY> batch;
  size_t next_entry = 0; // where the search for an attribute row's entry starts
  VL_SHAPE point{};      // the work shape of the point plans

  // The attribute statement of the batches: its id list (0 for unused
  // slots), bound by address, and each fetched row's feature id.
  std::string attribute_text;
  std::string id_column;    // an Oracle Spatial table's row-id column; else the spatial column
  int32_t feature_join = 0; // the layer query was described with the feature table joined
  int32_t attribute_prepared = 0;
  int32_t attribute_pending = 0; // the batch's rows are being handed out
  std::vector<int32_t> attribute_ids;
  std::vector<int32_t> row_fids;
  std::vector<int16_t> row_fid_indicators;
  // The define state of the attribute statement's columns while the run
  // holds a cached cursor's statement.
  AttributeDefines attribute_defines;
  int32_t lineage_name = 0;
  int32_t state_id = 0;
  // The cached cursor whose statement the stream's search statement holds
  // for the run; null when the statement is the stream's own.
  SpatialCursor *cursor = nullptr;
};

// The stream's search run, made when missing; null without memory.
DB_SEARCH_RUN *db_search_run_of(DB_STREAM *stream);
// Ends the run, giving a cached statement back to its cursor.
void db_search_run_free(DB_STREAM *stream);

// Stages the filters' shapes once per filter set. 0; -12; -119 for a
// filter without shape.
int32_t db_init_filters(DB_STREAM *stream);
// Starts the search of an executed layer query with a search envelope:
// the filters staged, the search statement generated, prepared and bound,
// the shape arrays laid out. 0; the failures of those steps.
int32_t db_execute_search_queries(DB_STREAM *stream);
// True when the stream's filters come with a search envelope: its rows are
// a spatial search's.
bool db_stream_searches(const DB_STREAM *stream);
// Checks that a filtered query without search envelope brings each row's
// shape (the feature-join plan, with the shape column selected or the
// feature table joined behind the caller's columns; an Oracle Spatial
// row's geometry, selected or joined) and stages the filters. 0; -196
// (logged) for a normalized layer or a query whose rows bring no shape
// (layer flags whose plan cannot join); the failures of db_init_filters.
int32_t db_init_non_search_filters(DB_STREAM *stream);
// Decides the filters on the shape the current row brought into the
// stream's feature record or SDO section: 0 passes; -1 drops the row (no
// shape, or a filter rejects it); -12; the tests' failures. A shapes-only
// scan reads its next shape itself (shape_indicator unused): -4 at the
// end.
int32_t db_get_non_search_feature(DB_STREAM *stream, int16_t shape_indicator);

// The next row of the search into the caller's values: 0; -4 at the end;
// the failures of the fetches and tests. With the spatial column selected
// *shape_indicator becomes 2 with the row's shape in the stream's shape
// record, 1 without one.
int32_t db_fetch_search_row(DB_STREAM *stream, void *const *values, int16_t *indicators,
                            int16_t *shape_indicator);

// Fills the batch with the next candidates whose envelopes pass and whose
// shapes pass the exact test. 0 with a batch; -4 when the index has no
// more; -51 (recorded on the stream); -139 for an envelope out of range;
// -321 when the layer has no spatial index; the tests' failures.
int32_t db_get_spix_fidlist(DB_STREAM *stream);
// Copies the shape of the batch entry into the stream's shape record.
int32_t db_get_search_feature(DB_STREAM *stream, const DB_SEARCH_ENTRY &entry);

// The attribute statement of a batch: the layer query's select list with
// the spatial column appended, its FROM list and WHERE clause, the id
// term "<table>.<column> IN (:fid0, ...)" of array_size placeholders and
// the user's by-clause, which orders the rows of each batch.
std::string db_search_attribute_text(DB_STREAM *stream, int32_t array_size);
// Runs the attribute statement for the batch: prepared and bound on the
// first batch, executed again with the new ids (unused slots 0) later.
// 0; -12; -51 (recorded on the stream).
int32_t db_exec_search_attr_query(DB_STREAM *stream);
// The run's id list and feature id arrays, as the cursor cache swaps them.
SpatialAttributeArrays db_search_attribute_arrays(DB_SEARCH_RUN &run);
// The feature id of the attribute row handed out last; 0 for none.
int32_t db_search_attribute_fid(DB_STREAM *stream);
