#include "core/cache/edit_cache.h"

#include <cstdlib>
#include <string>

#include "core/instance.h"

namespace
{

// Appends a statistics piece for an active cursor and closes its statement;
// a buffer the cache owns is freed whether or not the cursor is active.
void close_cursor(HeldCursor &held, const char *piece, std::string &line, bool owns_buffer)
{
  if (held.active) {
    line += piece;
    line += std::to_string(held.hits);
    line += ' ';
    db_sda_free(&held.statement);
    held.active = 0;
    held.hits = 0;
  }
  if (owns_buffer) {
    std::free(held.buffer);
    held.buffer = nullptr;
  }
}

} // namespace

int32_t db_cache_edit_get_by_id(DB_INSTANCE *instance, int32_t registration_id,
                                EditCacheEntry **entry)
{
  EditCacheEntry **link = &instance->cursor_cache.edit_cache;
  for (; *link; link = &(*link)->next) {
    if ((*link)->registration_id == registration_id) {
      *entry = *link;
      return 0;
    }
  }
  auto *made = static_cast<EditCacheEntry *>(std::calloc(1, sizeof(EditCacheEntry)));
  if (!made)
    return -12;
  made->registration_id = registration_id;
  db_sda_init(instance, &made->adds_insert.statement);
  db_sda_init(instance, &made->deletes_insert.statement);
  *link = made;
  *entry = made;
  return 0;
}

int32_t db_cache_edit_alloc_binary(EditCacheEntry **entry)
{
  auto *binary = static_cast<EditBinaryCursors *>(std::calloc(1, sizeof(EditBinaryCursors)));
  if (!binary)
    return -12;
  (*entry)->binary = binary;
  return 0;
}

void db_cache_edit_free(DB_INSTANCE *instance)
{
  if (!instance->cursor_cache.edit_cache)
    return;
  VLS_print_vlmerr(instance->log, 1, "Cached Versioned Delta and Spatial Tables Cursor Hits.\n\n");
  while (EditCacheEntry *entry = instance->cursor_cache.edit_cache) {
    instance->cursor_cache.edit_cache = entry->next;
    const std::string id = std::to_string(entry->registration_id);
    std::string line = "Table Reg [" + id + "] ";
    if (entry->adds_insert.active) {
      line += "   A" + id + ": " + std::to_string(entry->adds_insert.hits) + " ";
      db_sda_free(&entry->adds_insert.statement);
    }
    if (entry->deletes_insert.active) {
      line += "   D" + id + ": " + std::to_string(entry->deletes_insert.hits) + " Inserts\n";
      db_sda_free(&entry->deletes_insert.statement);
    }
    if (EditBinaryCursors *binary = entry->binary) {
      close_cursor(binary->feature_insert, "   \tF# Insert: ", line, false);
      close_cursor(binary->spatial_index_insert, "   S# Insert: ", line, false);
      close_cursor(binary->feature_delete_by_logfile, "   F# Delete by Logfile: ", line, true);
      close_cursor(binary->spatial_index_delete_by_logfile, "   S# Delete by Logfile: ", line,
                   true);
      std::free(binary);
    }
    VLS_print_vlmerr(instance->log, 1, "%s\n", line.c_str());
    std::free(entry);
  }
}
