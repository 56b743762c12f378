// The flag by which the version package learns that a state changed a
// registered table, through a call the connection keeps prepared.
#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/package_call.h"
#include "vlm_dbversions.h"

namespace
{

constexpr const char *kFlagBlock =
    "BEGIN /* Velmor plsql */ vlm.version_util.flag_mvtable_modified (:mvtable_id, :state_id); "
    ":sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; "
    ":error_string := SQLERRM; END;";
constexpr const char *kIntegerNames[] = {":mvtable_id", ":state_id"};

} // namespace

extern "C" VL_ERROR_CODE DB_registered_table_mark_modified(DB_INSTANCE *instance,
                                                           const VL_REGINFO *registration,
                                                           const VL_STATEINFO *state)
{
  if (!state) {
    db_held_cursor_close(instance, &instance->mvtable_modified);
    return 0;
  }
  const DB_HELD_CALL call = {
      0,
      kFlagBlock,
      kIntegerNames,
      2,
      nullptr,
      0,
      1,
      "Error executing stored procedure vlm.version_util.flag_mvtable_modified"};
  const int32_t inputs[] = {registration->reg_id, state->id};
  return db_package_call_held(instance, &instance->mvtable_modified, call, inputs, nullptr);
}
