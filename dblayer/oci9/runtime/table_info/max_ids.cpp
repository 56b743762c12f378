// Highest ids of tables; those of the layers and the table registry come
// from statements the connection keeps.
#include <strings.h>

#include <cstdio>
#include <string>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "vlm_dbtable_info.h"

namespace
{

constexpr const char *kMaxLayerId = "SELECT MAX(layer_id) FROM VLM.LAYERS";
constexpr const char *kMaxRegistrationId = "SELECT MAX(registration_id) FROM VLM.TABLE_REGISTRY";
constexpr int32_t kTraceMaxRegistrationId = 9;

// The buffer of a kept maximum.
struct MaxBuffer {
  uint32_t id;
  int16_t indicator;
};

// Readies a kept maximum: prepared and defined on its first use.
int32_t open_kept_max(DB_INSTANCE *instance, int32_t slot_index, const char *sql, HeldCursor **slot)
{
  *slot = &instance->cursor_cache.held[slot_index];
  int32_t prepared = 0;
  if (int32_t status =
          db_held_cursor_open(instance, *slot, sql, 0, 1, sizeof(MaxBuffer), &prepared);
      status != 0) {
    return status;
  }
  auto *buffer = static_cast<MaxBuffer *>((*slot)->buffer);
  if (prepared && db_sda_define_by_pos(&(*slot)->statement, 1, &buffer->id, sizeof(uint32_t),
                                       SQLT_UIN, &buffer->indicator, nullptr, nullptr) != 0) {
    return db_held_cursor_fail(instance, *slot);
  }
  return 0;
}

// Runs a kept maximum; a null maximum (no rows) is 0. The statement stays
// after a failed fetch.
int32_t fetch_kept_max(DB_INSTANCE *instance, HeldCursor *slot, uint32_t *id)
{
  auto *buffer = static_cast<MaxBuffer *>(slot->buffer);
  buffer->indicator = 0;
  const int32_t status = db_sda_execute_and_fetch(&slot->statement, 1);
  if (status != 0 && status != 1403) {
    dberr(instance, db_sda_oci_error(&slot->statement));
    return -51;
  }
  *id = buffer->indicator == -1 ? 0 : buffer->id;
  db_held_cursor_done(instance, slot, false);
  return 0;
}

int32_t layers_get_max_id(DB_INSTANCE *instance, uint32_t *id)
{
  HeldCursor *slot = nullptr;
  if (int32_t status = open_kept_max(instance, DB_HELD_MAX_LAYER_ID, kMaxLayerId, &slot);
      status != 0) {
    return status;
  }
  return fetch_kept_max(instance, slot, id);
}

bool is_layers_table(const char *table)
{
  return strcasecmp(table, "VLM.LAYERS") == 0 || strcasecmp(table, "LAYERS") == 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE DBS_table_get_max_id(DB_INSTANCE *instance, const char *table, const char *column,
                                   uint32_t *id)
{
  db_clear_vlm_error(instance);
  *id = 0;
  if (!db_is_plain_object_name(table) || !db_is_plain_identifier(column, DB_COLUMN_NAME_SIZE))
    return -66;
  if (is_layers_table(table))
    return layers_get_max_id(instance, id);
  const std::string sql = std::string("SELECT MAX(") + column + ") FROM " + table;
  int16_t indicator = 0;
  const int32_t status = db_select_uint32(instance, sql.c_str(), id, &indicator, nullptr);
  if (status != 0 || indicator == -1)
    *id = 0;
  return status;
}

VL_ERROR_CODE DBS_registry_table_get_max_id(DB_INSTANCE *instance, uint32_t *id)
{
  db_clear_vlm_error(instance);
  *id = 0;
  HeldCursor *slot = nullptr;
  if (int32_t status =
          open_kept_max(instance, DB_HELD_MAX_REGISTRATION_ID, kMaxRegistrationId, &slot);
      status != 0) {
    return status;
  }
  if (SessionTrace *trace = instance->session_trace; trace && trace->level == 2)
    trace->last_statement_type = kTraceMaxRegistrationId;
  return fetch_kept_max(instance, slot, id);
}

} // extern "C"
