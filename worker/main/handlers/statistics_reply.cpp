// The statistics reply by the client's mask.
#include "main/handlers/statistics_reply.h"

#include "vlm_channel_values.h"
#include "vlm_row.h"

namespace sv
{

namespace
{

constexpr int32_t kMin = 0x1, kAverage = 0x2, kMax = 0x4, kStdDev = 0x8, kCount = 0x10,
                  kDistinct = 0x20;

void write_value(Reply &reply, int32_t type, const VL_DISTINCT_VALUE &entry)
{
  switch (type) {
  case VL_INT32_TYPE:
    reply.long_value(entry.value.integer);
    break;
  case VL_FLOAT64_TYPE:
    reply.lfloat(entry.value.number);
    break;
  case VL_STRING_TYPE:
    reply.string(entry.value.text ? entry.value.text : "");
    break;
  case VL_DATE_TYPE:
    reply.record(CH_write_date, entry.value.date);
    break;
  case VL_NSTRING_TYPE: {
    static const uint16_t empty = 0;
    reply.record(CH_write_nstring, entry.value.ntext ? *entry.value.ntext : empty);
    break;
  }
  default:
    break;
  }
}

} // namespace

int answer_statistics(Server_Connection *conn, VL_ERROR_CODE status, int32_t mask,
                      const VL_STATS &statistics, int32_t longest)
{
  Reply reply(conn);
  reply.status(status);
  if (status != 0 && status != kDistinctValuesTruncated)
    return reply.result();
  if (mask & kMin)
    reply.lfloat(statistics.min);
  if (mask & kAverage)
    reply.lfloat(statistics.average);
  if (mask & kMax)
    reply.lfloat(statistics.max);
  if (mask & kStdDev)
    reply.lfloat(statistics.std_dev);
  if (mask & kCount)
    reply.long_value(statistics.count);
  if (mask & kDistinct) {
    const VL_DISTINCT_STATS *distinct = statistics.distinct;
    if (!distinct) {
      reply.long_value(0);
      return reply.result();
    }
    reply.long_value(distinct->count).long_value(distinct->type);
    const bool texts = distinct->type == VL_STRING_TYPE || distinct->type == VL_NSTRING_TYPE;
    if (distinct->count > 0 && texts)
      reply.long_value(longest);
    for (int32_t i = 0; i < distinct->count && reply.ok(); ++i) {
      reply.long_value(distinct->values[i].rows);
      write_value(reply, distinct->type, distinct->values[i]);
    }
  }
  return reply.result();
}

} // namespace sv
