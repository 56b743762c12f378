// The preparations of a stream's updates: by a where clause, one row by a
// fixed row id, or one row per execution named by its last column, on the
// table itself or, for a versioned table, in the stream's state.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/where_clause.h"
#include "main/server_connection.h"
#include "schema/connection_services.h"
#include "schema/registry.h"
#include "streams/queries/state_select_build.h"
#include "streams/state_selection.h"
#include "streams/stream_setups.h"
#include "streams/writes/row_writes.h"
#include "versions/row_locks.h"
#include "vlm_dbstate_updates.h"
#include "vlm_dbtrans.h"
#include "vlm_dbupdates.h"

namespace
{

constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kNoRights = -25;
constexpr VL_ERROR_CODE kBadArgument = -66;
constexpr VL_ERROR_CODE kNotRegistered = -220;
constexpr VL_ERROR_CODE kOnAView = -251;
constexpr VL_ERROR_CODE kRestricted = -289;
constexpr int32_t kDataEdits = 0x400;

enum class Shape { where, set_row, update_row, ordered };

struct Target {
  const char *table;
  Shape shape;
  int16_t count;
  char **names;
  const char *where;
  int32_t row_id;
  const int32_t *ids;
  int32_t id_count;
};

bool row_based(Shape shape)
{
  return shape != Shape::where;
}

// A heap copy the DBMS stream takes over; null for no clause.
char *clause_copy(const char *where, bool *failed)
{
  *failed = false;
  if (!where)
    return nullptr;
  char *copy = strdup(where);
  *failed = copy == nullptr;
  return copy;
}

// The registration, rights and state rules every preparation applies.
VL_ERROR_CODE check_target(Server_Stream *stream, const Target &target)
{
  Server_Connection *conn = stream->connection;
  VL_REGINFO registration{};
  VL_ERROR_CODE status = registration_get_by_name(conn->registry, target.table, &registration);
  if (status == kNotRegistered && !row_based(target.shape)) {
    stream_copy_registration(stream, nullptr);
    return 0;
  }
  if (status != 0)
    return status;
  stream_copy_registration(stream, &registration);
  const int32_t rights = registration.privileges;
  if (registration.flags & VL_REG_VIEW)
    return kOnAView;
  if ((rights & SV_RIGHT_UPDATE) == 0 ||
      (row_based(target.shape) && (rights & SV_RIGHT_SELECT) == 0))
    return kNoRights;
  if (operation_restricted(conn, &registration, kDataEdits) != 0)
    return kRestricted;
  if ((registration.flags & VL_REG_MULTIVERSION) == 0)
    return 0;
  if (stream->primary.active && stream->primary.state.id != 0) {
    if ((status = stream_lock_filter_state(stream)) != 0)
      return status;
    stream->write_flags |= SV_WRITE_STATE_LOCK;
  }
  if ((status = user_state_write_access(stream, 1)) != 0)
    return status;
  if (!(stream->write_flags & SV_WRITE_STATE_LOCK))
    return 0;
  const int32_t needed =
      row_based(target.shape) ? SV_RIGHT_INSERT | SV_RIGHT_DELETE : SV_RIGHT_INSERT;
  if ((rights & needed) != needed)
    return kNoRights;
  stream->write_flags |= SV_WRITE_UNDER_STATE;
  return 0;
}

VL_ERROR_CODE update_buffer(Server_Stream *stream)
{
  const VL_ERROR_CODE status = DB_stream_init_update_buffer(
      stream->dbms_stream, stream->row.num_columns, stream->row.columns);
  return status == 0 ? 0 : S_write_failure(stream, status);
}

VL_ERROR_CODE plain_where(Server_Stream *stream, const Target &target)
{
  VL_ERROR_CODE status = 0;
  if (stream->registration.reg_id != 0 &&
      (status = DB_row_lock_set_reginfo(stream->dbms_stream, &stream->registration)) != 0)
    return S_write_failure(stream, status);
  bool failed = false;
  char *where = clause_copy(target.where, &failed);
  if (failed)
    return kNoMemory;
  // Kept for the row-lock conflict test of each execution.
  stream->update_where = clause_copy(target.where, &failed);
  if (failed) {
    std::free(where);
    return kNoMemory;
  }
  status = DB_stream_init_update_table(stream->dbms_stream, &stream->registration, target.table,
                                       target.count, target.names, where);
  if (status != 0)
    return S_write_failure(stream, status);
  if ((status = S_setup_stream_columns(stream, target.table, target.count, target.names, 0)) != 0)
    return status;
  if ((status = update_buffer(stream)) != 0)
    return status;
  stream->operation_kind = SV_STREAM_OPERATION_UPDATE_WHERE;
  return 0;
}

VL_ERROR_CODE plain_rows(Server_Stream *stream, const Target &target)
{
  Server_Connection *conn = stream->connection;
  const int32_t row_id = target.shape == Shape::set_row ? target.row_id : -1;
  VL_ERROR_CODE status = DB_stream_init_set_row(stream->dbms_stream, &stream->registration, row_id,
                                                target.count, target.names);
  if (status == 0) {
    const int32_t last_is_row_id = target.shape == Shape::set_row ? 0 : 1;
    status =
        S_setup_stream_columns(stream, target.table, target.count, target.names, last_is_row_id);
  } else {
    status = S_write_failure(stream, status);
  }
  if (status == 0)
    status = update_buffer(stream);
  if (status != 0) {
    DB_trans_updt_rollback(conn->dbms);
    return status;
  }
  stream->operation_kind = SV_STREAM_OPERATION_UPDATE_ROW;
  return DB_stream_set_operation_mode(stream->dbms_stream, DB_STREAM_MODE_UPDATE);
}

VL_ERROR_CODE under_state(Server_Stream *stream, const Target &target)
{
  const VL_REGINFO &registration = stream->registration;
  if (target.shape == Shape::update_row || target.shape == Shape::ordered) {
    // The last name is the 32-byte slot the request appended.
    std::snprintf(target.names[target.count - 1], 32, "%s", registration.rowid_column);
  }
  VL_ERROR_CODE status =
      S_setup_stream_columns(stream, target.table, target.count, target.names, 0);
  // Refused before the DBMS stream takes the condition: once taken, only
  // a raster or XML set-up could fail, and the condition would be its.
  if (status == 0)
    status = S_refuse_raster_columns(stream);
  char *tables[] = {const_cast<char *>(target.table)};
  bool failed = false;
  char *where = target.shape == Shape::where ? clause_copy(target.where, &failed) : nullptr;
  VL_SQL_CONSTRUCT construct{1, tables, where};
  if (status == 0)
    status = failed ? kNoMemory : state_select_initialize(stream, &construct, nullptr, 0, 1);
  if (status != 0) {
    std::free(where);
    stream->error = DB_stream_get_xerr(stream->dbms_stream);
    return status;
  }
  const int16_t count = stream->row.num_columns;
  const VL_COLUMN_DEF *columns = stream->row.columns;
  DB_STREAM *dbms = stream->dbms_stream;
  switch (target.shape) {
  case Shape::where:
    status = DB_stream_update_state_init(dbms, &registration, count, columns, where);
    if (status != 0)
      std::free(where);
    stream->operation_kind = SV_STREAM_OPERATION_UPDATE_WHERE;
    return status;
  case Shape::set_row:
    status = DB_stream_set_row_state_init(dbms, &registration, count, columns, target.row_id);
    break;
  case Shape::update_row:
    status = DB_stream_update_row_state_init(dbms, &registration, count, columns);
    break;
  case Shape::ordered:
    status = DB_stream_update_ordered_state_init(dbms, &registration, target.ids, target.id_count,
                                                 count, columns, stream->state_select);
    break;
  }
  stream->operation_kind = SV_STREAM_OPERATION_UPDATE_ROW;
  DB_stream_set_operation_mode(dbms, DB_STREAM_MODE_UPDATE);
  if (status == 0 && target.shape != Shape::set_row) {
    status = DB_row_lock_init(dbms, &registration, 1, DB_STREAM_MODE_UPDATE,
                              DB_ROW_LOCK_DEFAULT_CAPACITY, 0);
    if (status != 0)
      status = S_write_failure(stream, status);
  }
  return status;
}

VL_ERROR_CODE prepare_update(Server_Stream *stream, const Target &target)
{
  S_release_write_setup(stream);
  stream->operation_kind = SV_STREAM_OPERATION_NONE;
  stream->executed = 0;
  std::free(stream->update_where);
  stream->update_where = nullptr;
  if (target.count < 1 || !target.names)
    return kBadArgument;
  // A user's clause is one condition: nothing runs after it.
  if (target.where && !db_is_one_clause(target.where))
    return kBadArgument;
  Server_Connection *conn = stream->connection;
  VL_ERROR_CODE status = DB_trans_defwr_start(conn->dbms);
  if (status != 0) {
    stream->error = DB_instance_get_xerr(conn->dbms);
    return status;
  }
  if ((status = check_target(stream, target)) == 0) {
    if (stream->write_flags & SV_WRITE_UNDER_STATE)
      status = under_state(stream, target);
    else
      status = row_based(target.shape) ? plain_rows(stream, target) : plain_where(stream, target);
  }
  // Raster loads serve the updates of one row: by a condition or its id.
  if (status == 0 && target.shape == Shape::ordered)
    status = S_refuse_raster_columns(stream);
  if (status != 0) {
    stream->operation_kind = SV_STREAM_OPERATION_NONE;
    S_release_write_setup(stream);
  }
  if (target.shape == Shape::set_row) {
    stream->write_flags |= SV_WRITE_SET_ROW;
    stream->set_row_id = target.row_id;
  }
  return status == VLS_NO_MEMORY_INTERNAL ? kNoMemory : status;
}

} // namespace

extern "C" {

VL_ERROR_CODE init_update_table(Server_Stream *stream, const char *table, int16_t count,
                                char **columns, const char *where)
{
  return prepare_update(stream, {table, Shape::where, count, columns, where, 0, nullptr, 0});
}

VL_ERROR_CODE init_set_row(Server_Stream *stream, const char *table, int32_t row_id, int16_t count,
                           char **columns)
{
  return prepare_update(stream,
                        {table, Shape::set_row, count, columns, nullptr, row_id, nullptr, 0});
}

VL_ERROR_CODE init_update_row(Server_Stream *stream, const char *table, int16_t count,
                              char **columns)
{
  return prepare_update(stream, {table, Shape::update_row, count, columns, nullptr, 0, nullptr, 0});
}

VL_ERROR_CODE init_update_ordered(Server_Stream *stream, const char *table, const int32_t *ids,
                                  int32_t id_count, int16_t count, char **columns)
{
  return prepare_update(stream, {table, Shape::ordered, count, columns, nullptr, 0, ids, id_count});
}

} // extern "C"
