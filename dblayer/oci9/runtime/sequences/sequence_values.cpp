// Reading sequences: whether one exists, its current and next value, its
// last number and its increment; and changing the increment.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "vlm_dbsequence.h"

namespace
{

constexpr const char *kLastNumber = "SELECT last_number FROM   all_sequences WHERE  "
                                    "sequence_owner = :owner AND sequence_name = :sequence";
constexpr const char *kIncrement = "SELECT increment_by FROM   all_sequences WHERE  "
                                   "sequence_owner = :owner AND sequence_name = :sequence";
constexpr int32_t kTraceSelect = 1;

// The buffer of the kept increment query.
struct IncrementBuffer {
  int32_t increment;
  char owner[DB_OWNER_NAME_SIZE];
  char sequence[DB_TABLE_NAME_SIZE];
};

// A value of the sequence drawn by "SELECT <name>.<pseudo> FROM dual"
// into `value`; the Oracle number of a failure goes to *ora.
int32_t select_pseudo_column(DB_INSTANCE *instance, const char *name, const char *pseudo,
                             uint32_t *value, int32_t *ora)
{
  const std::string sql = std::string("SELECT ") + name + "." + pseudo + " FROM dual";
  return db_select_uint32(instance, sql.c_str(), value, nullptr, ora);
}

// Binds the owner and name of the kept query, as text of their lengths.
int32_t bind_name(DB_SDA *sda, IncrementBuffer *buffer)
{
  int32_t status = db_sda_bind_by_name(sda, ":owner", buffer->owner,
                                       static_cast<int32_t>(std::strlen(buffer->owner)), SQLT_CHR,
                                       nullptr, nullptr);
  if (status == 0) {
    status = db_sda_bind_by_name(sda, ":sequence", buffer->sequence,
                                 static_cast<int32_t>(std::strlen(buffer->sequence)), SQLT_CHR,
                                 nullptr, nullptr);
  }
  return status;
}

} // namespace

extern "C" {

VL_ERROR_CODE DBS_sequence_exists(DB_INSTANCE *instance, const char *name)
{
  const std::string sql = std::string("SELECT ") + name + ".currval FROM dual";
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status == 0) {
    status = db_sda_execute_stmt(&sda, 0, DB_EXEC_DEFAULT);
    const int32_t ora = status == 0 ? 0 : db_sda_oci_error(&sda).code;
    if (ora == 0 || ora == 8002)
      status = 0;
    else if (ora == 2289)
      status = -400;
  }
  db_sda_free(&sda);
  return status;
}

VL_ERROR_CODE DBS_sequence_get_currval(DB_INSTANCE *instance, const char *name, uint32_t *value)
{
  db_clear_vlm_error(instance);
  *value = 0;
  int32_t ora = 0;
  const int32_t status = select_pseudo_column(instance, name, "CURRVAL", value, &ora);
  if (ora == 2289)
    return -400;
  if (ora == 8002)
    return S_sequence_get_last_number(instance, name, value);
  return status;
}

VL_ERROR_CODE DBS_sequence_get_nextval(DB_INSTANCE *instance, const char *name, uint32_t *value)
{
  db_clear_vlm_error(instance);
  *value = 0;
  int32_t ora = 0;
  const int32_t status = select_pseudo_column(instance, name, "NEXTVAL", value, &ora);
  return ora == 2289 ? -400 : status;
}

VL_ERROR_CODE S_sequence_get_last_number(DB_INSTANCE *instance, const char *name, uint32_t *value)
{
  db_clear_vlm_error(instance);
  *value = 0;
  char owner[DB_OWNER_NAME_SIZE], sequence[DB_TABLE_NAME_SIZE];
  db_parse_table_name(instance, name, instance->user_name, nullptr, owner, sequence);
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 2;
  sda.defines_requested = 1;
  if (int32_t status = db_sda_prepare_stmt(&sda, kLastNumber); status != 0) {
    db_sda_free(&sda);
    return status;
  }
  int32_t status =
      db_sda_define_by_pos(&sda, 1, value, sizeof(uint32_t), SQLT_UIN, nullptr, nullptr, nullptr);
  if (status == 0) {
    status = db_sda_bind_by_name(&sda, ":owner", owner, static_cast<int32_t>(std::strlen(owner)),
                                 SQLT_CHR, nullptr, nullptr);
  }
  if (status == 0) {
    status = db_sda_bind_by_name(&sda, ":sequence", sequence,
                                 static_cast<int32_t>(std::strlen(sequence)), SQLT_CHR, nullptr,
                                 nullptr);
  }
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 1);
  if (status != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    db_sda_free(&sda);
    if (error.code == 1403 || error.code == 1405) {
      *value = 0;
      return -400;
    }
    dberr(instance, error);
    return -51;
  }
  db_sda_free(&sda);
  return 0;
}

VL_ERROR_CODE DBS_sequence_get_increment(DB_INSTANCE *instance, const char *name,
                                         int32_t *increment)
{
  db_clear_vlm_error(instance);
  *increment = 0;
  HeldCursor *slot = &instance->cursor_cache.held[DB_HELD_SEQUENCE_INCREMENT];
  int32_t prepared = 0;
  if (int32_t status =
          db_held_cursor_open(instance, slot, kIncrement, 2, 1, sizeof(IncrementBuffer), &prepared);
      status != 0) {
    return status;
  }
  auto *buffer = static_cast<IncrementBuffer *>(slot->buffer);
  if (prepared && db_sda_define_by_pos(&slot->statement, 1, &buffer->increment, sizeof(int32_t),
                                       SQLT_INT, nullptr, nullptr, nullptr) != 0) {
    return db_held_cursor_fail(instance, slot);
  }
  if (SessionTrace *trace = instance->session_trace; trace && trace->level == 2)
    trace->last_statement_type = kTraceSelect;
  db_parse_table_name(instance, name, instance->user_name, nullptr, buffer->owner,
                      buffer->sequence);
  int32_t status = bind_name(&slot->statement, buffer);
  if (status == 0)
    status = db_sda_execute_and_fetch(&slot->statement, 1);
  if (status != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&slot->statement);
    if (error.code == 1403 || error.code == 1405)
      return -400;
    dberr(instance, error);
    return -51;
  }
  *increment = buffer->increment;
  db_held_cursor_done(instance, slot, false);
  return 0;
}

VL_ERROR_CODE DBS_sequence_set_increment(DB_INSTANCE *instance, const char *name, int32_t increment)
{
  int32_t current = 0;
  if (int32_t status = DBS_sequence_get_increment(instance, name, &current); status != 0)
    return status;
  if (current == increment)
    return 0;
  const std::string sql = std::string("ALTER SEQUENCE ") + name + " INCREMENT BY " +
                          std::to_string(increment) + (increment == 1 ? " NOCACHE" : "");
  return db_execute_ddlsql(instance, sql.c_str(), 1, DB_EXEC_DEFAULT);
}

} // extern "C"
