// Pieces that every view of a state read shares: the select list of one
// table, the join with a log file's ids, and the tests they rest on.
#pragma once

#include <stdint.h>

#include <initializer_list>

#include "core/sql_string.h"
#include "core/state_filter.h"
#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"

struct DB_STREAM;
struct SelectDescription;

// Appends the texts in order (no end of line); the first failure.
inline int32_t db_state_select_append(SQLstring *sql, std::initializer_list<const char *> texts)
{
  for (const char *text : texts) {
    if (int32_t status = db_SQLstring_concat(sql, text); status != 0)
      return status;
  }
  return 0;
}

// True when the layer keeps its shapes in an SDO_GEOMETRY column of its
// business table (storage kind 0x08 in the top byte of its flags).
bool db_layer_shapes_in_sdo_column(const VL_LAYERINFO *layer);
// True when the stream's layer does.
bool db_stream_shapes_in_sdo_column(const DB_STREAM *stream);

// True when a column name may stand behind an alias: an identifier other
// than "null" (any case).
bool db_is_select_identifier(DB_INSTANCE *instance, const char *text);

// The select list of one table under `alias`, one line. Its columns are
// the entry's, or, with a select description (see
// db_state_select_uses_description), the description's base columns that
// the entry selects, in the description's order, the shape pseudo-columns
// AREA and LEN left out. "VLM_STATE_ID" is the constant 0 under an alias
// starting with "b". With the entry's check_registered_columns set, the
// row id as union_rowid when a BLOB column kept as LONG RAW is read, then
// the state id. With a description, behind them: the extra column unless
// the description's shape column was written, the description's row-id,
// CAD and annotation text columns, the union row id and state id its LONG
// RAW reads need, and its state id column. 0, or the failure of an append
// or of the worker's column list.
int32_t db_state_select_column_list(DB_INSTANCE *instance, const SelectDescription *description,
                                    const StateFilterTable &entry, const char *alias,
                                    const char *extra, SQLstring *sql);

// The same list without extra column, always closed by a blank, as the
// difference views write it.
int32_t db_state_select_closed_column_list(DB_INSTANCE *instance,
                                           const SelectDescription *description,
                                           const StateFilterTable &entry, const char *alias,
                                           SQLstring *sql);
// The closed list with, when `mask` is set, the masked column (same name,
// any case) and VL_ANNO_CAD_DATA written as the constant 1 under their
// names, so that a set operator need not compare them. With a description
// the pseudo-columns stay, and behind the columns come the row-id column,
// the CAD column as the constant 1, the union row id and the state id;
// never the annotation text.
int32_t db_state_select_column_list_masked(DB_INSTANCE *instance,
                                           const SelectDescription *description,
                                           const StateFilterTable &entry, const char *alias,
                                           int32_t mask, const char *masked_column, SQLstring *sql);
// The layer of the registered table through the cache ("[owner.]table",
// default_owner when unqualified), *layer null when the table has none. 0,
// or the failed look-up's status (the registration through the worker's
// callback, the layer).
int32_t db_state_select_table_layer(DB_INSTANCE *instance, const char *table_name,
                                    const char *default_owner, VL_LAYERINFO **layer);
// Whether the registered table is a layer whose shapes are an SDO_GEOMETRY
// column of the table: *found 1 and that column in `column`
// (DB_COLUMN_NAME_SIZE bytes), else *found 0. 0, or the failed look-up's
// status (the registration through the worker's callback, the layer).
int32_t db_state_select_find_sdo_column(DB_INSTANCE *instance, const char *table_name,
                                        int32_t *found, char *column);

// True when the filter's log file restricts the rows of the table entry.
bool db_state_select_logfile_applies(const StateFilter &filter, const StateFilterTable &entry);
// The derived table LF of the log file's row ids, for a FROM list, ending
// in ","; unless the log file keeps its ids in a table of its own, the
// text carries ":lf_data_id" and the connection's pending bind is set to
// the log file's data id.
int32_t db_state_select_logfile_from(DB_INSTANCE *instance, const VL_LOGINFO *logfile,
                                     SQLstring *sql);
// " AND LF.vlm_row_id = <alias>.<column> ", the column the log file names:
// a layer's spatial column (unless its shapes are an SDO_GEOMETRY column),
// else the registration's row-id column; a failed layer look-up's status.
int32_t db_state_select_logfile_where(DB_INSTANCE *instance, const VL_LOGINFO *logfile,
                                      const char *alias, SQLstring *sql);
