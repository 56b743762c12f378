// The rows of a state that a clause selects, as the text of a query over
// the state's view, and the binds that text names.
#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/malloc_text.h"
#include "core/sql_string.h"
#include "core/stream/stream.h"
#include "core/user_clause.h"
#include "core/where_clause.h"
#include "query/input_binds.h"
#include "rows/state_deletes/state_delete.h"
#include "versions/state_select/state_select_clause.h"

namespace
{

// The condition of the clause, its markers made binds and its qualifiers
// the view's alias; null without one.
int32_t condition_of(DB_STREAM *stream, const char *where, StateFilter *filter, char **out)
{
  *out = nullptr;
  const char *condition = db_leftjust_where_clause(where);
  if (!condition)
    return 0;
  char *rewritten = nullptr;
  if (int32_t status = db_stream_check_input_binds(stream, condition, &rewritten); status != 0)
    return status;
  *out = rewritten ? rewritten : strdup(condition);
  if (!*out)
    return -12;
  return db_parse_user_clause(stream->instance, out, filter, stream->default_owner);
}

// "SELECT <list> FROM <the state's view> [WHERE <condition>]"; the view
// from a copy of the filter whose table columns end with VLM_STATE_ID.
int32_t selection_text(DB_STREAM *stream, StateFilter *filter, StateDeleteContext *context,
                       const std::vector<std::string> &list, const char *condition,
                       bool *lineage_binds, SQLstring *sql)
{
  StateFilter copy = *filter;
  StateFilterTable table = filter->tables[0];
  std::vector<char *> columns(table.columns, table.columns + table.column_count);
  char state_id[] = "VLM_STATE_ID";
  columns.push_back(state_id);
  table.columns = columns.data();
  table.column_count = static_cast<int16_t>(columns.size());
  copy.tables = &table;
  copy.table_count = 1;

  int32_t status = db_SQLstring_concat(sql, "SELECT ");
  for (size_t i = 0; status == 0 && i < list.size(); ++i) {
    if (i > 0)
      status = db_SQLstring_concat(sql, ",");
    if (status == 0)
      status = db_SQLstring_concat(sql, list[i].c_str());
  }
  if (status == 0)
    status = db_SQLstring_concat(sql, " FROM ");
  const int32_t requested = stream->lineage_bind_requested;
  stream->lineage_bind_requested = 0;
  if (status == 0) {
    status = db_make_state_select_clause(stream->instance, stream, &copy, nullptr, context->table,
                                         stream->default_owner, 0, DB_STATE_SELECT_GROWABLE,
                                         nullptr, sql);
  }
  *lineage_binds = stream->lineage_bind_requested != 0;
  stream->lineage_bind_requested = requested;
  if (status == 0 && condition) {
    status = db_SQLstring_concat(sql, " WHERE ");
    if (status == 0)
      status = db_SQLstring_concat(sql, condition);
  }
  return status == 0 ? 0 : -12;
}

} // namespace

int32_t db_state_delete_view(DB_STREAM *stream, const char *where, StateFilter *filter,
                             StateDeleteContext *context, const std::vector<std::string> &list,
                             StateDeleteView *view)
{
  DB_MALLOC_TEXT condition;
  if (int32_t status = condition_of(stream, where, filter, &condition.text); status != 0)
    return status;
  SQLstring sql = db_SQLstring_growable();
  DB_MALLOC_TEXT text;
  bool lineage_binds = false;
  const int32_t built =
      selection_text(stream, filter, context, list, condition.text, &lineage_binds, &sql);
  text.text = sql.text;
  if (built != 0)
    return built;
  view->text = text.text;
  view->columns = static_cast<int32_t>(list.size());
  view->binds_lineage = lineage_binds;
  DB_INSTANCE *instance = stream->instance;
  view->binds_lf_data_id = instance->lf_data_id_pending != 0;
  if (view->binds_lf_data_id) {
    instance->lf_data_id_pending = 0;
    context->lf_data_id = instance->lf_data_id;
  }
  if (lineage_binds) {
    context->lineage_name = filter->lineage_name;
    context->state_id = filter->state_id;
  }
  return 0;
}

int32_t db_state_delete_view_binds(const DB_STREAM *stream, const StateDeleteView &view)
{
  return stream->input_bind_count + 1 + (view.binds_lineage ? 2 : 0);
}

int32_t db_state_delete_bind_view(DB_SDA *sda, const StateDeleteView &view,
                                  StateDeleteContext *context)
{
  int32_t status = 0;
  if (view.binds_lf_data_id) {
    status = db_sda_bind_by_name(sda, ":lf_data_id", &context->lf_data_id, sizeof(int32_t),
                                 SQLT_INT, nullptr, nullptr);
  }
  if (status == 0 && view.binds_lineage) {
    status = db_sda_bind_by_name(sda, ":lineage_name", &context->lineage_name, sizeof(int32_t),
                                 SQLT_INT, nullptr, nullptr);
    if (status == 0) {
      status = db_sda_bind_by_name(sda, ":state_id1", &context->state_id, sizeof(int32_t), SQLT_INT,
                                   nullptr, nullptr);
    }
  }
  return status;
}
