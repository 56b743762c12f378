#include "versions/state_scans/state_rows.h"

#include <cstring>
#include <ctime>

namespace
{

uint32_t local_time(const uint8_t *date)
{
  struct tm calendar {
  };
  db_dbms_to_vlm_date(date, &calendar);
  return static_cast<uint32_t>(std::mktime(&calendar));
}

} // namespace

int32_t db_define_state_columns(DB_SDA *statement, StateRowBatch *batch)
{
  int32_t status = db_sda_define_by_pos(statement, 1, batch->state_ids, sizeof(int32_t), SQLT_INT,
                                        nullptr, nullptr, nullptr);
  if (status == 0) {
    status = db_sda_define_by_pos(statement, 2, batch->owners, DB_STATE_OWNER_SIZE, SQLT_STR,
                                  nullptr, nullptr, nullptr);
  }
  if (status == 0) {
    status = db_sda_define_by_pos(statement, 3, batch->creation, DB_DATE_SIZE, SQLT_DAT, nullptr,
                                  nullptr, nullptr);
  }
  if (status == 0) {
    status = db_sda_define_by_pos(statement, 4, batch->closing, DB_DATE_SIZE, SQLT_DAT,
                                  batch->closing_null, nullptr, nullptr);
  }
  return status;
}

void db_fill_state_record(const StateRowBatch &batch, int32_t row, int32_t lineage_name,
                          VL_STATEINFO *state)
{
  *state = VL_STATEINFO{};
  std::memcpy(state->tag, "StA", 4);
  state->id = batch.state_ids[row];
  std::memcpy(state->owner, batch.owners[row], DB_STATE_OWNER_SIZE);
  state->owner[DB_STATE_OWNER_SIZE - 1] = '\0';
  state->creation_time = local_time(batch.creation[row]);
  state->closing_time = batch.closing_null[row] == -1 ? 0 : local_time(batch.closing[row]);
  state->lineage_name = lineage_name;
}
