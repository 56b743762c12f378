// Id arrays whose count the client announces: a negative count is refused
// with -66; a count above what MAXARRAYBYTES allows is read and dropped,
// then refused with -12, like an array that cannot be allocated.
#ifndef WORKER_MAIN_HANDLERS_REQUEST_IDS_H
#define WORKER_MAIN_HANDLERS_REQUEST_IDS_H

#include <cstdint>
#include <vector>

#include "main/handlers/request.h"

namespace sv
{

// Most records of `record_size` bytes one array may hold on this
// connection (any count when MAXARRAYBYTES is not set).
int32_t most_records(const Server_Connection *conn, int32_t record_size);

void read_ids(const Server_Connection *conn, Request &request, std::vector<int32_t> &ids,
              int32_t count);

} // namespace sv

#endif
