// Id arrays sized by the client's count.
#include "main/handlers/request_ids.h"

#include <cstdint>

namespace sv
{

int32_t most_records(const Server_Connection *conn, int32_t record_size)
{
  if (conn->max_array_bytes <= 0 || record_size <= 0)
    return INT32_MAX;
  return conn->max_array_bytes / record_size;
}

void read_ids(const Server_Connection *conn, Request &request, std::vector<int32_t> &ids,
              int32_t count)
{
  if (count < 0) {
    request.refuse(kBadArgument);
    return;
  }
  if (count > most_records(conn, static_cast<int32_t>(sizeof(int32_t)))) {
    request.drop_ids(count);
    return;
  }
  request.id_array(ids, count);
}

} // namespace sv
