// Rows of a versioned table moved between states without their values:
// restored in the stream's state to what its lineage holds, or copied
// from the stream's difference state into its state.
#include <cstdlib>

#include "main/server_connection.h"
#include "schema/connection_services.h"
#include "schema/registry.h"
#include "streams/state_selection.h"
#include "streams/stream_requests.h"
#include "streams/stream_setups.h"
#include "streams/writes/row_writes.h"
#include "vlm_dbtrans.h"
#include "vlm_dbversion_rows.h"
#include "vlm_dbversions.h"

namespace
{

constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kNoRights = -25;
constexpr VL_ERROR_CODE kBadArgument = -66;
constexpr VL_ERROR_CODE kNotMultiversion = -178;
constexpr VL_ERROR_CODE kNoStateSet = -187;
constexpr VL_ERROR_CODE kRestricted = -289;
constexpr int32_t kDataEdits = 0x400;
constexpr int32_t kRowIdColumn = 0x02;

enum class Move { restore, restore_by_lineage, copy };

VL_ERROR_CODE mapped(VL_ERROR_CODE status)
{
  return status == VLS_NO_MEMORY_INTERNAL ? kNoMemory : status;
}

VL_ERROR_CODE instance_failure(Server_Stream *stream, VL_ERROR_CODE status)
{
  stream->error = DB_instance_get_xerr(stream->connection->dbms);
  stream->error.vlm_error = mapped(status);
  return mapped(status);
}

// The transaction, the registration and its rules; the row-id range of a
// restore.
VL_ERROR_CODE check_table(Server_Stream *stream, const char *table, Move move)
{
  Server_Connection *conn = stream->connection;
  VL_ERROR_CODE status = DB_trans_defwr_start(conn->dbms);
  if (status != 0)
    return instance_failure(stream, status);
  VL_REGINFO registration{};
  if ((status = registration_get_by_name(conn->registry, table, &registration)) != 0)
    return status;
  stream_copy_registration(stream, &registration);
  if ((registration.privileges & SV_RIGHT_DELETE) == 0)
    return kNoRights;
  if (operation_restricted(conn, &registration, kDataEdits) != 0)
    return kRestricted;
  if ((registration.flags & VL_REG_MULTIVERSION) == 0)
    return kNotMultiversion;
  if (move != Move::copy && (registration.flags & kRowIdColumn))
    return registration_initialize_rowids(conn->registry, registration.reg_id);
  return 0;
}

// The lineage text of a state record.
struct LineageText {
  char *text = nullptr;
  ~LineageText()
  {
    std::free(text);
  }
  VL_ERROR_CODE build(DB_INSTANCE *db, const VL_STATEINFO &state)
  {
    return mapped(DB_state_lineage_string(db, &state, nullptr, 0, &text, 0, 0, 0));
  }
};

VL_ERROR_CODE copy_rows(Server_Stream *stream, const int32_t *ids, int32_t count)
{
  DB_INSTANCE *db = stream->connection->dbms;
  if (!stream->difference.active)
    return kNoStateSet;
  VL_ERROR_CODE status = user_state_read_access(stream);
  if (status != 0)
    return status;
  const VL_STATEINFO &source = stream->difference.state;
  const VL_STATEINFO &target = stream->primary.state;
  LineageText source_lineage, target_lineage;
  if ((status = source_lineage.build(db, source)) != 0 ||
      (status = target_lineage.build(db, target)) != 0) {
    DB_trans_updt_rollback(db);
    return status;
  }
  status = DB_registered_table_copy_state_rows(
      db, &stream->registration, source.id, source_lineage.text, source.lineage_name, target.id,
      target_lineage.text, target.lineage_name, ids, count);
  if (status == 0)
    status = S_mark_table_modified(stream);
  if (status != 0) {
    status = instance_failure(stream, status);
    DB_trans_updt_rollback(db);
  }
  return status;
}

VL_ERROR_CODE move_rows(Server_Stream *stream, const char *table, const int32_t *ids, int32_t count,
                        Move move)
{
  S_release_write_setup(stream);
  stream->operation_kind = SV_STREAM_OPERATION_NONE;
  if (count < 0 || (count > 0 && !ids))
    return kBadArgument;
  VL_ERROR_CODE status = check_table(stream, table, move);
  if (status != 0)
    return status;
  if ((status = stream_lock_filter_state(stream)) != 0)
    return status;
  status = user_state_write_access(stream, 0);
  if (status == 0 && move == Move::copy) {
    status = copy_rows(stream, ids, count);
  } else if (status == 0) {
    DB_INSTANCE *db = stream->connection->dbms;
    const VL_STATEINFO &state = stream->primary.state;
    status = move == Move::restore
                 ? DB_registered_table_restore_rows(db, &stream->registration, state.id, ids, count)
                 : DB_registered_table_restore_rows_from_lineage_by_rowid(
                       db, &stream->registration, state.id, state.lineage_name, ids, count);
    if (status != 0)
      status = instance_failure(stream, status);
  }
  stream_unlock_filter_state(stream);
  // Committed as an update is, so that the moved rows outlive the
  // connection.
  if (status == 0 && (status = DB_trans_auto_commit_control(stream->connection->dbms)) != 0)
    status = instance_failure(stream, status);
  return status;
}

} // namespace

extern "C" {

VL_ERROR_CODE restore_rows(Server_Stream *stream, const char *table, const int32_t *ids,
                           int32_t count)
{
  return move_rows(stream, table, ids, count, Move::restore);
}

VL_ERROR_CODE restore_rows_from_lineage_by_rowid(Server_Stream *stream, const char *table,
                                                 const int32_t *ids, int32_t count)
{
  return move_rows(stream, table, ids, count, Move::restore_by_lineage);
}

VL_ERROR_CODE copy_state_rows(Server_Stream *stream, const char *table, const int32_t *ids,
                              int32_t count)
{
  return move_rows(stream, table, ids, count, Move::copy);
}

} // extern "C"
