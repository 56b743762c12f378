// The view through which a query reads a multiversioned table in a state:
// an inline view that stands in the FROM list in place of the table.
#pragma once

#include <stdint.h>

#include "core/sql_string.h"
#include "core/state_filter.h"
#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"

struct DB_STREAM;

// Sizes that choose the output of db_make_state_select_clause.
constexpr int32_t DB_STATE_SELECT_GROWABLE = 0;           // below 1
constexpr int32_t DB_STATE_SELECT_UNCHECKED = 2147483647; // the caller's buffer, unbounded

// Appends the view of filter->tables[table_index] for the filter's kind:
// to `builder` when one is given; else, with size below 1, to a new text
// handed out in *out (also after a failure; the caller frees it); else
// into the caller's buffer *out of `size` bytes, emptied first, which takes
// at most size - 2 characters (-250 beyond; unchecked at
// DB_STATE_SELECT_UNCHECKED). table_name is the table as the query names
// it, default_owner its owner when it names none; a layer goes with the
// table the spatial search joins. A kind 3 view asks the stream to bind
// ":lineage_name" and ":state_id1"; a log file of the table sets the
// connection's pending ":lf_data_id". 0; -66 for a kind without a view
// (0, 1, above 16), a table index out of range or a kind 2 to 5 filter
// without a lineage list; -250;
// -12; the status of a look-up. Kinds 6 to 16 are the difference views of
// versions/state_select/differences/.
int32_t db_make_state_select_clause(DB_INSTANCE *instance, DB_STREAM *stream, StateFilter *filter,
                                    VL_LAYERINFO *layer, const char *table_name,
                                    const char *default_owner, int32_t table_index, int32_t size,
                                    char **out, SQLstring *builder);

// The bytes the view needs, terminator included, built without a stream
// (so without the pieces a stream adds); 828 more for the root state 0.
// A failed build counts what it wrote. The connection's pending
// ":lf_data_id" is left as it was.
uint32_t db_sizeof_state_select_clause(DB_INSTANCE *instance, StateFilter *filter,
                                       VL_LAYERINFO *layer, const char *table_name,
                                       const char *default_owner, int32_t table_index);

// True when the view of the filter's kind joins two SELECTs with a set
// operator: kinds 2 to 5, 8, 9 and 13, and 6 and 7 for a state other than
// the root. An unknown kind is logged and answers true.
bool db_state_select_has_set_operator(const StateFilter *filter, VLS_ERROR_LOG *log);

// The kind 2 (sl_join 0) and kind 3 (sl_join 1) view: the base rows not
// deleted in the state's lineage and the adds rows of the lineage not
// deleted in it, restricted to the filter's log file when it names the
// table.
int32_t db_make_normal_clause(DB_INSTANCE *instance, DB_STREAM *stream, StateFilter *filter,
                              VL_LAYERINFO *layer, const char *table_name,
                              const char *default_owner, int32_t table_index, int32_t sl_join,
                              SQLstring *sql);

// The kind 4 (sl_join 0) and kind 5 (sl_join 1) view: as kind 2, each
// branch restricted to the filter's log file when it names the table; kind
// 5 joins the adds rows with the lineage by the filter's lineage name and
// state id written as numbers.
int32_t db_make_filter_insert_clause(DB_INSTANCE *instance, DB_STREAM *stream, StateFilter *filter,
                                     const char *table_name, const char *default_owner,
                                     int32_t table_index, int32_t sl_join, SQLstring *sql);
