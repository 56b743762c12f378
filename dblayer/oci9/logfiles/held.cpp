#include "logfiles/held.h"

#include <cstdio>
#include <cstring>

#include "core/instance.h"

int32_t db_log_held_open(DB_INSTANCE *instance, HeldCursor *slot, const char *owner,
                         const std::string &sql, int32_t binds, int32_t defines, size_t buffer_size,
                         int32_t *prepared)
{
  *prepared = 0;
  if (!db_is_plain_identifier(owner, DB_OWNER_NAME_SIZE))
    return -66;
  if (slot->active && slot->buffer &&
      std::strcmp(static_cast<LogHeldHead *>(slot->buffer)->owner, owner) != 0) {
    db_held_cursor_close(instance, slot);
  }
  const int32_t status =
      db_held_cursor_open(instance, slot, sql.c_str(), binds, defines, buffer_size, prepared);
  if (status == 0 && *prepared) {
    std::snprintf(static_cast<LogHeldHead *>(slot->buffer)->owner, DB_OWNER_NAME_SIZE, "%s", owner);
  }
  return status;
}

void db_log_trace_kind(DB_INSTANCE *instance, int32_t kind)
{
  if (SessionTrace *trace = instance->session_trace; trace && trace->level == 2)
    trace->last_statement_type = kind;
}

std::string db_log_statement(const char *format, const char *owner)
{
  const int length = std::snprintf(nullptr, 0, format, owner);
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, format, owner);
  return text;
}
