// The spatial query cursor cache of a connection: prepared spatial search
// statements kept per layer (up to 200 layers, each a list of cursors), so
// that a query of the same shape binds new values into a parsed statement
// instead of preparing it again. A cursor is lent to one stream at a time:
// its statement moves into the stream's search statement while the search
// runs and comes back when the search ends.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "core/cache/attribute_defines.h"
#include "core/db_sda.h"

struct DB_STREAM;

constexpr int32_t DB_SPATIAL_INDEX_ENTRIES = 200;

// Plans without an attribute cursor compare only the plan.
constexpr int32_t DB_SPATIAL_PLAN_FEATURES = 3;
constexpr int32_t DB_SPATIAL_PLAN_INDEX = 6;

// What decides whether a cached cursor serves a query.
struct SpatialQueryKey {
  int32_t layer_id = 0;
  int32_t query_plan = 0;
  int32_t registration_flags = 0;
  int32_t state_filter_kind = 0;
  int32_t auto_log = 0;
  int32_t auto_log_position = -1;
  std::vector<std::string> column_names; // the select list, compared without case
  std::string where_clause;              // the attribute filter; empty for none
  std::string sql;                       // the statement's text
};

// The arrays the attribute statement's id binds and feature id define
// point into. They travel with the statement between the cursor and the
// run that holds it (swapped, so their storage never moves), which lets a
// reuse keep the binds made by an earlier run.
struct SpatialAttributeArrays {
  std::vector<int32_t> &ids;
  std::vector<int32_t> &row_fids;
  std::vector<int16_t> &row_fid_indicators;
  AttributeDefines &defines; // the statement's attribute column defines
};

struct SpatialCursor {
  int32_t hits = 0; // reuses
  int32_t prepared = 0;
  SpatialQueryKey key;
  DB_SDA statement{};
  // The attribute statement that reads the rows of the query's batches,
  // kept with the cursor once a run has prepared it: its text, and while
  // lent the handle the holder's statement must still have to give it back.
  DB_SDA attribute{};
  int32_t attribute_prepared = 0;
  std::string attribute_text;
  OCIStmt *attribute_lent = nullptr;
  // The arrays of the attribute statement while the cursor keeps it, and
  // the id storage its ":fid" binds point into (null: not bound).
  std::vector<int32_t> attribute_ids;
  std::vector<int32_t> attribute_row_fids;
  std::vector<int16_t> attribute_row_fid_indicators;
  const int32_t *attribute_ids_bound = nullptr;
  // The define state of the attribute statement's columns, kept with it.
  AttributeDefines attribute_defines;
  // The holder's pointer to this cursor while lent (null when free); the
  // cache clears it when the connection closes first.
  SpatialCursor **holder = nullptr;
  SpatialCursor *next = nullptr;
};

struct SpatialIndexEntry {
  int32_t layer_id = 0; // 0: free
  int32_t hits = 0;
  int32_t cursor_count = 0;
  SpatialCursor *first = nullptr;
};

// The outcome of a look-up for one query.
struct SpatialCacheRequest {
  SpatialQueryKey key;
  int32_t uncached = 0; // the query is to run in the stream's own statement
};

// Makes the 200 entries once per connection. 0; -12.
int32_t db_cache_spatial_initialize(DB_INSTANCE *instance);

// A prepared cursor of the request's key that no other stream holds: 0
// with it (a hit: the counters grow), or -1. A busy cursor or a cache at
// its budget marks the request uncached.
int32_t db_cache_spatial_scan_by_id(DB_INSTANCE *instance, SpatialCacheRequest &request,
                                    SpatialCursor **cursor);

// Prepares the request's text in a cursor of the cache: a cursor of the
// same key left unprepared by a failure is prepared again, else a new
// cursor goes to the layer's entry (the first free entry for a new layer).
// When the budget is reached, all entries are taken or the request is
// marked uncached, the text is prepared in `own` and *cursor is null. The
// statement is made with the bind and define counts of `own`. 0 with
// *statement the prepared one; -12; the prepare's status (the cursor
// stays, unprepared).
int32_t db_cache_spatial_add_cursor(DB_STREAM *stream, SpatialCacheRequest &request, DB_SDA *own,
                                    DB_SDA **statement, SpatialCursor **cursor);

// Appends an empty cursor to an entry. 0; -12.
int32_t db_cache_spatial_create(DB_INSTANCE *instance, int32_t entry);

// Moves the cursor's statement into `target` (whose own statement must be
// free) and records `holder` as the one that gives it back.
void db_cache_spatial_lend(SpatialCursor *cursor, DB_SDA *target, SpatialCursor **holder);
// Takes the statement back from `source` (left initialised and empty); a
// statement freed by a failed bind or define leaves the cursor unprepared.
void db_cache_spatial_give_back(SpatialCursor *cursor, DB_SDA *source);

// Lends the cursor's attribute statement into `target` (freed first) when
// it was prepared for `text`, with its arrays swapped into `arrays`: true;
// false leaves `target` and `arrays` alone. *ids_bound tells whether the
// statement's id binds still point into arrays.ids (the holder may then
// skip them as long as it does not resize the ids).
bool db_cache_spatial_lend_attribute(SpatialCursor *cursor, const std::string &text,
                                     DB_SDA *target, const SpatialAttributeArrays &arrays,
                                     bool *ids_bound);
// Records that `source`, prepared for `text`, is to become the cursor's
// attribute statement when given back. false without memory.
bool db_cache_spatial_adopt_attribute(SpatialCursor *cursor, const std::string &text,
                                      const DB_SDA *source);
// Takes the attribute statement back from `source` when it is still the
// one lent or adopted, with the arrays its binds and defines point into
// (the holder bound every id of arrays.ids); else (the holder freed or
// replaced it, or `source` is null) the cursor keeps none and the
// statement stays the holder's.
void db_cache_spatial_give_back_attribute(SpatialCursor *cursor, DB_SDA *source,
                                          const SpatialAttributeArrays &arrays);

// Releases one cursor's statements, writing its hits to the log.
void db_cache_spatial_free(SpatialCursor *cursor, VLS_ERROR_LOG *log);
// The close of the cache's spatial part: each taken entry's line and its
// cursors released, then the table.
void db_cache_spatial_close(DB_INSTANCE *instance);
