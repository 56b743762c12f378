// A state row written directly, as the set-up writes the base state.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/direct_insert.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/value_conversions.h"
#include "vlm_dbms.h"
#include "vlm_dbversions.h"
#include "vlm_system.h"

extern "C" VL_ERROR_CODE DB_states_def_insert(DB_INSTANCE *instance, const VL_STATEINFO *state)
{
  int32_t now = 0;
  if (int32_t status = DB_dbms_current_time(instance, &now); status != 0)
    return status;
  struct tm calendar {
  };
  VLS_localtime(static_cast<time_t>(now), &calendar);
  uint8_t date[7] = {};
  db_vlm_date_to_dbms(calendar, date);

  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 6;
  if (int32_t status = db_sda_prepare_stmt(
          &sda, "INSERT INTO VLM.states (state_id,                       owner,                  "
                "     creation_time,                       closing_time,                       "
                "parent_state_id,                       lineage_name)               VALUES "
                "(:state_id,                       :owner,                       :creation_time,  "
                "                     :closing_time,                       :parent_state_id,     "
                "                  :lineage_name)");
      status != 0) {
    db_sda_free(&sda);
    return db_direct_insert_prepare_failed(instance, status,
                                           "DB_state_def_insert OCI oparse error.\n");
  }
  VL_STATEINFO values = *state;
  char owner[sizeof values.owner + 1] = {};
  std::memcpy(owner, values.owner, sizeof values.owner);
  int16_t closing_null = values.closing_time == 0 ? -1 : 0;
  int32_t parent = 0;
  int32_t status = db_sda_bind_by_name(&sda, ":state_id", &values.id, sizeof(int32_t), SQLT_INT,
                                       nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(&sda, ":owner", owner, static_cast<int32_t>(std::strlen(owner)),
                                 SQLT_CHR, nullptr, nullptr);
  if (status == 0)
    status =
        db_sda_bind_by_name(&sda, ":creation_time", date, sizeof date, SQLT_DAT, nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(&sda, ":closing_time", date, sizeof date, SQLT_DAT, &closing_null,
                                 nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(&sda, ":parent_state_id", &parent, sizeof(int32_t), SQLT_INT,
                                 nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(&sda, ":lineage_name", &values.lineage_name, sizeof(int32_t),
                                 SQLT_INT, nullptr, nullptr);
  const bool bound = status == 0;
  if (bound && (status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT)) == 0) {
    db_sda_free(&sda);
    db_transaction_commit(instance);
    return 0;
  }
  const DB_ORA_ERROR error = db_sda_oci_error(&sda);
  if (bound) {
    char when[32] = {};
    asctime_r(&calendar, when);
    VLS_print_vlmerr(instance->log, 0,
                     "DB_state_def_insert() OCI Exec error (%d).\nstate_id       = %d\nowner      "
                     "    = \"%s\"\ncreation_time  = %sclosing_time   = %sparent_state   = %d\n",
                     error.code, values.id, owner, when, when, 0);
  }
  dberr(instance, error);
  db_sda_free(&sda);
  return -51;
}
