#include "core/cache/edit_cache.h"

#include <cstdlib>
#include <cstring>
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

void free_adds_columns(EditCacheEntry *entry)
{
  for (int16_t i = 0; entry->adds_column_names && i < entry->adds_column_count; ++i)
    std::free(entry->adds_column_names[i]);
  std::free(entry->adds_column_names);
  entry->adds_column_names = nullptr;
  entry->adds_column_count = 0;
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

int32_t db_cache_edit_set_adds_columns(EditCacheEntry *entry, int16_t count,
                                       const char *const *names)
{
  free_adds_columns(entry);
  if (count <= 0)
    return 0;
  auto **copy = static_cast<char **>(std::calloc(static_cast<size_t>(count), sizeof(char *)));
  if (!copy)
    return -12;
  entry->adds_column_names = copy;
  entry->adds_column_count = count;
  for (int16_t i = 0; i < count; ++i) {
    copy[i] = strdup(names[i]);
    if (!copy[i]) {
      free_adds_columns(entry);
      return -12;
    }
  }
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
    if (entry->adds_insert.active)
      line += "   A" + id + ": " + std::to_string(entry->adds_insert.hits) + " ";
    if (entry->deletes_insert.active)
      line += "   D" + id + ": " + std::to_string(entry->deletes_insert.hits) + " Inserts\n";
    // A statement prepared but never used is freed as well.
    db_sda_free(&entry->adds_insert.statement);
    db_sda_free(&entry->deletes_insert.statement);
    if (EditBinaryCursors *binary = entry->binary) {
      close_cursor(binary->feature_insert, "   \tF# Insert: ", line, false);
      close_cursor(binary->spatial_index_insert, "   S# Insert: ", line, false);
      close_cursor(binary->feature_delete_by_logfile, "   F# Delete by Logfile: ", line, true);
      close_cursor(binary->spatial_index_delete_by_logfile, "   S# Delete by Logfile: ", line,
                   true);
      std::free(binary);
    }
    VLS_print_vlmerr(instance->log, 1, "%s\n", line.c_str());
    free_adds_columns(entry);
    std::free(entry);
  }
}
