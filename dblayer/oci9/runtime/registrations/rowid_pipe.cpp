// Row-id ranges sent to and received from a registration's pipe, each
// block kept in a held cursor.
#include "runtime/registrations/rowid_pipe.h"

#include <cstdio>
#include <cstring>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/package_call.h"
#include "vlm_dbregistry.h"
#include "vlm_errlog.h"

namespace
{

constexpr const char *kReceive =
    "DECLARE pipe_result  INTEGER; temporary    INTEGER; BEGIN /* Velmor plsql */ pipe_result := "
    "DBMS_PIPE.RECEIVE_MESSAGE (:pipe_name,0); :pipe_result := pipe_result;IF pipe_result = 0 "
    "THEN DBMS_PIPE.UNPACK_MESSAGE (temporary); :id_start := temporary; "
    "DBMS_PIPE.UNPACK_MESSAGE (temporary); :id_count := temporary; END IF;:sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN DBMS_PIPE.RESET_BUFFER; :sql_code := "
    "SQLCODE; :error_string := SQLERRM; END;";
constexpr const char *kSend =
    "DECLARE pipe_result  INTEGER; temporary    INTEGER; BEGIN /* Velmor plsql */ "
    "DBMS_PIPE.RESET_BUFFER; temporary := :id_start; DBMS_PIPE.PACK_MESSAGE (temporary); "
    "temporary := :id_count; DBMS_PIPE.PACK_MESSAGE (temporary); pipe_result := "
    "DBMS_PIPE.SEND_MESSAGE (:pipe_name,4); :pipe_result := pipe_result;:sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";
constexpr const char *kPipeMessage = "Error executing PL/SQL block to access Row ID pipe";
constexpr int32_t kTraceReceive = 9;
constexpr int32_t kPipeNameSize = 64;

struct PipeBuffer {
  char pipe_name[kPipeNameSize];
  int32_t pipe_result;
  uint32_t id_start;
  uint32_t id_count;
  DB_PACKAGE_OUTPUTS outputs;
};

int32_t bind_pipe(DB_SDA *sda, PipeBuffer *b, uint16_t id_type)
{
  int32_t status = db_sda_bind_by_name(sda, ":pipe_name", b->pipe_name, sizeof b->pipe_name,
                                       SQLT_STR, nullptr, nullptr);
  if (status == 0) {
    status = db_sda_bind_by_name(sda, ":pipe_result", &b->pipe_result, sizeof b->pipe_result,
                                 SQLT_INT, nullptr, nullptr);
  }
  if (status == 0) {
    status = db_sda_bind_by_name(sda, ":id_start", &b->id_start, sizeof b->id_start, id_type,
                                 nullptr, nullptr);
  }
  if (status == 0) {
    status = db_sda_bind_by_name(sda, ":id_count", &b->id_count, sizeof b->id_count, id_type,
                                 nullptr, nullptr);
  }
  return status == 0 ? db_package_bind_outputs(sda, &b->outputs) : status;
}

// Readies the slot of one of the two blocks with the registration's pipe.
int32_t open_pipe_block(DB_INSTANCE *instance, int32_t slot_index, const char *sql,
                        uint16_t id_type, int32_t registration_id, HeldCursor **slot)
{
  *slot = &instance->cursor_cache.held[slot_index];
  int32_t prepared = 0;
  if (int32_t status =
          db_held_cursor_open(instance, *slot, sql, 6, 0, sizeof(PipeBuffer), &prepared);
      status != 0) {
    return status;
  }
  auto *buffer = static_cast<PipeBuffer *>((*slot)->buffer);
  if (prepared && bind_pipe(&(*slot)->statement, buffer, id_type) != 0)
    return db_held_cursor_fail(instance, *slot);
  std::snprintf(buffer->pipe_name, sizeof buffer->pipe_name, "Velmor_IdPipe%d", registration_id);
  buffer->pipe_result = 0;
  return 0;
}

} // namespace

int32_t S_rowid_range_from_pipe(DB_INSTANCE *instance, int32_t registration_id, uint32_t *start,
                                uint32_t *count)
{
  HeldCursor *slot = nullptr;
  if (int32_t status = open_pipe_block(instance, DB_HELD_ROWID_FROM_PIPE, kReceive, SQLT_INT,
                                       registration_id, &slot);
      status != 0) {
    return status;
  }
  if (SessionTrace *trace = instance->session_trace; trace && trace->level == 2)
    trace->last_statement_type = kTraceReceive;
  auto *buffer = static_cast<PipeBuffer *>(slot->buffer);
  if (int32_t status = db_package_execute(&slot->statement, &buffer->outputs, kPipeMessage);
      status != 0) {
    return status;
  }
  db_held_cursor_done(instance, slot, false);
  if (buffer->pipe_result != 0)
    return -450;
  *start = buffer->id_start;
  *count = buffer->id_count;
  return 0;
}

extern "C" {

VL_ERROR_CODE DBS_registration_return_rowid_range(DB_INSTANCE *instance, int32_t registration_id,
                                                  uint32_t start, uint32_t count)
{
  HeldCursor *slot = nullptr;
  if (int32_t status =
          open_pipe_block(instance, DB_HELD_ROWID_TO_PIPE, kSend, SQLT_UIN, registration_id, &slot);
      status != 0) {
    return status;
  }
  auto *buffer = static_cast<PipeBuffer *>(slot->buffer);
  buffer->id_start = start;
  buffer->id_count = count;
  if (int32_t status = db_package_execute(&slot->statement, &buffer->outputs, kPipeMessage);
      status != 0) {
    return status;
  }
  int32_t status = 0;
  if (buffer->pipe_result != 0) {
    VL_ERROR error{};
    error.vlm_error = -51;
    error.ext_error = buffer->pipe_result;
    std::snprintf(error.err_msg1, sizeof error.err_msg1, "Error code (%d) on send to pipe %s",
                  buffer->pipe_result, buffer->pipe_name);
    db_instance_set_xerr(instance, error);
    VLS_print_vlmerr(instance->log, 0, "%s\n", error.err_msg1);
    status = -51;
  }
  db_held_cursor_done(instance, slot, false);
  return status;
}

VL_ERROR_CODE DBS_registration_clear_rowids(DB_INSTANCE *instance, int32_t registration_id)
{
  uint32_t start = 0, count = 0;
  int32_t status = 0;
  while ((status = S_rowid_range_from_pipe(instance, registration_id, &start, &count)) == 0) {
  }
  return status == -450 ? 0 : status;
}

} // extern "C"
