// The raster id of the row a stream loads or updates.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/sql_string.h"
#include "core/stream_parameters.h"
#include "core/value_conversions.h"
#include "core/where_clause.h"
#include "query/input_binds.h"
#include "rows/raster_tiles/raster_tiles.h"
#include "rows/state_updates/row_id_value.h"
#include "rows/state_updates/state_update.h"
#include "versions/state_select/state_select_clause.h"
#include "vlm_dbnames.h"
#include "vlm_dbtiles.h"
#include "vlm_dbversions.h"

namespace
{

constexpr int32_t kNoData = 1403;
constexpr int32_t kNoConditionSlot = 5; // the lineage text alone

// Releases the query and its bound id arrays.
void free_query(DB_STREAM *stream)
{
  db_sda_free(&stream->raster_id);
  DB_STREAM_TILES &tiles = stream->tiles;
  db_free_integer_bind_array(tiles.id_bind_values, tiles.id_bind_names, tiles.id_bind_count);
  tiles.id_bind_values = nullptr;
  tiles.id_bind_names = nullptr;
  tiles.id_bind_count = 0;
}

// Releases the query, logs the Oracle error and records it on the stream.
int32_t fail(DB_STREAM *stream)
{
  DB_SDA *query = &stream->raster_id;
  const DB_ORA_ERROR error = db_sda_oci_error(query);
  free_query(stream);
  VLS_print_vlmerr(stream->instance->log, 1, "DB_stream_query_raster_id Error (%d)\n", error.code);
  db_stream_err(stream, error);
  return -51;
}

int32_t last_value(const Row_Pointers *row)
{
  return *static_cast<const int32_t *>(row->values[row->num_columns - 1]);
}

// The query of a plain table, prepared on first use.
int32_t prepare_plain(DB_STREAM *stream, bool by_row_id)
{
  DB_SDA *query = &stream->raster_id;
  if (query->defines_requested > 0)
    return 0;
  char table[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(stream->raster_owner, stream->raster_table, table);
  std::string sql = std::string("SELECT ") + stream->raster_column + " FROM " + table;
  if (stream->update_where && stream->update_where[0])
    sql += std::string(" WHERE ") + stream->update_where;
  query->defines_requested = 1;
  query->binds_requested = stream->parameter_count + (by_row_id ? 1 : 0);
  if (int32_t status = db_stream_prepare_stmt(stream, query, sql.c_str()); status != 0) {
    free_query(stream);
    return status;
  }
  return 0;
}

// Runs the query; the first row's id, and with `unique` no second row.
int32_t fetch_raster_id(DB_STREAM *stream, int32_t *raster_id, bool unique)
{
  DB_SDA *query = &stream->raster_id;
  int32_t *fetched = &stream->tiles.fetched_raster_id;
  if (db_sda_define_by_pos(query, 1, fetched, sizeof(int32_t), SQLT_INT, nullptr, nullptr,
                           nullptr) != 0) {
    return fail(stream);
  }
  int32_t status = db_sda_execute_and_fetch(query, 1);
  if (status == kNoData)
    return -235;
  if (status != 0)
    return fail(stream);
  *raster_id = *fetched;
  if (!unique)
    return 0;
  status = db_sda_fetch(query, 1);
  if (status == kNoData)
    return 0;
  if (status != 0)
    return fail(stream);
  VLS_print_vlmerr(stream->instance->log, 0, "DB_stream_query_raster_id: selection not unique.\n");
  return -83;
}

int32_t query_plain(DB_STREAM *stream, const char *column, const Row_Pointers *row,
                    int32_t by_row_id, int32_t *raster_id)
{
  if (column && strcasecmp(column, stream->raster_column) == 0) {
    *raster_id = by_row_id ? last_value(row) : stream->tiles.current_raster_id;
    return 0;
  }
  if (int32_t status = prepare_plain(stream, by_row_id != 0); status != 0)
    return status;
  DB_SDA *query = &stream->raster_id;
  db_sda_reset_bind_by_name_index(query);
  if (stream->parameter_count > 0) {
    if (int32_t status = db_stream_set_parameter_values(stream, query); status != 0)
      return status;
  }
  int32_t row_id = 0;
  if (by_row_id) {
    row_id = last_value(row);
    char name[DB_BIND_NAME_SIZE];
    std::snprintf(name, sizeof name, ":a%d", row->num_columns);
    if (db_sda_bind_by_name(query, name, &row_id, sizeof row_id, SQLT_INT, nullptr, nullptr) != 0)
      return fail(stream);
  }
  return fetch_raster_id(stream, raster_id, column == nullptr);
}

// The versioned read of the table in the filter's state, restricted by the
// update's condition: the text to free, or null with *status set.
char *versioned_text(DB_STREAM *stream, const VL_REGINFO *registration, StateFilter *filter,
                     const char *condition, int32_t *status)
{
  DB_INSTANCE *instance = stream->instance;
  VL_STATEINFO state{};
  state.id = filter->state_id;
  state.lineage_name = filter->lineage_name;
  char *lineage = nullptr;
  if ((*status = DB_state_lineage_string(instance, &state, nullptr, 0, &lineage, 1, 0,
                                         kNoConditionSlot)) != 0) {
    std::free(lineage);
    return nullptr;
  }
  // The filter's entry of the table, or one of the raster and row-id columns.
  StateFilter copy = *filter;
  copy.lineage_list = lineage;
  StateFilterTable own{};
  char *own_columns[] = {stream->raster_column, const_cast<char *>(registration->rowid_column)};
  int32_t index = -1;
  for (int32_t t = 0; t < filter->table_count; ++t) {
    if (filter->tables[t].registration_id == registration->reg_id)
      index = t;
  }
  char table[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(registration->owner, registration->table_name, table);
  if (index < 0) {
    std::snprintf(own.table_name, sizeof own.table_name, "%s", table);
    own.registration_id = registration->reg_id;
    std::snprintf(own.rowid_column, sizeof own.rowid_column, "%s", registration->rowid_column);
    own.columns = own_columns;
    own.column_count = 2;
    std::snprintf(own.alias, sizeof own.alias, "V__%d", registration->reg_id);
    copy.tables = &own;
    copy.table_count = 1;
    index = 0;
  }
  SQLstring sql = db_SQLstring_growable();
  *status = db_SQLstring_concat(&sql, "SELECT ");
  if (*status == 0)
    *status = db_SQLstring_concat(&sql, stream->raster_column);
  if (*status == 0)
    *status = db_SQLstring_concat(&sql, " FROM ");
  if (*status == 0) {
    *status =
        db_make_state_select_clause(instance, stream, &copy, nullptr, table, registration->owner,
                                    index, DB_STATE_SELECT_GROWABLE, nullptr, &sql);
  }
  std::free(lineage);
  if (*status == 0 && condition) {
    *status = db_SQLstring_concat(&sql, " WHERE ");
    if (*status == 0)
      *status = db_SQLstring_concat(&sql, condition);
  }
  if (*status == 0 && stream->state_update && stream->state_update->ordered) {
    *status = db_SQLstring_concat(&sql, " ORDER BY ");
    if (*status == 0)
      *status = db_SQLstring_concat(&sql, registration->rowid_column);
  }
  if (*status != 0) {
    std::free(sql.text);
    return nullptr;
  }
  return sql.text;
}

// The update's condition with its " ?" markers made binds and its IN list
// of row ids made bound arrays, into *out (to free; null without one).
int32_t bindable_condition(DB_STREAM *stream, const VL_REGINFO *registration, char **out)
{
  *out = nullptr;
  const char *condition = db_leftjust_where_clause(stream->update_where);
  if (!condition)
    return 0;
  char *rewritten = nullptr;
  if (int32_t status = db_stream_check_input_binds(stream, condition, &rewritten); status != 0)
    return status;
  const char *text = rewritten ? rewritten : condition;
  DB_STREAM_TILES &binds = stream->tiles;
  char *with_arrays = nullptr;
  int32_t status = db_gen_bind_string(text, registration->rowid_column, &binds.id_bind_count,
                                      &binds.id_bind_values, &binds.id_bind_names, &with_arrays);
  if (status == 0 && !with_arrays)
    with_arrays = rewritten ? rewritten : strdup(condition);
  if (with_arrays != rewritten)
    std::free(rewritten);
  *out = with_arrays;
  return status != 0 ? status : (*out ? 0 : -12);
}

int32_t prepare_versioned(DB_STREAM *stream, const VL_REGINFO *registration, StateFilter *filter)
{
  DB_INSTANCE *instance = stream->instance;
  char *condition = nullptr;
  int32_t status = bindable_condition(stream, registration, &condition);
  char *sql =
      status == 0 ? versioned_text(stream, registration, filter, condition, &status) : nullptr;
  std::free(condition);
  if (status != 0) {
    free_query(stream);
    return status;
  }
  DB_SDA *query = &stream->raster_id;
  const int32_t lf_pending = instance->lf_data_id_pending;
  query->defines_requested = 1;
  query->binds_requested =
      stream->tiles.id_bind_count + stream->parameter_count + 4 + (lf_pending ? 1 : 0);
  status = db_stream_prepare_stmt(stream, query, sql);
  std::free(sql);
  if (status != 0) {
    free_query(stream);
    return status;
  }
  DB_STREAM_TILES &binds = stream->tiles;
  binds.state_id = filter->state_id;
  binds.lineage_name = filter->lineage_name;
  if (db_sda_bind_by_name(query, ":state_id1", &binds.state_id, sizeof(int32_t), SQLT_INT, nullptr,
                          nullptr) != 0 ||
      db_sda_bind_by_name(query, ":lineage_name", &binds.lineage_name, sizeof(int32_t), SQLT_INT,
                          nullptr, nullptr) != 0) {
    return fail(stream);
  }
  if (lf_pending) {
    binds.lf_data_id = instance->lf_data_id;
    instance->lf_data_id_pending = 0;
    if (db_sda_bind_by_name(query, ":lf_data_id", &binds.lf_data_id, sizeof(int32_t), SQLT_INT,
                            nullptr, nullptr) != 0) {
      return fail(stream);
    }
  }
  for (int32_t i = 0; i < binds.id_bind_count; ++i) {
    if (db_sda_bind_by_name(query, binds.id_bind_names[i], &binds.id_bind_values[i],
                            sizeof(int32_t), SQLT_INT, nullptr, nullptr) != 0) {
      return fail(stream);
    }
  }
  return 0;
}

// The row id the caller's row names: its last value by its column type.
int32_t row_id_of(const Row_Pointers *row)
{
  const int16_t last = row->num_columns - 1;
  return db_row_id_of_value(row->columns[last].vlm_type, row->values[last], 0);
}

int32_t query_versioned(DB_STREAM *stream, const VL_REGINFO *registration, StateFilter *filter,
                        const Row_Pointers *row, int32_t *raster_id)
{
  if (!filter)
    return -66;
  DB_STATE_UPDATE *context = stream->state_update;
  const bool ordered = context && context->ordered;
  const bool row_mode = context && context->row_mode;
  DB_SDA *query = &stream->raster_id;
  const bool prepared = query->defines_requested > 0;
  if (!prepared) {
    if (int32_t status = prepare_versioned(stream, registration, filter); status != 0)
      return status;
  }
  if (stream->parameter_count > 0) {
    if (int32_t status = db_stream_set_parameter_values(stream, query); status != 0)
      return status;
  }
  if (row_mode && !ordered) {
    if (!row || row->num_columns < 1)
      return -66;
    context->expected_row_id = row_id_of(row);
    if (db_sda_bind_by_name(query, ":row_id", &context->expected_row_id, sizeof(int32_t), SQLT_INT,
                            nullptr, nullptr) != 0) {
      return fail(stream);
    }
  }
  if (ordered && prepared) {
    const int32_t status = db_sda_fetch(query, 1);
    if (status == kNoData)
      return -235;
    if (status != 0)
      return fail(stream);
    *raster_id = stream->tiles.fetched_raster_id;
    return 0;
  }
  return fetch_raster_id(stream, raster_id, !row_mode);
}

} // namespace

extern "C" VL_ERROR_CODE DB_stream_query_raster_id(DB_STREAM *stream,
                                                   const VL_REGINFO *registration,
                                                   StateFilter *filter, const char *column,
                                                   const Row_Pointers *row, int32_t by_row_id,
                                                   int32_t *raster_id)
{
  *raster_id = 0;
  if (by_row_id && (!row || row->num_columns < 1))
    return -66;
  const bool versioned =
      registration && registration->reg_id != 0 && (registration->flags & VL_REG_MULTIVERSION);
  if (!versioned)
    return query_plain(stream, column, row, by_row_id, raster_id);
  return query_versioned(stream, registration, filter, row, raster_id);
}
