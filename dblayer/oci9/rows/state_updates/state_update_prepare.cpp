// The four preparations of an update of a versioned table under a state.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/state_filter.h"
#include "core/where_clause.h"
#include "query/input_binds.h"
#include "rows/raster_tiles/raster_tiles.h"
#include "rows/state_updates/ordered_ids.h"
#include "rows/state_updates/state_update.h"
#include "rows/state_updates/where_for_adds.h"
#include "vlm_dblog.h"
#include "vlm_dbstate_updates.h"
#include "xml/xml_documents.h"

namespace
{

char *copy_text(const std::string &text)
{
  auto *copy = static_cast<char *>(std::malloc(text.size() + 1));
  if (copy)
    std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Prepares the caller's condition against the adds table, then drops the
// statement: 0 or the prepare's status (recorded on the stream).
int32_t check_where(DB_STREAM *stream, const VL_REGINFO *registration, const VL_COLUMN_DEF *columns,
                    const char *where)
{
  const char *condition = db_leftjust_where_clause(where);
  if (!condition)
    return 0;
  char adds[DB_QUALIFIED_NAME_SIZE];
  db_make_adds_table_name(registration->reg_id, registration->owner, adds);
  // The client's " ?" markers stand in the check as the binds they become;
  // the stream's own count of them is left to the execution.
  const int32_t checked = stream->input_binds_checked, markers = stream->input_bind_count;
  char *rewritten = nullptr;
  int32_t status = db_stream_check_input_binds(stream, condition, &rewritten);
  stream->input_binds_checked = checked;
  stream->input_bind_count = markers;
  if (status != 0)
    return status;
  char *qualified = rewritten ? rewritten : copy_text(condition);
  if (!qualified)
    return -12;
  status = db_qualify_where_for_adds(stream->instance, registration, &qualified, adds);
  if (status == 0) {
    const std::string sql =
        std::string("SELECT ") + columns[0].column_name + " FROM " + adds + " WHERE " + qualified;
    DB_SDA check;
    db_sda_init(stream->instance, &check);
    status = db_stream_prepare_stmt(stream, &check, sql.c_str());
    db_sda_free(&check);
  }
  std::free(qualified);
  return status;
}

// Ends any earlier versioned update of the stream and gives it a new
// context: 0 or -12.
int32_t begin(DB_STREAM *stream)
{
  db_stream_state_update_free(stream);
  auto *context = new (std::nothrow) DB_STATE_UPDATE;
  if (!context)
    return -12;
  stream->state_update = context;
  return 0;
}

// Takes the where text (the stream owns it from here on), the columns and
// the table, and sets up the raster and XML columns among the columns.
int32_t take_update(DB_STREAM *stream, const VL_REGINFO *registration, int16_t column_count,
                    const VL_COLUMN_DEF *columns, char *where)
{
  stream->update_where = where;
  stream->row_values.column_count = column_count;
  stream->row_values.columns = columns;
  std::snprintf(stream->layer_owner, sizeof stream->layer_owner, "%s", registration->owner);
  std::snprintf(stream->layer_table, sizeof stream->layer_table, "%s", registration->table_name);

  for (int16_t i = 0; i < column_count; ++i) {
    if (columns[i].vlm_type != VL_RASTER_TYPE)
      continue;
    char table[DB_QUALIFIED_NAME_SIZE];
    DB_table_make_name(registration->owner, registration->table_name, table);
    const char *names[] = {columns[i].column_name};
    const char *tables[] = {table};
    int32_t status = db_raster_column_init(stream, 1, names, 1, tables, DB_RASTER_ACCESS_UPDATE);
    if (status == 0 && stream->raster_column[0])
      status = db_init_insert_raster(stream);
    if (status == 0 && stream->raster_column[0])
      status = db_bind_insert_raster(stream);
    if (status != 0)
      return status;
    break;
  }
  for (int16_t i = 0; i < column_count; ++i) {
    if (columns[i].vlm_type == VL_XML_TYPE)
      return db_init_insert_update_xml_handle(stream, stream->layer_owner, stream->layer_table);
  }
  return 0;
}

// Starts an update whose where text the preparation made (freed here when
// the stream cannot take it).
int32_t start_with(DB_STREAM *stream, const VL_REGINFO *registration, int16_t column_count,
                   const VL_COLUMN_DEF *columns, char *where)
{
  if (int32_t status = begin(stream); status != 0) {
    std::free(where);
    return status;
  }
  return take_update(stream, registration, column_count, columns, where);
}

void set_row_mode(DB_STREAM *stream, int16_t column_count, const VL_COLUMN_DEF *columns)
{
  DB_STATE_UPDATE *context = stream->state_update;
  context->row_mode = 1;
  for (int16_t i = 0; i < column_count; ++i) {
    if (columns[i].vlm_type == VL_SHAPE_TYPE) {
      context->spatial_index = i;
      break;
    }
  }
}

// The ids of an ordered update in a temporary log file of the table: the
// record, or null with *status set.
VL_LOGINFO *log_ids(DB_INSTANCE *instance, const VL_REGINFO *registration, const int32_t *ids,
                    int32_t count, int32_t *status)
{
  auto *log = static_cast<VL_LOGINFO *>(std::calloc(1, sizeof(VL_LOGINFO)));
  if (!log) {
    *status = -12;
    return nullptr;
  }
  if ((*status = db_log_ids_in_temporary_logfile(instance, registration, ids, count, log)) != 0) {
    std::free(log);
    return nullptr;
  }
  return log;
}

char *row_id_condition(const VL_REGINFO *registration, const char *value)
{
  return copy_text(std::string(registration->rowid_column) + " = " + value);
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_stream_update_state_init(DB_STREAM *stream, const VL_REGINFO *registration,
                                          int16_t column_count, const VL_COLUMN_DEF *columns,
                                          char *where)
{
  if (column_count < 1 || !columns)
    return -66;
  if (int32_t status = check_where(stream, registration, columns, where); status != 0)
    return status;
  if (int32_t status = begin(stream); status != 0)
    return status;
  return take_update(stream, registration, column_count, columns, where);
}

VL_ERROR_CODE DB_stream_set_row_state_init(DB_STREAM *stream, const VL_REGINFO *registration,
                                           int16_t column_count, const VL_COLUMN_DEF *columns,
                                           int32_t row_id)
{
  if (column_count < 1 || !columns)
    return -66;
  char *where = row_id_condition(registration, std::to_string(row_id).c_str());
  if (!where)
    return -12;
  return start_with(stream, registration, column_count, columns, where);
}

VL_ERROR_CODE DB_stream_update_row_state_init(DB_STREAM *stream, const VL_REGINFO *registration,
                                              int16_t column_count, const VL_COLUMN_DEF *columns)
{
  if (column_count < 1 || !columns)
    return -66;
  char *where = row_id_condition(registration, ":row_id");
  if (!where)
    return -12;
  if (int32_t status = start_with(stream, registration, column_count, columns, where);
      status != 0) {
    return status;
  }
  set_row_mode(stream, column_count, columns);
  return 0;
}

VL_ERROR_CODE DB_stream_update_ordered_state_init(DB_STREAM *stream, const VL_REGINFO *registration,
                                                  const int32_t *ids, int32_t id_count,
                                                  int16_t column_count,
                                                  const VL_COLUMN_DEF *columns, StateFilter *filter)
{
  if (column_count < 1 || !columns || !filter)
    return -66;
  if (int32_t status = begin(stream); status != 0)
    return status;
  DB_STATE_UPDATE *context = stream->state_update;
  context->ordered = 1;
  char *where = nullptr;
  int32_t status = 0;
  if (id_count <= DB_MAX_IN_LIST_IDS) {
    status = db_make_id_in_list(registration->rowid_column, ids, id_count, &where);
  } else if (VL_LOGINFO *log = log_ids(stream->instance, registration, ids, id_count, &status)) {
    filter->logfile = log;
    stream->state_filter = filter;
    context->ids_in_temporary_logfile = 1;
  }
  if (status != 0)
    return status;
  if ((status = take_update(stream, registration, column_count, columns, where)) != 0)
    return status;
  set_row_mode(stream, column_count, columns);
  return 0;
}

} // extern "C"
