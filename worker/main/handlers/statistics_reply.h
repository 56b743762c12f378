// The statistics reply of the column-statistics requests (the table's and
// the stream's): after the status, when it is 0 or -1003, the parts the
// client's mask asks for.
#ifndef WORKER_MAIN_HANDLERS_STATISTICS_REPLY_H
#define WORKER_MAIN_HANDLERS_STATISTICS_REPLY_H

#include <cstdint>

#include "main/handlers/reply.h"
#include "vlm_table_records.h"

namespace sv
{

// Status -1003: the distinct values were cut short; the parts follow all
// the same.
constexpr VL_ERROR_CODE kDistinctValuesTruncated = -1003;

// Writes the status and the parts; `longest` is the longest text value's
// length. Returns the handler's result.
int answer_statistics(Server_Connection *conn, VL_ERROR_CODE status, int32_t mask,
                      const VL_STATS &statistics, int32_t longest);

} // namespace sv

#endif
