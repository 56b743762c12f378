// States deleted and chains of states trimmed through vlm.version_util:
// blocks kept prepared with a PL/SQL table of state ids, whose arrays grow
// when a longer list comes and are bound again when the count changes.
#include <cstdlib>
#include <cstring>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/package_call.h"
#include "vlm_dbversions.h"

namespace
{

constexpr const char *kDeleteBlock =
    "BEGIN /* Velmor plsql */vlm.version_util.delete_states (:state_list); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";
constexpr const char *kTrimCheckBlock =
    "BEGIN /* Velmor plsql */ vlm.version_util.trim_state_ok "
    "(:high_state_id,:low_state_id,:delete_list); :sql_code := vlm.vlm_util.VL_SUCCESS; "
    "EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := SQLERRM; END;";
constexpr const char *kTrimBlock =
    "BEGIN /* Velmor plsql */ vlm.version_util.trim_state "
    "(:high_state_id,:low_state_id,:delete_list); :sql_code := vlm.vlm_util.VL_SUCCESS; "
    "EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := SQLERRM; END;";

// The scalar binds of a list block (the slot's first side buffer).
struct ListCallBinds {
  int32_t capacity;      // elements the arrays hold
  uint32_t current;      // elements bound
  int32_t high_state_id; // trim only
  int32_t low_state_id;  // trim only
  DB_PACKAGE_OUTPUTS outputs;
};

// The arrays: ids, indicators, and lengths followed by return codes.
struct ListArrays {
  int32_t *ids;
  int16_t *indicators;
  uint16_t *lengths;
  uint16_t *codes() const
  {
    return lengths + capacity;
  }
  int32_t capacity;
};

ListArrays arrays_of(HeldSideBuffers *side)
{
  auto *binds = static_cast<ListCallBinds *>(side->buffers[0]);
  return {static_cast<int32_t *>(side->buffers[1]), static_cast<int16_t *>(side->buffers[2]),
          static_cast<uint16_t *>(side->buffers[3]), binds->capacity};
}

// Makes the arrays hold count elements: 0 or -12 (the old arrays stay).
int32_t reserve(HeldSideBuffers *side, int32_t count)
{
  auto *binds = static_cast<ListCallBinds *>(side->buffers[0]);
  if (binds->capacity >= count)
    return 0;
  const auto n = static_cast<size_t>(count);
  void *ids = std::malloc(n * sizeof(int32_t));
  void *indicators = std::calloc(n, sizeof(int16_t));
  void *lengths = std::calloc(2 * n, sizeof(uint16_t));
  if (!ids || !indicators || !lengths) {
    std::free(ids);
    std::free(indicators);
    std::free(lengths);
    return -12;
  }
  for (int32_t i = 1; i < 4; ++i)
    std::free(side->buffers[i]);
  side->buffers[1] = ids;
  side->buffers[2] = indicators;
  side->buffers[3] = lengths;
  binds->capacity = count;
  binds->current = 0;
  return 0;
}

int32_t bind_list(DB_SDA *sda, const char *name, HeldSideBuffers *side)
{
  auto *binds = static_cast<ListCallBinds *>(side->buffers[0]);
  const ListArrays a = arrays_of(side);
  return db_sda_bind_array_by_name(sda, name, a.ids, sizeof(int32_t), SQLT_INT, a.indicators,
                                   a.lengths, binds->current, &binds->current, sizeof(int32_t),
                                   a.codes());
}

struct ListCall {
  int32_t slot;
  const char *block;
  const char *list_name;
  bool trim; // binds :high_state_id and :low_state_id first
  const char *message;
};

int32_t run_list_call(DB_INSTANCE *instance, const ListCall &call, const int32_t *ids,
                      int32_t count, int32_t high, int32_t low)
{
  if (!ids || count < 1)
    return -66;
  HeldCursor *slot = &instance->cursor_cache.held[call.slot];
  int32_t prepared = 0;
  if (int32_t status = db_held_cursor_open(instance, slot, call.block, call.trim ? 5 : 3, 0,
                                           sizeof(HeldSideBuffers), &prepared);
      status != 0) {
    return status;
  }
  auto *side = static_cast<HeldSideBuffers *>(slot->buffer);
  if (!side->buffers[0] && !(side->buffers[0] = std::calloc(1, sizeof(ListCallBinds)))) {
    db_held_cursor_close(instance, slot);
    return -12;
  }
  auto *binds = static_cast<ListCallBinds *>(side->buffers[0]);
  if (int32_t status = reserve(side, count); status != 0) {
    if (prepared)
      db_held_cursor_close(instance, slot);
    return status;
  }
  DB_SDA *sda = &slot->statement;
  const bool rebind = !prepared && binds->current != static_cast<uint32_t>(count);
  binds->current = static_cast<uint32_t>(count);
  if (prepared) {
    int32_t status = 0;
    if (call.trim) {
      status = db_sda_bind_by_name(sda, ":high_state_id", &binds->high_state_id, sizeof(int32_t),
                                   SQLT_INT, nullptr, nullptr);
      if (status == 0)
        status = db_sda_bind_by_name(sda, ":low_state_id", &binds->low_state_id, sizeof(int32_t),
                                     SQLT_INT, nullptr, nullptr);
    }
    if (status == 0)
      status = bind_list(sda, call.list_name, side);
    if (status == 0)
      status = db_package_bind_outputs(sda, &binds->outputs);
    if (status != 0)
      return db_held_cursor_fail(instance, slot);
  } else if (rebind && bind_list(sda, call.list_name, side) != 0) {
    return db_held_cursor_fail(instance, slot);
  }
  const ListArrays a = arrays_of(side);
  std::memcpy(a.ids, ids, static_cast<size_t>(count) * sizeof(int32_t));
  for (int32_t i = 0; i < count; ++i) {
    a.indicators[i] = 0;
    a.lengths[i] = sizeof(int32_t);
  }
  binds->high_state_id = high;
  binds->low_state_id = low;
  if (int32_t status = db_package_execute(sda, &binds->outputs, call.message); status != 0)
    return status;
  db_transaction_reset(instance);
  db_held_cursor_done(instance, slot, false);
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE DB_sp_states_def_delete(DB_INSTANCE *instance, const int32_t *state_ids,
                                                 int32_t count)
{
  const ListCall call{DB_HELD_DELETE_STATE_LIST, kDeleteBlock, ":state_list", false,
                      "Error executing stored procedure vlm.version_util.delete_states"};
  return run_list_call(instance, call, state_ids, count, 0, 0);
}

extern "C" VL_ERROR_CODE DB_sp_states_def_trim_lineage(DB_INSTANCE *instance,
                                                       const int32_t *delete_list, int32_t count,
                                                       int32_t low_state_id, int32_t high_state_id)
{
  const ListCall call{DB_HELD_TRIM_STATE, kTrimBlock, ":delete_list", true,
                      "Error executing stored procedure vlm.version_util.trim_state"};
  return run_list_call(instance, call, delete_list, count, high_state_id, low_state_id);
}

extern "C" VL_ERROR_CODE DB_sp_states_def_trim_check(DB_INSTANCE *instance,
                                                     const int32_t *delete_list, int32_t count,
                                                     int32_t low_state_id, int32_t high_state_id)
{
  const ListCall call{DB_HELD_TRIM_STATE_CHECK, kTrimCheckBlock, ":delete_list", true,
                      "Error executing stored procedure vlm.version_util.trim_state_ok"};
  return run_list_call(instance, call, delete_list, count, high_state_id, low_state_id);
}
