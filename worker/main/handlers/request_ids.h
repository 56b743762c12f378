// Id arrays whose count the client announces: a negative count is refused
// with -66; a count above what MAXARRAYBYTES allows is read and dropped,
// then refused with -12, like an array that cannot be allocated.
#ifndef WORKER_MAIN_HANDLERS_REQUEST_IDS_H
#define WORKER_MAIN_HANDLERS_REQUEST_IDS_H

#include <cstdint>
#include <new>
#include <vector>

#include "main/handlers/request.h"

namespace sv
{

// Most records of `record_size` bytes one array may hold on this
// connection (any count when MAXARRAYBYTES is not set).
int32_t most_records(const Server_Connection *conn, int32_t record_size);

// Appends the items [first, last) that arrived to `kept` while `keep`
// holds, so that storage follows what came rather than a count announced.
// When `kept` cannot grow it is emptied and `keep` turns false: the caller
// reads the rest and refuses with -12.
template <typename T>
void keep_arrived(std::vector<T> &kept, bool &keep, const T *first, const T *last)
{
  if (!keep)
    return;
  try {
    kept.insert(kept.end(), first, last);
  } catch (const std::bad_alloc &) {
    kept = std::vector<T>();
    keep = false;
  }
}

void read_ids(const Server_Connection *conn, Request &request, std::vector<int32_t> &ids,
              int32_t count);

} // namespace sv

#endif
