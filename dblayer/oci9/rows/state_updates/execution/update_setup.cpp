// The first call of a versioned update: the table's columns, lists A and B,
// the where text and the SELECT over the state's view, prepared and bound
// on the select stream with its select list described.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/malloc_text.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "core/stream_parameters.h"
#include "core/user_clause.h"
#include "core/value_conversions.h"
#include "core/where_clause.h"
#include "query/input_binds.h"
#include "query/query_fetch.h"
#include "rows/state_updates/column_kinds.h"
#include "rows/state_updates/execution/update_execution.h"
#include "rows/state_updates/state_update.h"
#include "versions/state_select/state_select_clause.h"
#include "vlm_dblayers.h"
#include "vlm_dbtables.h"
#include "vlm_dbversions.h"
#include "vlm_row.h"

namespace
{

const char *const kStateId = "VLM_STATE_ID";

// The update column of a name among those compared, or -1.
int32_t update_column_of(const DB_STATE_UPDATE *context, const char *name)
{
  for (int16_t i = 0; i < context->compared_count; ++i) {
    if (std::strcmp(context->update_columns[i].column_name, name) == 0)
      return i;
  }
  return -1;
}

// An XML column that is not updated is copied as its document id.
void xml_columns_as_ids(DB_STATE_UPDATE *context)
{
  for (VL_COLUMN_DEF &column : context->table_columns) {
    if (column.vlm_type != VL_XML_TYPE)
      continue;
    bool updated = false;
    for (int16_t i = 0; i < context->update_column_count && !updated; ++i)
      updated = strcasecmp(context->update_columns[i].column_name, column.column_name) == 0;
    if (!updated) {
      column.vlm_type = VL_INT32_TYPE;
      column.size = sizeof(int32_t);
    }
  }
}

int32_t describe_table(DB_INSTANCE *instance, const VL_REGINFO *registration,
                       DB_STATE_UPDATE *context)
{
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  // The describe marks the XML columns of a table that has them.
  int32_t status = DB_table_describe(instance, context->table, registration, &count, &columns);
  try {
    if (status == 0)
      context->table_columns.assign(columns, columns + count);
  } catch (const std::bad_alloc &) {
    status = -12;
  }
  std::free(columns);
  if (status == 0)
    xml_columns_as_ids(context);
  return status;
}

int32_t look_up_layer(DB_STREAM *stream, const VL_REGINFO *registration, DB_STATE_UPDATE *context)
{
  if (!(registration->flags & VL_REG_LAYER))
    return 0;
  DB_INSTANCE *instance = stream->instance;
  VL_LAYERINFO *layer = stream->layer;
  if (!layer) {
    if (int32_t status = DB_layer_get_info_by_table_name(instance, stream, context->table, nullptr,
                                                         stream->default_owner, &layer);
        status != 0) {
      return status;
    }
  }
  if (int32_t status =
          db_layer_get_storage_type(instance, stream, layer->layer_id, &stream->layer_storage_kind);
      status != 0) {
    return status;
  }
  if (stream->layer_storage_kind == DB_LAYER_STORAGE_SDO)
    stream->layer = layer;
  context->layer = layer;
  return 0;
}

// The update columns move from the stream into the context (once: a set-up
// that failed leaves them there).
void take_update_columns(DB_STREAM *stream, DB_STATE_UPDATE *context)
{
  if (context->update_columns)
    return;
  context->update_columns = stream->row_values.columns;
  context->update_column_count = stream->row_values.column_count;
  stream->row_values.columns = nullptr;
  stream->row_values.column_count = 0;
  context->compared_count =
      static_cast<int16_t>(context->update_column_count - (context->row_mode ? 1 : 0));
}

// List A: the columns that are not updated in table order, then the raster
// and the shape when they are updated, last VLM_STATE_ID. List B: every
// column but updated LOBs, then VLM_STATE_ID.
void make_lists(DB_STREAM *stream, const VL_REGINFO *registration, DB_STATE_UPDATE *context)
{
  for (int16_t i = 0; i < context->compared_count; ++i) {
    const char *name = context->update_columns[i].column_name;
    if (context->layer && std::strcmp(name, context->layer->spatial_column) == 0) {
      context->shape_updated = 1;
      context->spatial_index = i;
    }
    if ((registration->flags & VL_REG_RASTER) && stream->raster_column[0] != '\0' &&
        std::strcmp(name, stream->raster_column) == 0) {
      context->raster_updated = 1;
    }
  }
  for (const VL_COLUMN_DEF &column : context->table_columns) {
    const int32_t updated = update_column_of(context, column.column_name);
    if (updated < 0) {
      if (std::strcmp(column.column_name, registration->rowid_column) == 0)
        context->row_id_position = static_cast<int32_t>(context->select_list.size());
      context->select_list.emplace_back(column.column_name);
    }
    if (updated < 0 || !db_is_lob_column_type(context->update_columns[updated].vlm_type))
      context->inner_list.emplace_back(column.column_name);
  }
  if (context->raster_updated)
    context->select_list.emplace_back(stream->raster_column);
  if (context->shape_updated) {
    context->spatial_position = static_cast<int32_t>(context->select_list.size());
    context->select_list.emplace_back(context->layer->spatial_column);
  }
  context->select_list.emplace_back(kStateId);
  context->inner_list.emplace_back(kStateId);
}

// The caller's condition with its parameter marks made binds, an integer IN
// list on the row-id column made binds and its qualifiers the view's alias;
// null without one.
int32_t where_text(DB_STREAM *stream, const VL_REGINFO *registration, StateFilter *filter,
                   DB_STATE_UPDATE *context, char **out)
{
  *out = nullptr;
  const char *condition = db_leftjust_where_clause(stream->update_where);
  if (!condition)
    return 0;
  DB_MALLOC_TEXT rewritten;
  if (stream->parameter_count > 0) {
    if (int32_t status = db_stream_check_input_binds(stream, condition, &rewritten.text);
        status != 0) {
      return status;
    }
    if (rewritten.text)
      condition = rewritten.text;
  }
  char *with_binds = nullptr;
  if (db_gen_bind_string(condition, registration->rowid_column, &context->id_bind_count,
                         &context->id_bind_values, &context->id_bind_names, &with_binds) != 0) {
    return -12;
  }
  *out = with_binds ? with_binds : strdup(condition);
  if (!*out)
    return -12;
  return db_parse_user_clause(stream->instance, out, filter, stream->default_owner);
}

// "SELECT <list A> FROM <the state's view> [WHERE <condition>] [ORDER BY
// <row id>]": the view from a copy of the filter whose table carries list B
// and whose lineage is bound.
// An updated shape kept in an SDO_GEOMETRY column: the select reads only
// whether the old row has one (the new object comes from the caller, and a
// row without feature ids needs no old value).
bool selects_sdo_presence(const DB_STATE_UPDATE *context)
{
  return context->shape_updated && context->layer &&
         (context->layer->eflags & DB_LAYER_STORAGE_SDO) != 0;
}

int32_t select_text(DB_STREAM *stream, const VL_REGINFO *registration, StateFilter *filter,
                    DB_STATE_UPDATE *context, const char *condition, std::string *sql)
{
  DB_INSTANCE *instance = stream->instance;
  VL_STATEINFO state{};
  state.id = filter->state_id;
  state.lineage_name = filter->lineage_name;
  DB_MALLOC_TEXT lineage;
  if (int32_t status =
          DB_state_lineage_string(instance, &state, nullptr, 0, &lineage.text, 1, 0, 0);
      status != 0) {
    return status;
  }
  std::vector<char *> inner;
  for (std::string &name : context->inner_list)
    inner.push_back(name.data());
  StateFilterTable table = filter->tables[0];
  table.columns = inner.data();
  table.column_count = static_cast<int16_t>(inner.size());
  StateFilter copy = *filter;
  copy.tables = &table;
  copy.table_count = 1;
  copy.lineage_list = lineage.text;

  DB_MALLOC_TEXT view;
  if (int32_t status = db_make_state_select_clause(instance, context->select, &copy, nullptr,
                                                   context->table, stream->default_owner, 0,
                                                   DB_STATE_SELECT_GROWABLE, &view.text, nullptr);
      status != 0) {
    return status;
  }
  *sql = "SELECT ";
  for (size_t i = 0; i < context->select_list.size(); ++i) {
    if (i > 0)
      *sql += ",";
    const std::string &name = context->select_list[i];
    if (static_cast<int32_t>(i) == context->spatial_position && selects_sdo_presence(context))
      *sql += "CASE WHEN " + name + " IS NULL THEN NULL ELSE 1 END " + name;
    else
      *sql += name;
  }
  *sql += " FROM ";
  *sql += view.text;
  if (condition) {
    *sql += " WHERE ";
    *sql += condition;
  }
  if (context->ordered) {
    *sql += " ORDER BY ";
    *sql += registration->rowid_column;
  }
  return 0;
}

int32_t bind_failure(DB_STREAM *stream, DB_STREAM *select)
{
  db_stream_err(stream, db_sda_oci_error(&select->attribute));
  return -51;
}

int32_t bind_int(DB_SDA *sda, const char *name, int32_t *value)
{
  return db_sda_bind_by_name(sda, name, value, sizeof(int32_t), SQLT_INT, nullptr, nullptr);
}

// The lineage, a pending log-file data id and the ids of an IN list.
int32_t bind_select(DB_STREAM *stream, StateFilter *filter, DB_STATE_UPDATE *context)
{
  DB_INSTANCE *instance = stream->instance;
  DB_SDA *sda = &context->select->attribute;
  context->state_id = filter->state_id;
  context->lineage_name = filter->lineage_name;
  if (bind_int(sda, ":state_id1", &context->state_id) != 0 ||
      bind_int(sda, ":lineage_name", &context->lineage_name) != 0) {
    return bind_failure(stream, context->select);
  }
  if (instance->lf_data_id_pending) {
    instance->lf_data_id_pending = 0;
    context->lf_data_id = instance->lf_data_id;
    if (bind_int(sda, ":lf_data_id", &context->lf_data_id) != 0)
      return bind_failure(stream, context->select);
  }
  for (int32_t i = 0; i < context->id_bind_count; ++i) {
    if (bind_int(sda, context->id_bind_names[i], &context->id_bind_values[i]) != 0)
      return bind_failure(stream, context->select);
  }
  return 0;
}

// A table column takes the type of the update column of its name, or else
// of its fetched column, unless one of them is a shape, raster or XML.
void correct_table_types(DB_STATE_UPDATE *context, const VL_COLUMN_DEF *described)
{
  for (VL_COLUMN_DEF &column : context->table_columns) {
    if (db_is_id_held_column_type(column.vlm_type))
      continue;
    const VL_COLUMN_DEF *source = nullptr;
    for (int16_t i = 0; i < context->update_column_count && !source; ++i) {
      if (std::strcmp(context->update_columns[i].column_name, column.column_name) == 0 &&
          !db_is_id_held_column_type(context->update_columns[i].vlm_type)) {
        source = &context->update_columns[i];
      }
    }
    for (size_t i = 0; i < context->select_list.size() && !source; ++i) {
      if (std::strcmp(described[i].column_name, column.column_name) == 0)
        source = &described[i];
    }
    if (source) {
      column.vlm_type = source->vlm_type;
      column.size = source->size;
    }
  }
}

int32_t describe_select_list(DB_STREAM *stream, DB_STATE_UPDATE *context)
{
  DB_STREAM *select = context->select;
  std::vector<const char *> names;
  for (const std::string &name : context->select_list)
    names.push_back(name.c_str());
  const auto count = static_cast<int16_t>(names.size());
  VL_COLUMN_DEF *described = nullptr;
  int32_t *sizes = nullptr, *types = nullptr;
  if (int32_t status =
          db_describe_state_select_list(select, context->table, context->adds_table, count,
                                        names.data(), &described, &sizes, &types);
      status != 0) {
    db_stream_set_xerr(stream, select->error);
    return status;
  }
  if (selects_sdo_presence(context)) {
    const int32_t k = context->spatial_position;
    described[k].vlm_type = VL_INT32_TYPE;
    described[k].size = sizes[k] = sizeof(int32_t);
    types[k] = SQLT_INT;
  }
  if (int32_t status = db_query_fetch_set_columns(select, count, described, sizes, types);
      status != 0) {
    return status;
  }
  select->row_id_position = -1;
  correct_table_types(context, select->query_fetch->columns);
  context->fetch_row.num_columns = count;
  context->fetch_row.columns = select->query_fetch->columns;
  return VLS_allocate_row_pointers(&context->fetch_row, DB_LONG_PIECE_SIZE) == 0 ? 0 : -12;
}

int32_t prepare_select(DB_STREAM *stream, const VL_REGINFO *registration, StateFilter *filter,
                       DB_STATE_UPDATE *context)
{
  if (DB_stream_init(&context->select, stream->instance, stream->default_owner, stream->tag,
                     stream->spec) != 0) {
    return -12;
  }
  DB_STREAM *select = context->select;
  select->layer = context->layer;
  DB_MALLOC_TEXT condition;
  if (int32_t status = where_text(stream, registration, filter, context, &condition.text);
      status != 0) {
    return status;
  }
  std::string sql;
  try {
    if (int32_t status = select_text(stream, registration, filter, context, condition.text, &sql);
        status != 0) {
      return status;
    }
  } catch (const std::bad_alloc &) {
    return -12;
  }
  select->column_count = static_cast<int16_t>(context->select_list.size());
  if (int32_t status = DB_stream_prepare_sql(select, sql.c_str(), 0); status != 0) {
    db_stream_set_xerr(stream, select->error);
    return status;
  }
  DB_stream_set_parameter_info(select, stream->parameter_count, stream->parameter_descs,
                               stream->parameter_values);
  if (int32_t status = bind_select(stream, filter, context); status != 0)
    return status;
  return describe_select_list(stream, context);
}

// What an earlier set-up that failed left behind.
void start_afresh(DB_STATE_UPDATE *context)
{
  context->table_columns.clear();
  context->select_list.clear();
  context->inner_list.clear();
  context->row_id_position = context->spatial_position = -1;
  context->shape_updated = context->raster_updated = 0;
  db_free_integer_bind_array(context->id_bind_values, context->id_bind_names,
                             context->id_bind_count);
  context->id_bind_values = nullptr;
  context->id_bind_names = nullptr;
  context->id_bind_count = 0;
  VLS_free_row_pointers(&context->fetch_row);
  db_stream_destroy(context->select);
  context->select = nullptr;
}

} // namespace

