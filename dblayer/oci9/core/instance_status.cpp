// Whether the instance accepts connections (the STATUS property of the
// server configuration table) and the optimiser statistics of tables.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "vlm_dbinstance_settings.h"
#include "vlm_errlog.h"

namespace
{

constexpr const char *kGetStatus =
    "SELECT num_prop_value FROM  VLM.server_config WHERE prop_name = :prop_name";
constexpr const char *kSetStatus = "UPDATE VLM.server_config SET num_prop_value = :num_prop_value "
                                   " WHERE prop_name = 'STATUS'";
constexpr int32_t kNoTable = 942;

// The kept query's buffer: the fetched value, then the property name.
struct StatusBuffer {
  int32_t value;
  char name[512];
};

// The mapping of a failed statistics run.
int32_t analyze_status(int32_t ora)
{
  switch (ora) {
  case 0:
    return 0;
  case kNoTable:
    return -37;
  case 1031:
    return -25;
  default:
    return -51;
  }
}

// "table" or "owner.table", each part a plain identifier.
bool is_table_name(const char *name)
{
  const char *dot = std::strchr(name, '.');
  if (dot == nullptr)
    return db_is_plain_identifier(name, DB_TABLE_NAME_SIZE);
  const std::string owner(name, dot);
  return db_is_plain_identifier(owner.c_str(), DB_OWNER_NAME_SIZE) &&
         db_is_plain_identifier(dot + 1, DB_TABLE_NAME_SIZE);
}

int32_t analyze(DB_INSTANCE *instance, const char *table)
{
  const std::string sql = std::string("ANALYZE TABLE ") + table + " COMPUTE STATISTICS";
  return analyze_status(db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_DEFAULT));
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_instance_get_status(DB_INSTANCE *instance, int32_t *status)
{
  *status = 0;
  db_clear_vlm_error(instance);
  HeldCursor *slot = &instance->cursor_cache.held[DB_HELD_SERVER_STATUS];
  int32_t prepared = 0;
  if (int32_t result =
          db_held_cursor_open(instance, slot, kGetStatus, 1, 1, sizeof(StatusBuffer), &prepared);
      result != 0) {
    return result;
  }
  auto *buffer = static_cast<StatusBuffer *>(slot->buffer);
  if (prepared) {
    if (db_sda_define_by_pos(&slot->statement, 1, &buffer->value, sizeof buffer->value, SQLT_INT,
                             nullptr, nullptr, nullptr) != 0 ||
        db_sda_bind_by_name(&slot->statement, ":prop_name", buffer->name, sizeof buffer->name,
                            SQLT_STR, nullptr, nullptr) != 0) {
      return db_held_cursor_fail(instance, slot);
    }
  }
  std::snprintf(buffer->name, sizeof buffer->name, "%s", "STATUS");
  const int32_t fetched = db_sda_execute_and_fetch(&slot->statement, 1);
  const int32_t ora = fetched == 0 ? 0 : db_sda_oci_error(&slot->statement).code;
  if (ora == 0 || ora == 1406) {
    *status = buffer->value;
    db_held_cursor_done(instance, slot, false);
    return 0;
  }
  if (ora == 1403 || ora == 1405) {
    *status = VL_INSTANCE_ACCEPTING;
    db_held_cursor_done(instance, slot, false);
    return -37;
  }
  if (ora == kNoTable) {
    db_held_cursor_close(instance, slot);
    return -37;
  }
  VLS_print_vlmerr(instance->log, 0, "Error in DB_instance_get_status(), SQL: %s\n", kGetStatus);
  return db_held_cursor_fail(instance, slot);
}

VL_ERROR_CODE DB_instance_set_status(DB_INSTANCE *instance, int32_t status)
{
  db_clear_vlm_error(instance);
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 1;
  int32_t result = db_sda_prepare_stmt(&sda, kSetStatus);
  bool parsed = result == 0;
  if (parsed) {
    result = db_sda_bind_by_name(&sda, ":num_prop_value", &status, sizeof status, SQLT_INT, nullptr,
                                 nullptr);
  }
  if (result == 0)
    result = db_sda_execute_stmt(&sda, 1, DB_EXEC_COMMIT);
  if (result == 0) {
    db_sda_free(&sda);
    return 0;
  }
  const DB_ORA_ERROR error = db_sda_oci_error(&sda);
  db_sda_free(&sda);
  // The table is missing: reported by the parse or, when the parse is
  // deferred, by the execution.
  if (error.code == kNoTable) {
    VLS_print_vlmerr(instance->log, 0,
                     "DB_instance_set_status() OCI Parse Error (%d)\nSERVER_CONFIG table does not "
                     "exist.\n",
                     error.code);
    dberr(instance, error);
    return -88;
  }
  if (!parsed)
    VLS_print_vlmerr(instance->log, 0, "DB_instance_set_status() OCI Parse Error(%d).\n",
                     error.code);
  dberr(instance, error);
  return -51;
}

VL_ERROR_CODE DB_instance_update_system_table_stats(DB_INSTANCE *instance, const char *table)
{
  db_clear_vlm_error(instance);
  if (table != nullptr)
    return is_table_name(table) ? analyze(instance, table) : -66;
  analyze(instance, "VLM.STATES");
  if (int32_t status = analyze(instance, "VLM.STATE_LINEAGES"); status != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "Warning: Unable to analyze system table %s.\nError code = %d",
                     "VLM.STATE_LINEAGES", status);
  }
  return 0;
}

} // extern "C"
