// A where-clause delete kept on the stream, prepared once and run with the
// stream's bound parameter values.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "core/stream_parameters.h"
#include "core/where_clause.h"
#include "query/input_binds.h"
#include "rows/deletes/deletes.h"
#include "vlm_dbdeletes.h"

namespace
{

std::string delete_text(const DB_TABLE_DELETE &d, const char *where)
{
  std::string sql = std::string("DELETE FROM ") + d.owner + "." + d.table;
  return where ? sql + " WHERE " + where : sql + " ";
}

// Prepares the kept delete in the stream's held statement.
int32_t prepare_delete(DB_STREAM *stream)
{
  static const DB_TABLE_DELETE none{};
  const DB_TABLE_DELETE &d = stream->table_delete ? *stream->table_delete : none;
  if (!db_is_plain_identifier(d.owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(d.table, DB_TABLE_NAME_SIZE)) {
    return -66;
  }
  char *rewritten = nullptr;
  if (stream->parameter_count > 0 && d.where) {
    if (int32_t status = db_stream_check_input_binds(stream, d.where, &rewritten); status != 0)
      return status;
  }
  std::string sql;
  try {
    sql = delete_text(d, rewritten ? rewritten : d.where);
  } catch (const std::bad_alloc &) {
    std::free(rewritten);
    return -12;
  }
  std::free(rewritten);
  int32_t prepared = 0;
  const int32_t status = db_held_cursor_open(stream->instance, &stream->delete_table, sql.c_str(),
                                             stream->parameter_count, 0, 0, &prepared);
  if (status != 0)
    db_copy_dberrno_to_stream(stream->instance, stream);
  return status;
}

} // namespace

void db_stream_free_table_delete(DB_STREAM *stream)
{
  if (DB_TABLE_DELETE *d = stream->table_delete) {
    std::free(d->where);
    delete d;
    stream->table_delete = nullptr;
  }
}

extern "C" VL_ERROR_CODE DB_stream_init_delete_table(DB_STREAM *stream, const char *table,
                                                     const char *where)
{
  DB_stream_clear_xerr(stream);
  // A statement prepared for an earlier delete must not run for this one.
  db_held_cursor_close(stream->instance, &stream->delete_table);
  db_stream_free_table_delete(stream);
  stream->table_delete = new (std::nothrow) DB_TABLE_DELETE{};
  if (!stream->table_delete)
    return -12;
  DB_TABLE_DELETE &d = *stream->table_delete;
  db_parse_table_name(stream->instance, table, stream->instance->user_name, nullptr, d.owner,
                      d.table);
  if (const char *condition = db_leftjust_where_clause(where)) {
    d.where = strdup(condition);
    if (!d.where)
      return -12;
  }
  return 0;
}

extern "C" VL_ERROR_CODE DB_stream_execute_delete_table(DB_STREAM *stream,
                                                        const VL_REGINFO *registration)
{
  DB_INSTANCE *instance = stream->instance;
  HeldCursor &held = stream->delete_table;
  if (!held.active) {
    if (int32_t status = prepare_delete(stream); status != 0)
      return status;
  } else {
    ++held.hits;
  }
  DB_SDA *statement = &held.statement;
  if (stream->parameter_count > 0) {
    if (int32_t status = db_stream_set_parameter_values(stream, statement); status != 0) {
      db_held_cursor_close(instance, &held);
      return status;
    }
  }
  if (db_sda_execute_stmt(statement, 1, DB_EXEC_DEFAULT) != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(statement);
    db_held_cursor_close(instance, &held);
    VLS_print_vlmerr(instance->log, 0, "DB_stream_execute_delete_table Error (%d)\n", error.code);
    db_stream_err(stream, error);
    return -51;
  }
  int32_t status = 0;
  if (statement->rows_processed < 1) {
    status = -1002;
  } else if (registration->reg_id != 0) {
    char table[DB_QUALIFIED_NAME_SIZE];
    DB_table_make_name(registration->owner, registration->table_name, table);
    status = db_delete_orphans(stream, registration, table);
  }
  db_cache_check_max_cursors_by_sda(instance, statement, &held.hits, &held.active);
  return status;
}

namespace
{

[[maybe_unused]] const bool kept_part =
    db_stream_keep_part(DB_STREAM_PART_TABLE_DELETE, {nullptr, [](DB_STREAM *stream, int32_t) {
                          db_stream_free_table_delete(stream);
                        }});

} // namespace
