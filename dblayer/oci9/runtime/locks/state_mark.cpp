// Whether a state carries a mark: a query the instance keeps prepared.
#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "vlm_dblocks.h"

namespace
{

constexpr const char *kMarkQuery =
    "SELECT state_id FROM   VLM.state_locks WHERE  lock_type = 'M' AND state_id = :state_id";

struct MarkBuffer {
  int32_t bound_state;
  int32_t fetched_state;
};

} // namespace

extern "C" VL_ERROR_CODE DBS_state_is_marked(DB_INSTANCE *instance, int32_t state_id,
                                             int32_t *marked)
{
  HeldCursor *test = &instance->mark_test;
  if (state_id == -1) {
    db_held_cursor_close(instance, test);
    return 0;
  }
  int32_t prepared = 0;
  if (int32_t status =
          db_held_cursor_open(instance, test, kMarkQuery, 1, 1, sizeof(MarkBuffer), &prepared);
      status != 0) {
    return status;
  }
  auto *buffer = static_cast<MarkBuffer *>(test->buffer);
  if (prepared &&
      (db_sda_define_by_pos(&test->statement, 1, &buffer->fetched_state, sizeof(int32_t), SQLT_INT,
                            nullptr, nullptr, nullptr) != 0 ||
       db_sda_bind_by_name(&test->statement, ":state_id", &buffer->bound_state, sizeof(int32_t),
                           SQLT_INT, nullptr, nullptr) != 0)) {
    return db_held_cursor_fail(instance, test);
  }
  buffer->bound_state = state_id;
  const int32_t status = db_sda_execute_and_fetch(&test->statement, 1);
  if (status != 0 && status != 1403 && status != 1406)
    return db_held_cursor_fail(instance, test);
  *marked = test->statement.rows_processed > 0 ? 1 : 0;
  return 0;
}
