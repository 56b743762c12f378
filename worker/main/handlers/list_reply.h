// Replies of the list requests: the status, then after 0 the count and,
// when it is above 0, the records; and the second status -10 that some
// replies add after a failed write.
#ifndef WORKER_MAIN_HANDLERS_LIST_REPLY_H
#define WORKER_MAIN_HANDLERS_LIST_REPLY_H

#include <cstdint>

#include "main/handlers/reply.h"
#include "main/handlers/request.h"
#include "main/svr_loop.h"

namespace sv
{

// After a failed write: a second status -10. Returns the handler's result.
inline int with_second_status(Server_Connection *conn, const Reply &reply)
{
  if (!reply.ok())
    clntret(conn->channel, kNetworkError);
  return reply.result();
}

template <typename T>
int answer_list(Server_Connection *conn, VL_ERROR_CODE status,
                VL_ERROR_CODE (*write)(CHANLSYS *, const T *, int32_t), const T *list,
                int32_t count)
{
  Reply reply(conn);
  reply.status(status);
  if (status == 0) {
    reply.long_value(count);
    if (count > 0)
      reply.list(write, list, count);
  }
  return reply.result();
}

} // namespace sv

#endif
