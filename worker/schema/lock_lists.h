// The locks on one object as the lock requests list them: each row handed
// by the server cache is kept with the user name of the connection holding
// it; a row whose holder has no process row is left out.
#ifndef WORKER_SCHEMA_LOCK_LISTS_H
#define WORKER_SCHEMA_LOCK_LISTS_H

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "main/server_connection.h"

namespace schema_locks
{

constexpr VL_ERROR_CODE kOutOfMemory = -12;

template <typename Row> struct HeldRow {
  Row row;
  char owner[DB_PINFO_OWNER_SIZE];
};

template <typename Row> struct HeldRows {
  SM_SERVER *server;
  std::vector<HeldRow<Row>> rows;
};

// The cache's visitor: keeps the row with its holder's name (-12 stops the
// listing when memory runs out).
template <typename Row> int32_t keep_held_row(void *context, const Row *row)
{
  auto *held = static_cast<HeldRows<Row> *>(context);
  const pinfo_record_t *holder = SM_pinfo_find(held->server, row->vlm_id);
  if (!holder)
    return 0;
  try {
    HeldRow<Row> &kept = held->rows.emplace_back();
    kept.row = *row;
    std::memcpy(kept.owner, holder->owner, sizeof kept.owner);
    kept.owner[sizeof kept.owner - 1] = '\0';
  } catch (const std::bad_alloc &) {
    return kOutOfMemory;
  }
  return 0;
}

// The entries as one malloc'ed array (none for an empty list).
template <typename Entry>
VL_ERROR_CODE hand_over(const std::vector<Entry> &entries, Entry **list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  if (entries.empty())
    return 0;
  auto *array = static_cast<Entry *>(std::malloc(sizeof(Entry) * entries.size()));
  if (!array)
    return kOutOfMemory;
  std::memcpy(static_cast<void *>(array), entries.data(), sizeof(Entry) * entries.size());
  *list = array;
  *count = static_cast<int32_t>(entries.size());
  return 0;
}

// A freed lock is one lock fewer in the connection's process row.
inline void count_freed_lock(Server_Connection *conn)
{
  if (conn->pinfo && conn->pinfo->numlocks > 0) {
    conn->pinfo->numlocks--;
    SM_pinfo_update(conn->sm_server, conn->pinfo);
  }
}

} // namespace schema_locks

#endif