void db_state_update_make_names(DB_STREAM *stream, const StateFilter *filter,
                                DB_STATE_UPDATE *context)
{
  if (context->names_made)
    return;
  std::snprintf(context->table, sizeof context->table, "%s.%s", stream->layer_owner,
                stream->layer_table);
  db_make_adds_table_name(filter->tables[0].registration_id, stream->layer_owner,
                          context->adds_table);
  db_make_deletes_table_name(filter->tables[0].registration_id, stream->layer_owner,
                             context->deletes_table);
  context->names_made = 1;
}

int32_t db_state_update_set_up(DB_STREAM *stream, const VL_REGINFO *registration,
                               StateFilter *filter, DB_STATE_UPDATE *context)
{
  DB_INSTANCE *instance = stream->instance;
  start_afresh(context);
  take_update_columns(stream, context);
  if (int32_t status = describe_table(instance, registration, context); status != 0)
    return status;
  if (int32_t status = look_up_layer(stream, registration, context); status != 0)
    return status;
  try {
    make_lists(stream, registration, context);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  if (context->row_id_position < 0)
    return -66; // the row id of a row is never changed under a state
  if (int32_t status = prepare_select(stream, registration, filter, context); status != 0)
    return status;
  if (context->row_mode && !context->ordered &&
      bind_int(&context->select->attribute, ":row_id", &context->expected_row_id) != 0) {
    return bind_failure(stream, context->select);
  }
  context->set_up = 1;
  return 0;
}
