// Single STATES rows: a state by id, and whether a state has children or
// is the current state of a version. Each query is kept prepared in its
// own held cursor of the connection's state scan record.
#include <cstdlib>
#include <cstring>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "versions/state_scans/lineage_source.h"
#include "versions/state_scans/state_scan_record.h"
#include "versions/state_scans/state_scans.h"
#include "vlm_dbversions.h"

namespace
{

constexpr const char *kStateColumns =
    "SELECT state_id,owner,creation_time,closing_time,lineage_name FROM VLM.states WHERE ";

constexpr const char *kWhere[DB_STATE_WHERE_KINDS] = {
    "state_id = :id",
    "parent_state_id = :id",
    "state_id IN (SELECT state_id FROM VLM.versions WHERE state_id = :id)",
};

// The held cursor's buffer: one fetched row and the bound id.
struct StateRowRead {
  StateRowBatch row;
  int32_t id;
};

int32_t prepare(DB_INSTANCE *instance, HeldCursor *slot, StateWhereKind kind)
{
  const std::string text = std::string(kStateColumns) + kWhere[kind];
  int32_t prepared = 0;
  if (int32_t status =
          db_held_cursor_open(instance, slot, text.c_str(), 1, 5, sizeof(StateRowRead), &prepared);
      status != 0 || !prepared) {
    return status;
  }
  auto *read = static_cast<StateRowRead *>(slot->buffer);
  DB_SDA *sda = &slot->statement;
  if (db_define_state_columns(sda, &read->row) != 0 ||
      db_sda_define_by_pos(sda, 5, read->row.lineage_names, sizeof(int32_t), SQLT_INT, nullptr,
                           nullptr, nullptr) != 0 ||
      db_sda_bind_by_name(sda, ":id", &read->id, sizeof(int32_t), SQLT_INT, nullptr, nullptr) !=
          0) {
    return db_held_cursor_fail(instance, slot);
  }
  return 0;
}

} // namespace

int32_t db_state_get_by_where(DB_INSTANCE *instance, StateWhereKind kind, int32_t id,
                              int32_t with_lineage, VL_STATEINFO *state)
{
  StatesTableScan *scan = db_state_scan_record(instance);
  if (!scan)
    return -12;
  HeldCursor *slot = &scan->by_where[kind];
  if (int32_t status = prepare(instance, slot, kind); status != 0)
    return status;
  auto *read = static_cast<StateRowRead *>(slot->buffer);
  read->id = id;
  const int32_t status = db_sda_execute_and_fetch(&slot->statement, 1);
  const int32_t ora = status == 0 ? 0 : db_sda_oci_error(&slot->statement).code;
  if (ora == 942)
    return -37;
  if (ora == 1403)
    return -172;
  if (ora != 0 && ora != 1406)
    return db_held_cursor_fail(instance, slot);
  unsigned char *lineage = nullptr;
  int32_t count = state->lineage_length;
  const int32_t lineage_name = read->row.lineage_names[0];
  const int32_t state_id = read->row.state_ids[0];
  StateRowBatch row = read->row;
  db_held_cursor_done(instance, slot, false);
  if (with_lineage) {
    int32_t lineage_status = db_lineage_stmt_prepare(instance, DB_LINEAGE_BY_NAME);
    if (lineage_status == 0)
      lineage_status = db_lineage_stmt_fetch(instance, lineage_name, state_id, &lineage, &count);
    if (lineage_status != 0)
      return lineage_status;
  }
  db_fill_state_record(row, 0, lineage_name, state);
  state->lineage = lineage;
  state->lineage_length = count;
  return 0;
}

namespace
{

// 1 when a row answers the kind's query for the state, else 0; the
// read's failure other than "not found".
int32_t any_row(DB_INSTANCE *instance, StateWhereKind kind, int32_t state_id, int32_t *answer)
{
  VL_STATEINFO scratch{};
  const int32_t status = db_state_get_by_where(instance, kind, state_id, 0, &scratch);
  *answer = status == 0 ? 1 : 0;
  return status == -172 ? 0 : status;
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_state_get_by_id(DB_INSTANCE *instance, int32_t state_id, int32_t with_lineage,
                                 VL_STATEINFO *state)
{
  return db_state_get_by_where(instance, DB_STATE_BY_ID, state_id, with_lineage, state);
}

VL_ERROR_CODE DB_state_has_children(DB_INSTANCE *instance, int32_t state_id, int32_t *has_children)
{
  return any_row(instance, DB_STATE_BY_PARENT, state_id, has_children);
}

VL_ERROR_CODE DB_state_has_versions(DB_INSTANCE *instance, int32_t state_id, int32_t *has_versions)
{
  return any_row(instance, DB_STATE_OF_VERSION, state_id, has_versions);
}

} // extern "C"
