// The statement of a stream's insert: its own, or a slot of the
// registration's edit cache entry that several streams share.
#include <strings.h>

#include "core/cache/edit_cache.h"
#include "core/stream/stream.h"
#include "rows/inserts/insert_prepare.h"

namespace
{

bool same_columns(const EditCacheEntry &entry, int16_t count, const char *const *names)
{
  if (entry.adds_column_count != count || !entry.adds_column_names)
    return false;
  for (int16_t k = 0; k < count; ++k) {
    if (strcasecmp(entry.adds_column_names[k], names[k]) != 0)
      return false;
  }
  return true;
}

void use(DB_STREAM *stream, HeldCursor *slot)
{
  stream->write_slot = slot;
  stream->write_statement = slot ? &slot->statement : &stream->insert;
}

} // namespace

void db_pick_insert_statement(DB_STREAM *stream, int16_t count, const char *const *names)
{
  DB_INSERT_STATE &inserts = stream->inserts;
  inserts.must_prepare = 1;
  use(stream, nullptr);
  EditCacheEntry *entry = inserts.edit_entry;
  if (!entry)
    inserts.edit_mode = DB_EDIT_OWN;
  if (inserts.edit_mode == DB_EDIT_ADDS) {
    if (!entry->adds_insert.active) {
      use(stream, &entry->adds_insert);
    } else if (same_columns(*entry, count, names)) {
      use(stream, &entry->adds_insert);
      inserts.must_prepare = 0;
    } else {
      inserts.edit_mode = DB_EDIT_OWN;
    }
  } else if (inserts.edit_mode == DB_EDIT_DELETES) {
    use(stream, &entry->deletes_insert);
    if (entry->deletes_insert.active)
      inserts.must_prepare = 0;
  }
}
