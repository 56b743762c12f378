// The state read of a query on multiversioned tables: which view of each
// table is wanted (the kind), for which states, and the tables themselves.
// The worker fills one per stream; the layer's own callers fill one for a
// single build.
#pragma once

#include <stdint.h>

#include "vlm_loginfo.h"

enum StateFilterKind : int32_t {
  STATE_FILTER_NONE = 0,
  STATE_FILTER_UNVERSIONED = 1,
  STATE_FILTER_NORMAL = 2,         // the rows of one state, its lineage as a list
  STATE_FILTER_NORMAL_SL_JOIN = 3, // as 2, adds rows joined with the lineage through binds
  STATE_FILTER_NORMAL_FILTER_INSERT = 4,
  STATE_FILTER_NORMAL_FILTER_INSERT_SL_JOIN = 5,
  STATE_FILTER_DIFF_NOCHANGE_UPDATE = 6,
  STATE_FILTER_DIFF_NOCHANGE_DELETE = 7,
  STATE_FILTER_DIFF_UPDATE_NOCHANGE = 8,
  STATE_FILTER_DIFF_UPDATE_UPDATE = 9,
  STATE_FILTER_DIFF_UPDATE_DELETE = 10,
  STATE_FILTER_VERSION_INSERT = 11,
  STATE_FILTER_DIFF_UPDATE = 12,
  STATE_FILTER_DIFF_DELETE = 13,
  STATE_FILTER_DIFF_RESTORE = 14,
  STATE_FILTER_DIFF_INSERT_RESTORE = 15,
  STATE_FILTER_DIFF_RETURNS_NO_ROWS = 16,
};

constexpr int32_t DB_STATE_FILTER_TABLE_NAME_SIZE = 226;
constexpr int32_t DB_STATE_FILTER_NAME_SIZE = 32;

// One table of the query.
struct StateFilterTable {
  char table_name[DB_STATE_FILTER_TABLE_NAME_SIZE]; // as the query names it
  int32_t registration_id; // names the adds "A<id>" and deletes "D<id>" tables
  char rowid_column[DB_STATE_FILTER_NAME_SIZE];
  char **columns; // the columns to select
  int16_t column_count;
  // Set: the select list also carries the row id as union_rowid when the
  // table has a BLOB column kept as LONG RAW, and the state id.
  int32_t check_registered_columns;
  char alias[DB_STATE_FILTER_NAME_SIZE]; // of the view, "V__<registration id>"
};

struct StateFilter {
  StateFilterKind kind;
  int32_t state_id; // 0 is the root state, which has no adds rows
  int32_t diff_state_id;
  int32_t lineage_name;
  int32_t diff_lineage_name;
  // The texts that go inside "IN (" and ")" to yield the ids of the states
  // of a lineage: state_id's, diff_state_id's, and the sub-lineages.
  char *lineage_list;
  char *diff_lineage_list;
  char *sublineage_list;
  char *diff_sublineage_list;
  char *common_lineage_list;
  int32_t spatial_table_pos; // the table the spatial search joins; -1 none
  StateFilterTable *tables;
  int32_t table_count;
  // Row ids that limit the rows of the table of the log file's
  // registration; null for none.
  VL_LOGINFO *logfile;
  int32_t spatial_table_versioned; // the layer's own table is among tables
};

// True when the state read replaces some table by a versioned view.
bool db_state_filter_is_versioned(const StateFilter *filter);
