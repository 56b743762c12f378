// States created, reopened and closed through vlm.version_util, and the
// test before a range of states is deleted.
#include <cstring>
#include <ctime>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/package_call.h"
#include "core/value_conversions.h"
#include "versions/state_select/state_path.h"
#include "vlm_dbversions.h"

namespace
{

constexpr const char *kInsertBlock =
    "BEGIN /* Velmor plsql */ vlm.version_util.insert_state "
    "(:parent_state_id,:parent_lineage_name,:open_or_closed,:new_state_id,:new_lineage_name,  "
    ":new_state_time); :sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN "
    ":sql_code := SQLCODE; :error_string := SQLERRM; END;";
constexpr const char *kNewEditBlock =
    "BEGIN /* Velmor plsql */ vlm.version_util.new_edit_state "
    "(:parent_state_id,:new_state_id,:new_lineage_name, :new_state_time); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";
constexpr const char *kOpenBlock =
    "BEGIN /* Velmor plsql */ vlm.version_util.open_state (:state_id,:closing_time); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";
constexpr const char *kCloseBlock =
    "BEGIN /* Velmor plsql */ vlm.version_util.close_state (:state_id,:closing_time); :sql_code "
    ":= vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string "
    ":= SQLERRM; END;";
constexpr const char *kRangeBlock =
    "BEGIN /* Velmor plsql */ vlm.version_util.range_delete_ok (:start_id,:end_id); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";

constexpr int32_t kDateSize = 7;

// The last id of the state's lineage: its parent (0 without a lineage).
int32_t parent_of(const VL_STATEINFO *state)
{
  const StatePath path = db_state_path(state);
  return path.ancestors.empty() ? 0 : path.ancestors.back();
}

time_t seconds_of(const uint8_t *date)
{
  struct tm calendar {
  };
  db_dbms_to_vlm_date(date, &calendar);
  calendar.tm_isdst = -1;
  return std::mktime(&calendar);
}

// The bind record of a held call whose outputs are a state and a date.
struct StateCallBinds {
  int32_t state_id; // in: the state, or the parent of a new one
  int32_t new_state_id;
  int32_t new_lineage_name;
  uint8_t date[kDateSize];
  int16_t date_indicator; // sent as NULL; 0 when a date comes back
  DB_PACKAGE_OUTPUTS outputs;
};

// Runs a held block binding ":state_id" or ":parent_state_id" (with the
// new state's outputs) and a date. A failed bind or, with
// close_on_failure, a failed call closes the statement again.
int32_t run_held(DB_INSTANCE *instance, int32_t slot_index, const char *block, bool new_state,
                 bool close_on_failure, const char *message, StateCallBinds *values)
{
  HeldCursor *slot = &instance->cursor_cache.held[slot_index];
  int32_t prepared = 0;
  if (int32_t status = db_held_cursor_open(instance, slot, block, new_state ? 6 : 4, 0,
                                           sizeof(StateCallBinds), &prepared);
      status != 0) {
    return status;
  }
  auto *b = static_cast<StateCallBinds *>(slot->buffer);
  DB_SDA *sda = &slot->statement;
  if (prepared) {
    int32_t status = 0;
    if (new_state) {
      status = db_sda_bind_by_name(sda, ":parent_state_id", &b->state_id, sizeof(int32_t), SQLT_INT,
                                   nullptr, nullptr);
      if (status == 0)
        status = db_sda_bind_by_name(sda, ":new_state_id", &b->new_state_id, sizeof(int32_t),
                                     SQLT_INT, nullptr, nullptr);
      if (status == 0)
        status = db_sda_bind_by_name(sda, ":new_lineage_name", &b->new_lineage_name,
                                     sizeof(int32_t), SQLT_INT, nullptr, nullptr);
      if (status == 0)
        status = db_sda_bind_by_name(sda, ":new_state_time", b->date, kDateSize, SQLT_DAT,
                                     &b->date_indicator, nullptr);
    } else {
      status = db_sda_bind_by_name(sda, ":state_id", &b->state_id, sizeof(int32_t), SQLT_INT,
                                   nullptr, nullptr);
      if (status == 0)
        status = db_sda_bind_by_name(sda, ":closing_time", b->date, kDateSize, SQLT_DAT,
                                     &b->date_indicator, nullptr);
    }
    if (status == 0)
      status = db_package_bind_outputs(sda, &b->outputs);
    if (status != 0)
      return db_held_cursor_fail(instance, slot);
  }
  b->state_id = values->state_id;
  b->new_state_id = 0;
  std::memset(b->date, 0, sizeof b->date);
  b->date_indicator = -1;
  const int32_t status = db_package_execute(sda, &b->outputs, message);
  if (status != 0) {
    if (close_on_failure)
      db_held_cursor_close(instance, slot);
    return status;
  }
  *values = *b;
  db_held_cursor_done(instance, slot, false);
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE DB_sp_states_def_insert(DB_INSTANCE *instance, const VL_STATEINFO *state,
                                                 int32_t *new_state_id, int32_t *new_lineage_name,
                                                 time_t *creation_time)
{
  int32_t parent = parent_of(state);
  int32_t lineage_name = state->lineage_name;
  int32_t open_or_closed = state->closing_time == 0 ? 1 : 2;
  uint8_t date[kDateSize] = {};
  int16_t date_indicator = -1; // an output only
  *new_state_id = 0;
  const DB_PACKAGE_BIND inputs[] = {
      db_package_integer(":parent_state_id", &parent),
      db_package_integer(":parent_lineage_name", &lineage_name),
      db_package_integer(":open_or_closed", &open_or_closed),
      db_package_integer(":new_state_id", new_state_id),
      db_package_integer(":new_lineage_name", new_lineage_name),
      {":new_state_time", date, kDateSize, SQLT_DAT, nullptr, &date_indicator},
  };
  if (int32_t status =
          db_package_call(instance, kInsertBlock, inputs, 6,
                          "Error executing stored procedure vlm.version_util.insert_state");
      status != 0) {
    return status;
  }
  *creation_time = seconds_of(date);
  db_transaction_reset(instance);
  return 0;
}

extern "C" VL_ERROR_CODE DB_sp_states_new_edit(DB_INSTANCE *instance, const VL_STATEINFO *state,
                                               int32_t *new_state_id, int32_t *new_lineage_name,
                                               time_t *creation_time)
{
  StateCallBinds values{};
  values.state_id = parent_of(state);
  if (int32_t status =
          run_held(instance, DB_HELD_NEW_EDIT_STATE, kNewEditBlock, true, false,
                   "Error executing stored procedure vlm.version_util.new_edit", &values);
      status != 0) {
    return status;
  }
  instance->user_transaction = 0;
  *new_state_id = values.new_state_id;
  *new_lineage_name = values.new_lineage_name;
  *creation_time = seconds_of(values.date);
  return 0;
}

extern "C" VL_ERROR_CODE DB_sp_states_def_update(DB_INSTANCE *instance, const VL_STATEINFO *state,
                                                 time_t *closing_time)
{
  const bool open = state->closing_time == 0;
  StateCallBinds values{};
  values.state_id = state->id;
  if (int32_t status =
          run_held(instance, open ? DB_HELD_OPEN_STATE : DB_HELD_CLOSE_STATE,
                   open ? kOpenBlock : kCloseBlock, false, true,
                   open ? "Error executing stored procedure vlm.version_util.open_state"
                        : "Error executing stored procedure vlm.version_util.close_state",
                   &values);
      status != 0) {
    return status;
  }
  // An open state's closing time comes back NULL.
  *closing_time = values.date_indicator == -1 ? 0 : seconds_of(values.date);
  db_transaction_reset(instance);
  return 0;
}

extern "C" VL_ERROR_CODE DB_state_range_delete_ok(DB_INSTANCE *instance, int32_t start_id,
                                                  int32_t end_id)
{
  const DB_PACKAGE_BIND inputs[] = {db_package_integer(":start_id", &start_id),
                                    db_package_integer(":end_id", &end_id)};
  return db_package_call(instance, kRangeBlock, inputs, 2,
                         "Error executing stored procedure vlm.version_util.range_delete_ok");
}
