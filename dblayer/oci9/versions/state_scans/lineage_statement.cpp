#include <cstdlib>
#include <new>
#include <vector>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "versions/state_scans/lineage_source.h"
#include "versions/state_scans/state_rows.h"

namespace
{

struct LineageRows {
  int32_t lineage_name;
  int32_t state_id;
  int32_t form;
  int32_t ids[DB_STATE_BATCH];
};

constexpr const char *kByName =
    "SELECT /*+ INDEX(state_lineages LINEAGES_PK) */  lineage_id FROM   vlm.state_lineages WHERE "
    " lineage_name = :lineage_name AND lineage_id <= :state_id ORDER BY lineage_id";
constexpr const char *kByState =
    "SELECT /*+ INDEX(state_lineages LINEAGES_PK) */ lineage_id FROM   vlm.state_lineages WHERE "
    " state_id = :state_id ORDER BY lineage_id";

LineageRows *rows_of(DB_INSTANCE *instance)
{
  return static_cast<LineageRows *>(instance->lineage_statement.buffer);
}

// The ids of the rows fetched since `seen`; true at the end of the data.
int32_t take_rows(DB_SDA *statement, int32_t status, const LineageRows &rows,
                  std::vector<int32_t> &ids, bool *end)
{
  if (status == 1403)
    *end = true;
  else if (status != 0)
    return status;
  const int32_t seen = static_cast<int32_t>(ids.size());
  for (int32_t i = 0; i < statement->rows_processed - seen && i < DB_STATE_BATCH; ++i)
    ids.push_back(rows.ids[i]);
  return 0;
}

} // namespace

int32_t db_lineage_stmt_prepare(DB_INSTANCE *instance, int32_t form)
{
  HeldCursor *slot = &instance->lineage_statement;
  if (slot->active && rows_of(instance)->form != form)
    db_held_cursor_close(instance, slot);
  int32_t prepared = 0;
  const bool by_name = form == DB_LINEAGE_BY_NAME;
  if (int32_t status = db_held_cursor_open(instance, slot, by_name ? kByName : kByState,
                                           by_name ? 2 : 1, 1, sizeof(LineageRows), &prepared);
      status != 0) {
    return status;
  }
  if (!prepared)
    return 0;
  LineageRows *rows = rows_of(instance);
  rows->form = form;
  DB_SDA *statement = &slot->statement;
  int32_t status = db_sda_define_by_pos(statement, 1, rows->ids, sizeof(int32_t), SQLT_INT, nullptr,
                                        nullptr, nullptr);
  if (status == 0 && by_name) {
    status = db_sda_bind_by_name(statement, ":lineage_name", &rows->lineage_name, sizeof(int32_t),
                                 SQLT_INT, nullptr, nullptr);
  }
  if (status == 0) {
    status = db_sda_bind_by_name(statement, ":state_id", &rows->state_id, sizeof(int32_t), SQLT_INT,
                                 nullptr, nullptr);
  }
  return status == 0 ? 0 : db_held_cursor_fail(instance, slot);
}

int32_t db_lineage_stmt_fetch(DB_INSTANCE *instance, int32_t lineage_name, int32_t state_id,
                              unsigned char **lineage, int32_t *count)
{
  HeldCursor *slot = &instance->lineage_statement;
  // Closed again after a use while the connection was over its budget.
  if (!slot->active) {
    const int32_t form = slot->buffer ? rows_of(instance)->form : DB_LINEAGE_BY_NAME;
    if (int32_t status = db_lineage_stmt_prepare(instance, form); status != 0)
      return status;
  }
  LineageRows *rows = rows_of(instance);
  rows->lineage_name = lineage_name;
  rows->state_id = state_id;
  DB_SDA *statement = &slot->statement;
  std::vector<int32_t> ids;
  bool end = false;
  try {
    int32_t status =
        take_rows(statement, db_sda_execute_and_fetch(statement, DB_STATE_BATCH), *rows, ids, &end);
    while (status == 0 && !end)
      status = take_rows(statement, db_sda_fetch(statement, DB_STATE_BATCH), *rows, ids, &end);
    if (status != 0) {
      std::free(*lineage);
      *lineage = nullptr;
      return db_held_cursor_fail(instance, slot);
    }
  } catch (const std::bad_alloc &) {
    db_held_cursor_done(instance, slot, false);
    return -12;
  }
  db_held_cursor_done(instance, slot, false);
  if (ids.empty())
    return -172;
  const int32_t n = static_cast<int32_t>(ids.size()) - 1;
  if (int32_t status = db_make_lineage_buffer(ids.data(), n, lineage); status != 0)
    return status;
  *count = n;
  return 0;
}

void db_lineage_stmt_free(DB_INSTANCE *instance)
{
  db_held_cursor_close(instance, &instance->lineage_statement);
}
