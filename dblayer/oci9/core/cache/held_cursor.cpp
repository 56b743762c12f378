#include "core/cache/held_cursor.h"

#include <cstdlib>
#include <cstring>

#include "core/instance.h"
#include "core/ora_errors.h"

namespace
{

// Closes a kept statement counted in cursors_used.
void close_kept(DB_INSTANCE *instance, DB_SDA *statement, int32_t *hits, int32_t *active)
{
  db_sda_free(statement);
  *hits = 0;
  *active = 0;
  --instance->cursor_cache.cursors_used;
}

// Keeps a copy of the statement's text for the session trace.
bool keep_trace_text(DB_SDA *statement, const char *sql)
{
  std::free(statement->saved_text);
  statement->saved_text = strdup(sql);
  return statement->saved_text != nullptr;
}

} // namespace

int32_t db_held_cursor_open(DB_INSTANCE *instance, HeldCursor *slot, const char *sql, int32_t binds,
                            int32_t defines, size_t buffer_size, int32_t *prepared)
{
  *prepared = 0;
  if (slot->active) {
    ++slot->hits;
    return 0;
  }
  if (!slot->buffer && buffer_size > 0) {
    slot->buffer = std::calloc(1, buffer_size);
    if (!slot->buffer)
      return -12;
  }
  db_sda_init(instance, &slot->statement);
  slot->statement.binds_requested = binds;
  slot->statement.defines_requested = defines;
  if (int32_t status = db_sda_prepare_stmt(&slot->statement, sql); status != 0) {
    db_sda_free(&slot->statement);
    return status;
  }
  if (instance->session_trace && !keep_trace_text(&slot->statement, sql)) {
    db_sda_free(&slot->statement);
    return -12;
  }
  slot->active = 1;
  ++slot->hits;
  ++instance->cursor_cache.cursors_used;
  *prepared = 1;
  return 0;
}

void db_held_cursor_close(DB_INSTANCE *instance, HeldCursor *slot)
{
  if (slot->active)
    close_kept(instance, &slot->statement, &slot->hits, &slot->active);
}

int32_t db_held_cursor_fail(DB_INSTANCE *instance, HeldCursor *slot)
{
  dberr(instance, db_sda_oci_error(&slot->statement));
  db_held_cursor_close(instance, slot);
  return -51;
}

void db_held_cursor_free(DB_INSTANCE *instance, HeldCursor *slot)
{
  db_held_cursor_close(instance, slot);
  std::free(slot->buffer);
  slot->buffer = nullptr;
}

void db_held_cursor_done(DB_INSTANCE *instance, HeldCursor *slot, bool log_file_statement)
{
  if (log_file_statement)
    db_cache_disable_held_cursor(instance, &slot);
  db_cache_check_max_cursors(instance, &slot);
}

void db_cache_check_max_cursors(DB_INSTANCE *instance, HeldCursor **slot)
{
  HeldCursor *held = *slot;
  db_cache_check_max_cursors_by_sda(instance, &held->statement, &held->hits, &held->active);
}

void db_cache_check_max_cursors_by_sda(DB_INSTANCE *instance, DB_SDA *statement, int32_t *hits,
                                       int32_t *active)
{
  const CursorCache &cache = instance->cursor_cache;
  if (*hits == 1 && *active && cache.cursors_used > cache.max_cursors) {
    close_kept(instance, statement, hits, active);
  }
}

void db_cache_disable_held_cursor(DB_INSTANCE *instance, HeldCursor **slot)
{
  if (instance->held_cursor_switch != 1)
    return;
  HeldCursor *held = *slot;
  if (held->active)
    close_kept(instance, &held->statement, &held->hits, &held->active);
  std::free(held->buffer);
  held->buffer = nullptr;
}
