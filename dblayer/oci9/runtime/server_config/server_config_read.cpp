// The read of the server configuration table, kept in a held cursor with
// row buffers for batches of 100 rows.
#include <cstring>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "runtime/server_config/server_properties.h"
#include "vlm_dbserver_config.h"
#include "vlm_dbtable_info.h"
#include "vlm_errlog.h"

namespace
{

constexpr const char *kRead = "SELECT prop_name, char_prop_value, num_prop_value FROM "
                              "VLM.SERVER_CONFIG ";
constexpr int32_t kBatch = 100;
constexpr int32_t kNameSize = VL_SVRCONFIG_NAME_SIZE + 1;
constexpr int32_t kValueSize = VL_SERVERINFO_PATH_SIZE + 1;
constexpr int32_t kTraceSelect = 1;

struct ReadBuffers {
  char names[kBatch][kNameSize];
  char values[kBatch][kValueSize];
  int32_t numbers[kBatch];
  int16_t name_nulls[kBatch];
  int16_t value_nulls[kBatch];
  int16_t number_nulls[kBatch];
};

void clear_values(ReadBuffers *b)
{
  std::memset(b->names, 0, sizeof b->names);
  std::memset(b->values, 0, sizeof b->values);
  std::memset(b->numbers, 0, sizeof b->numbers);
}

int32_t define_rows(DB_SDA *sda, ReadBuffers *b)
{
  int32_t status = db_sda_define_array_by_pos(sda, 1, b->names, kNameSize, SQLT_STR, b->name_nulls,
                                              nullptr, kNameSize, nullptr);
  if (status == 0) {
    status = db_sda_define_array_by_pos(sda, 2, b->values, kValueSize, SQLT_STR, b->value_nulls,
                                        nullptr, kValueSize, nullptr);
  }
  if (status == 0) {
    status = db_sda_define_array_by_pos(sda, 3, b->numbers, sizeof(int32_t), SQLT_INT,
                                        b->number_nulls, nullptr, sizeof(int32_t), nullptr);
  }
  return status;
}

void take_rows(const ReadBuffers &b, int32_t rows, bool threaded, VL_SERVERINFO *info)
{
  for (int32_t row = 0; row < rows; ++row) {
    if (b.name_nulls[row] == -1)
      continue;
    const ServerProperty *property = db_server_property_of_row(b.names[row]);
    if (property == nullptr)
      continue;
    db_server_property_take(info, *property, b.value_nulls[row] == -1 ? nullptr : b.values[row],
                            b.numbers[row], b.number_nulls[row] == -1, threaded);
  }
}

// Runs the kept statement and takes its rows, batch after batch.
int32_t read_rows(DB_INSTANCE *instance, HeldCursor *slot, bool threaded, VL_SERVERINFO *info)
{
  auto *buffers = static_cast<ReadBuffers *>(slot->buffer);
  DB_SDA *sda = &slot->statement;
  int32_t taken = 0;
  int32_t status = db_sda_execute_and_fetch(sda, kBatch);
  while (true) {
    if (status < 0)
      return status; // recorded by the execution
    if (status != 0 && status != 1403) {
      dberr(instance, db_sda_oci_error(sda));
      return -51;
    }
    const int32_t processed = db_sda_get_rpc(sda);
    take_rows(*buffers, processed - taken, threaded, info);
    taken = processed;
    if (status == 1403)
      return 0;
    status = db_sda_fetch(sda, kBatch);
  }
}

} // namespace

extern "C" VL_ERROR_CODE DB_server_config_read(DB_INSTANCE *instance, int32_t threaded,
                                               VL_SERVERINFO *info)
{
  db_server_config_defaults(info);
  HeldCursor *slot = &instance->cursor_cache.held[DB_HELD_READ_SERVER_CONFIG];
  int32_t prepared = 0;
  if (int32_t status =
          db_held_cursor_open(instance, slot, kRead, 0, 3, sizeof(ReadBuffers), &prepared);
      status != 0) {
    return status;
  }
  auto *buffers = static_cast<ReadBuffers *>(slot->buffer);
  clear_values(buffers);
  if (prepared && define_rows(&slot->statement, buffers) != 0)
    return db_held_cursor_fail(instance, slot);
  if (SessionTrace *trace = instance->session_trace; trace && trace->level == 2)
    trace->last_statement_type = kTraceSelect;
  if (int32_t status = read_rows(instance, slot, threaded != 0, info); status != 0)
    return status;

  uint32_t layers = 0;
  if (int32_t status = DBS_table_get_row_count(instance, "VLM.LAYERS", &layers); status != 0) {
    VLS_print_vlmerr(instance->log, 0, "Error %d in getting layer count for instance.\n", status);
    return status;
  }
  VL_SERVERINFO_LAYERS_CACHE_SIZE(info) = static_cast<int32_t>(layers / 5 * 5 + 10);
  db_held_cursor_done(instance, slot, false);
  return 0;
}

extern "C" int32_t DB_get_numcpus(void)
{
  return 0;
}
