#include "core/package_call.h"

#include <cstdio>
#include <cstring>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/ora_errors.h"

namespace
{

// The Oracle error of a block that did not run, recorded: -51.
int32_t block_failed(DB_SDA *sda)
{
  if (sda->last_status == 0)
    sda->last_status = -1; // a failed bind leaves its error on the handle
  dberr(sda->instance, db_sda_oci_error(sda));
  return -51;
}

void log_bind_failure(DB_INSTANCE *instance, const char *bind_log, const char *name)
{
  if (bind_log)
    VLS_print_vlmerr(instance->log, 0, "%s: Error in binding %s\n", bind_log, name + 1);
}

// Binds the outputs, naming a failed one in the log.
int32_t bind_outputs(DB_SDA *sda, DB_PACKAGE_OUTPUTS *outputs, const char *bind_log)
{
  int32_t status = db_sda_bind_by_name(sda, ":sql_code", &outputs->sql_code, sizeof(int32_t),
                                       SQLT_INT, nullptr, nullptr);
  if (status != 0) {
    log_bind_failure(sda->instance, bind_log, ":sql_code");
    return status;
  }
  status = db_sda_bind_by_name(sda, ":error_string", outputs->error_string, DB_PACKAGE_ERROR_SIZE,
                               SQLT_CHR, nullptr, &outputs->error_length);
  if (status != 0)
    log_bind_failure(sda->instance, bind_log, ":error_string");
  return status;
}

// Binds a held call's inputs and outputs into its buffer.
int32_t bind_held_call(DB_SDA *sda, const DB_HELD_CALL &call, DB_HELD_CALL_BUFFER *buffer)
{
  int32_t status = 0;
  for (int32_t i = 0; i < call.integer_count && status == 0; ++i) {
    status = db_sda_bind_by_name(sda, call.integer_names[i], &buffer->integers[i], sizeof(int32_t),
                                 SQLT_INT, nullptr, nullptr);
  }
  for (int32_t i = 0; i < call.character_count && status == 0; ++i) {
    status = db_sda_bind_by_name(sda, call.character_names[i], &buffer->characters[i], 1, SQLT_CHR,
                                 nullptr, nullptr);
  }
  return status == 0 ? db_package_bind_outputs(sda, &buffer->outputs) : status;
}

} // namespace

int32_t db_package_status(DB_INSTANCE *instance, int32_t sql_code, const char *error_string,
                          uint16_t error_length, const char *message)
{
  if (sql_code == 0)
    return 0;
  VL_ERROR &error = instance->error;
  if (sql_code > -20999 && sql_code < -20000) {
    error.vlm_error = sql_code + 20000;
    error.ext_error = 0;
  } else {
    error.vlm_error = -51;
    error.ext_error = sql_code;
  }
  std::snprintf(error.err_msg1, sizeof error.err_msg1, "%s", message);
  if (error_string && error_string[0] != '\0') {
    const size_t length =
        error_length < DB_PACKAGE_ERROR_SIZE ? error_length : DB_PACKAGE_ERROR_SIZE - 1;
    std::snprintf(error.err_msg2, sizeof error.err_msg2, "%.*s", static_cast<int>(length),
                  error_string);
  }
  return error.vlm_error;
}

DB_PACKAGE_BIND db_package_integer(const char *name, void *value, int16_t *indicator)
{
  return {name, value, sizeof(int32_t), SQLT_INT, nullptr, indicator};
}

DB_PACKAGE_BIND db_package_text(const char *name, char *value, int16_t *indicator)
{
  const auto length = static_cast<int32_t>(std::strlen(value));
  return {name, value, length > 0 ? length : 1, SQLT_CHR, nullptr, indicator};
}

int32_t db_package_bind_outputs(DB_SDA *sda, DB_PACKAGE_OUTPUTS *outputs)
{
  return bind_outputs(sda, outputs, nullptr);
}

int32_t db_package_execute(DB_SDA *sda, DB_PACKAGE_OUTPUTS *outputs, const char *message)
{
  std::memset(outputs->error_string, 0, sizeof outputs->error_string);
  outputs->error_length = 0;
  outputs->sql_code = 0;
  db_sda_execute_nrows(sda, 1);
  if (sda->last_status != 0)
    return block_failed(sda);
  return db_package_status(sda->instance, outputs->sql_code, outputs->error_string,
                           outputs->error_length, message);
}

int32_t db_package_prepare(DB_SDA *sda, const char *block, const DB_PACKAGE_BIND *inputs,
                           int32_t count, DB_PACKAGE_OUTPUTS *outputs, const char *bind_log)
{
  sda->binds_requested = count + 2;
  if (int32_t status = db_sda_prepare_stmt(sda, block); status != 0)
    return status;
  int32_t status = 0;
  for (int32_t i = 0; i < count && status == 0; ++i) {
    const DB_PACKAGE_BIND &bind = inputs[i];
    status = db_sda_bind_by_name(sda, bind.name, bind.value, bind.size, bind.type, bind.indicator,
                                 bind.length);
    if (status != 0)
      log_bind_failure(sda->instance, bind_log, bind.name);
  }
  if (status == 0)
    status = bind_outputs(sda, outputs, bind_log);
  return status == 0 ? 0 : block_failed(sda);
}

int32_t db_package_call(DB_INSTANCE *instance, const char *block, const DB_PACKAGE_BIND *inputs,
                        int32_t count, const char *message, const char *bind_log)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  DB_PACKAGE_OUTPUTS outputs{};
  int32_t status = db_package_prepare(&sda, block, inputs, count, &outputs, bind_log);
  if (status == 0)
    status = db_package_execute(&sda, &outputs, message);
  db_sda_free(&sda);
  return status;
}

int32_t db_package_call_held(DB_INSTANCE *instance, const DB_HELD_CALL &call,
                             const int32_t *integers, const char *characters)
{
  return db_package_call_held(instance, &instance->cursor_cache.held[call.slot], call, integers,
                              characters);
}

int32_t db_package_call_held(DB_INSTANCE *instance, HeldCursor *slot, const DB_HELD_CALL &call,
                             const int32_t *integers, const char *characters)
{
  int32_t prepared = 0;
  if (int32_t status = db_held_cursor_open(instance, slot, call.block,
                                           call.integer_count + call.character_count + 2, 0,
                                           sizeof(DB_HELD_CALL_BUFFER), &prepared);
      status != 0) {
    return status;
  }
  if (call.trace_type == 0)
    slot->hits = 0; // never counted, so the budget check never closes it
  auto *buffer = static_cast<DB_HELD_CALL_BUFFER *>(slot->buffer);
  if (prepared) {
    if (bind_held_call(&slot->statement, call, buffer) != 0) {
      const int32_t status = block_failed(&slot->statement);
      db_held_cursor_close(instance, slot);
      return status;
    }
  }
  if (SessionTrace *trace = instance->session_trace;
      trace && trace->level == 2 && call.trace_type != 0) {
    trace->last_statement_type = call.trace_type;
  }
  std::memcpy(buffer->integers, integers, sizeof(int32_t) * call.integer_count);
  if (call.character_count > 0)
    std::memcpy(buffer->characters, characters, call.character_count);
  const int32_t status = db_package_execute(&slot->statement, &buffer->outputs, call.message);
  if (status == 0)
    db_held_cursor_done(instance, slot, false);
  return status;
}
