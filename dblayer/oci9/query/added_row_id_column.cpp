#include "query/added_row_id_column.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "query/filters/hidden_columns.h"
#include "query/layer_query/layer_query.h"
#include "query/layer_query/query_setup.h"
#include "query/query_fetch.h"
#include "query/row_id_column.h"
#include "vlm_loginfo.h"

namespace
{

// The logged table as the statement names it: its versioned view's alias,
// else the log file's table name.
std::string logged_table(const DB_STREAM *stream, const VL_LOGINFO &log)
{
  const StateFilter *filter = stream->state_filter;
  for (int32_t i = 0; db_state_filter_is_versioned(filter) && i < filter->table_count; ++i)
    if (filter->tables[i].registration_id == log.registration.reg_id)
      return filter->tables[i].alias;
  return log.table_name;
}

// The statement with the column behind the select list.
int32_t statement_with(const DB_STREAM *stream, const std::string &column, std::string &text)
{
  const DB_LAYER_QUERY &query = *stream->layer_query;
  const std::string select = query.select + ", " + column + " ";
  const bool feature_join = query.feature_join_done && stream->query_plan == DB_PLAN_JFA;
  std::string joined = select;
  if (feature_join) {
    if (int32_t status = db_add_feature_join_columns_to_select(stream, select, joined);
        status != 0) {
      return status;
    }
  }
  text = joined + query.from + (feature_join ? query.feature_join_where : query.where);
  if (!query.by_clause.empty())
    text += " " + query.by_clause;
  return 0;
}

// The added column's entry in the select list, at position `at`: a 32-bit
// integer row id, the later entries moved one place on.
void insert_column(DB_QUERY_FETCH *fetch, int16_t at, const char *name, int32_t system_row_id)
{
  const auto moved = static_cast<size_t>(fetch->count - at);
  std::memmove(&fetch->columns[at + 1], &fetch->columns[at], moved * sizeof(VL_COLUMN_DEF));
  std::memmove(&fetch->fetch_sizes[at + 1], &fetch->fetch_sizes[at], moved * sizeof(int32_t));
  std::memmove(&fetch->fetch_types[at + 1], &fetch->fetch_types[at], moved * sizeof(int32_t));
  VL_COLUMN_DEF &column = fetch->columns[at];
  column = VL_COLUMN_DEF{};
  std::snprintf(column.column_name, sizeof column.column_name, "%s", name);
  column.vlm_type = VL_INT32_TYPE;
  column.size = 10;
  column.row_id_type = system_row_id ? 1 : 2;
  fetch->fetch_sizes[at] = sizeof(int32_t);
  fetch->fetch_types[at] = SQLT_INT;
  ++fetch->count;
  ++fetch->attribute_columns;
}

} // namespace

int32_t db_maybe_add_rowid_column(DB_STREAM *stream)
{
  VLS_print_vlmerr(stream->instance->log, 1, "In S_maybe_add_rowid_column...\n");
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  const VL_LOGINFO &log = stream->auto_log.loginfo;
  const VL_REGINFO &registration = log.registration;
  if (!fetch || !registration.rowid_column[0])
    return 0;
  for (int16_t i = 0; i < fetch->attribute_columns; ++i) {
    if (fetch->columns[i].vlm_type == VL_INT32_TYPE &&
        db_is_row_id_column(stream, &registration, &fetch->columns[i])) {
      stream->row_id_position = i;
      return 0;
    }
  }
  if (!stream->layer_query || stream->layer_query->select.empty() ||
      stream->layer_query->from.empty()) {
    return -1;
  }
  try {
    std::string text;
    if (int32_t status = statement_with(
            stream, logged_table(stream, log) + "." + registration.rowid_column, text);
        status != 0) {
      return status;
    }
    if (int32_t status = db_prepare_layer_statement(stream, text); status != 0)
      return status;
  } catch (const std::bad_alloc &) {
    return -12;
  }
  const int16_t at = fetch->attribute_columns;
  insert_column(fetch, at, registration.rowid_column, registration.flags & DB_REG_SYSTEM_ROW_ID);
  stream->row_id_position = at;
  stream->added_row_id_column = 1;
  return 0;
}
