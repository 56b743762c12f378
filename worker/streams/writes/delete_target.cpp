// The checks and holds every stream delete starts with.
#include "streams/writes/delete_target.h"

#include "main/server_connection.h"
#include "schema/connection_services.h"
#include "schema/registry.h"
#include "streams/state_selection.h"
#include "streams/stream_setups.h"
#include "streams/writes/row_writes.h"
#include "versions/row_locks.h"
#include "vlm_dbstream.h"
#include "vlm_dbtrans.h"

namespace
{

constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kNoRights = -25;
constexpr VL_ERROR_CODE kNotRegistered = -220;
constexpr VL_ERROR_CODE kOnAView = -251;
constexpr VL_ERROR_CODE kRestricted = -289;
constexpr int32_t kDataEdits = 0x400;
constexpr int32_t kRowIdColumn = 0x02;
constexpr int32_t kDeleteLockMode = 0x10;

VL_ERROR_CODE mapped(VL_ERROR_CODE status)
{
  return status == VLS_NO_MEMORY_INTERNAL ? kNoMemory : status;
}

} // namespace

extern "C" {

VL_ERROR_CODE S_delete_target(Server_Stream *stream, const char *table, int32_t accept_unregistered,
                              int32_t from_instance, int32_t *in_state)
{
  *in_state = 0;
  Server_Connection *conn = stream->connection;
  VL_ERROR_CODE status = DB_trans_defwr_start(conn->dbms);
  if (status != 0) {
    stream->error =
        from_instance ? DB_instance_get_xerr(conn->dbms) : DB_stream_get_xerr(stream->dbms_stream);
    return status;
  }
  VL_REGINFO registration{};
  status = registration_get_by_name(conn->registry, table, &registration);
  if (status == kNotRegistered && accept_unregistered) {
    stream_copy_registration(stream, nullptr);
    return 0;
  }
  if (status != 0)
    return status;
  stream_copy_registration(stream, &registration);
  if (registration.flags & VL_REG_VIEW)
    return kOnAView;
  if ((registration.privileges & SV_RIGHT_DELETE) == 0)
    return kNoRights;
  if (operation_restricted(conn, &registration, kDataEdits) != 0)
    return kRestricted;
  if ((registration.flags & kRowIdColumn) &&
      (status = registration_initialize_rowids(conn->registry, registration.reg_id)) != 0)
    return status;
  if ((registration.flags & VL_REG_MULTIVERSION) == 0)
    return 0;
  if ((status = stream_lock_filter_state(stream)) != 0)
    return status;
  if ((status = user_state_write_access(stream, 1)) != 0) {
    stream_unlock_filter_state(stream);
    return status;
  }
  if (!stream->primary.active || stream->primary.state.id == 0)
    return 0;
  if ((registration.privileges & SV_RIGHT_INSERT) == 0) {
    stream_unlock_filter_state(stream);
    return kNoRights;
  }
  *in_state = 1;
  return 0;
}

VL_ERROR_CODE S_delete_row_locks(Server_Stream *stream, int32_t batch)
{
  if (stream->registration.reg_id == 0)
    return 0;
  const VL_ERROR_CODE status =
      DB_row_lock_init(stream->dbms_stream, &stream->registration, 1, 0, batch, kDeleteLockMode);
  return status == 0 ? 0 : S_delete_failure(stream, status);
}

int32_t S_row_locking(const Server_Stream *stream)
{
  return stream->registration.reg_id != 0 && (stream->registration.flags & VL_REG_ROW_LOCKS) != 0;
}

VL_ERROR_CODE S_delete_failure(Server_Stream *stream, VL_ERROR_CODE status)
{
  if (stream->error.vlm_error == 0) {
    stream->error = DB_stream_get_xerr(stream->dbms_stream);
    stream->error.vlm_error = mapped(status);
  }
  DB_trans_updt_rollback(stream->connection->dbms);
  return mapped(status);
}

VL_ERROR_CODE S_delete_instance_failure(Server_Stream *stream, VL_ERROR_CODE status)
{
  stream->error = DB_instance_get_xerr(stream->connection->dbms);
  stream->error.vlm_error = mapped(status);
  DB_trans_updt_rollback(stream->connection->dbms);
  return mapped(status);
}

} // extern "C"
