// Statistics of a column's values over the rows of a query: asked on a
// connection (an SQL construct, request 14) or on a stream (a query
// description, request 189), read into a record the caller frees.
#include "connection/request_frame.h"
#include "vlm_channel_composite.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_queryinfo_api.h"
#include "vlm_request.h"
#include "vlm_table_api.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

using request_frame::invalid_pointer;
using request_frame::invalid_value;
using request_frame::network_error;

namespace
{

constexpr VL_ERROR_CODE stream_busy = -52;
constexpr VL_ERROR_CODE client_memory = request_frame::client_memory;
// The longest distinct text a slot takes, in characters.
constexpr int32_t longest_distinct_text = CH_STRING_BUFFER_SIZE - 1;

bool is_text(int32_t type)
{
  return type == VL_STRING_TYPE || type == VL_NSTRING_TYPE;
}

// The checks both variants make of the column, mask and bound.
VL_ERROR_CODE column_and_mask(const char *column, int32_t mask, int32_t max_distinct)
{
  if (mask <= 0 || max_distinct < 0 || (column[0] == '\0' && mask != VL_STATS_COUNT))
    return invalid_value;
  return 0;
}

VL_ERROR_CODE construct_ok(const VL_SQL_CONSTRUCT *construct)
{
  if (construct == nullptr || construct->tables == nullptr)
    return invalid_pointer;
  if (construct->num_tables <= 0)
    return invalid_value;
  for (int32_t i = 0; i < construct->num_tables; ++i) {
    if (construct->tables[i] == nullptr)
      return invalid_pointer;
    if (construct->tables[i][0] == '\0')
      return invalid_value;
  }
  return 0;
}

VL_ERROR_CODE read_float_part(CHANLSYS *channel, int32_t mask, int32_t bit, double &value)
{
  return (mask & bit) == 0 || CH_read_lfloat(channel, &value) == 0 ? 0 : network_error;
}

// One distinct value as it arrives, its text apart until the block that
// holds every text is made.
struct Arrived {
  VL_DISTINCT_VALUE entry{};
  std::vector<unsigned char> text;
};

// A text of at most `longest` characters, kept with its NUL.
VL_ERROR_CODE read_text(CHANLSYS *channel, int32_t longest, std::vector<unsigned char> &text)
{
  char buffer[CH_STRING_BUFFER_SIZE];
  if (CH_read_string(channel, buffer) != 0)
    return network_error;
  const size_t length = strnlen(buffer, sizeof buffer);
  if (length > static_cast<size_t>(longest))
    return network_error;
  text.assign(buffer, buffer + length + 1);
  return 0;
}

VL_ERROR_CODE read_ntext(CHANLSYS *channel, int32_t longest, std::vector<unsigned char> &text)
{
  std::vector<uint16_t> buffer(static_cast<size_t>(longest) + 1);
  if (CH_read_nstring(channel, buffer.data(), longest + 1) != 0)
    return network_error;
  const auto *bytes = reinterpret_cast<const unsigned char *>(buffer.data());
  text.assign(bytes, bytes + buffer.size() * sizeof(uint16_t));
  return 0;
}

VL_ERROR_CODE read_value(CHANLSYS *channel, int32_t type, int32_t longest, Arrived &value)
{
  switch (type) {
  case VL_INT32_TYPE:
    return CH_read_long(channel, &value.entry.value.integer) == 0 ? 0 : network_error;
  case VL_FLOAT64_TYPE:
    return CH_read_lfloat(channel, &value.entry.value.number) == 0 ? 0 : network_error;
  case VL_STRING_TYPE:
    return read_text(channel, longest, value.text);
  case VL_DATE_TYPE:
    return CH_read_date(channel, &value.entry.value.date) == 0 ? 0 : network_error;
  case VL_NSTRING_TYPE:
    return read_ntext(channel, longest, value.text);
  default:
    return 0;
  }
}

// The entries that arrived, in one array, their texts in one block of
// slots of `longest` + 1 characters, entry i pointing at slot i.
VL_ERROR_CODE keep(const std::vector<Arrived> &arrived, int32_t longest,
                   VL_DISTINCT_STATS &distinct)
{
  if (arrived.empty())
    return 0;
  auto *values =
      static_cast<VL_DISTINCT_VALUE *>(std::calloc(arrived.size(), sizeof(VL_DISTINCT_VALUE)));
  if (values == nullptr)
    return client_memory;
  unsigned char *block = nullptr;
  size_t slot = 0;
  if (is_text(distinct.type)) {
    const size_t unit = distinct.type == VL_STRING_TYPE ? sizeof(char) : sizeof(uint16_t);
    slot = (static_cast<size_t>(longest) + 1) * unit;
    if (arrived.size() > SIZE_MAX / slot ||
        (block = static_cast<unsigned char *>(std::calloc(arrived.size(), slot))) == nullptr) {
      std::free(values);
      return client_memory;
    }
  }
  for (size_t i = 0; i < arrived.size(); ++i) {
    values[i] = arrived[i].entry;
    if (block == nullptr)
      continue;
    unsigned char *at = block + i * slot;
    std::memcpy(at, arrived[i].text.data(), std::min(arrived[i].text.size(), slot));
    if (distinct.type == VL_STRING_TYPE)
      values[i].value.text = reinterpret_cast<char *>(at);
    else
      values[i].value.ntext = reinterpret_cast<uint16_t *>(at);
  }
  distinct.values = values;
  distinct.count = static_cast<int32_t>(arrived.size());
  return 0;
}

// The distinct block. The entries are kept as they arrive, so a count the
// worker announces costs nothing until its entries come; a read that fails
// still hands over the entries before it.
VL_ERROR_CODE read_distinct(CHANLSYS *channel, VL_DISTINCT_STATS &distinct)
{
  int32_t count = 0;
  if (CH_read_long(channel, &count) != 0 || CH_read_long(channel, &distinct.type) != 0)
    return network_error;
  if (count <= 0)
    return 0;
  int32_t longest = 0;
  if (is_text(distinct.type) &&
      (CH_read_long(channel, &longest) != 0 || longest < 0 || longest > longest_distinct_text))
    return network_error;
  std::vector<Arrived> arrived;
  VL_ERROR_CODE status = 0;
  try {
    for (int32_t i = 0; i < count && status == 0; ++i) {
      Arrived value;
      status = CH_read_long(channel, &value.entry.rows) == 0
                   ? read_value(channel, distinct.type, longest, value)
                   : network_error;
      if (status == 0)
        arrived.push_back(std::move(value));
    }
  } catch (const std::bad_alloc &) {
    status = client_memory;
  }
  const VL_ERROR_CODE kept = keep(arrived, longest, distinct);
  return status != 0 ? status : kept;
}

// The parts the mask asks for, into a new record in *stats.
VL_ERROR_CODE read_answer(CHANLSYS *channel, int32_t mask, VL_STATS **stats)
{
  auto *record = static_cast<VL_STATS *>(std::calloc(1, sizeof(VL_STATS)));
  if (record == nullptr)
    return client_memory;
  *stats = record;
  if ((mask & VL_STATS_DISTINCT) != 0) {
    record->distinct = static_cast<VL_DISTINCT_STATS *>(std::calloc(1, sizeof(VL_DISTINCT_STATS)));
    if (record->distinct == nullptr)
      return client_memory;
  }
  if (const VL_ERROR_CODE status = read_float_part(channel, mask, VL_STATS_MIN, record->min);
      status != 0)
    return status;
  if (const VL_ERROR_CODE status =
          read_float_part(channel, mask, VL_STATS_AVERAGE, record->average);
      status != 0)
    return status;
  if (const VL_ERROR_CODE status = read_float_part(channel, mask, VL_STATS_MAX, record->max);
      status != 0)
    return status;
  if (const VL_ERROR_CODE status =
          read_float_part(channel, mask, VL_STATS_STD_DEV, record->std_dev);
      status != 0)
    return status;
  if ((mask & VL_STATS_COUNT) != 0 && CH_read_long(channel, &record->count) != 0)
    return network_error;
  return record->distinct != nullptr ? read_distinct(channel, *record->distinct) : 0;
}

// The status and, for 0 and the truncation warning, the answer.
VL_ERROR_CODE status_and_answer(CHANLSYS *channel, int32_t mask, VL_STATS **stats)
{
  VL_ERROR_CODE status = 0;
  if (CH_read_long(channel, &status) != 0)
    return network_error;
  if (status != 0 && status != VL_STATS_DISTINCT_TRUNCATED)
    return status;
  const VL_ERROR_CODE read = read_answer(channel, mask, stats);
  return read != 0 ? read : status;
}

VL_ERROR_CODE table_checks(const char *column, int32_t mask, const VL_SQL_CONSTRUCT *construct,
                           int32_t max_distinct, VL_STATS **stats)
{
  if (stats == nullptr)
    return invalid_pointer;
  *stats = nullptr;
  if (column == nullptr || construct == nullptr || construct->tables == nullptr)
    return invalid_pointer;
  if (const VL_ERROR_CODE status = column_and_mask(column, mask, max_distinct); status != 0)
    return status;
  return construct_ok(construct);
}

VL_ERROR_CODE stream_checks(const VL_STREAM &stream, const char *column, int32_t mask,
                            const VL_QUERYINFO *query_info, int32_t max_distinct,
                            VL_STATS **stats)
{
  if (column == nullptr || stats == nullptr)
    return invalid_pointer;
  *stats = nullptr;
  if (const VL_ERROR_CODE status = column_and_mask(column, mask, max_distinct); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_query_info_ok(query_info); status != 0)
    return status;
  if (const VL_ERROR_CODE status = construct_ok(query_info->construct); status != 0)
    return status;
  return stream.state > 1 ? stream_busy : 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_table_calculate_stats_API(VL_CONNECTION *handle, const char *column,
                                                      int32_t mask,
                                                      const VL_SQL_CONSTRUCT *construct,
                                                      int32_t max_distinct, VL_STATS **stats)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  CHANLSYS *channel = handle->channel;
  VL_ERROR_CODE status = table_checks(column, mask, construct, max_distinct, stats);
  if (status == 0 && CH_construct_fits(channel, construct) == 0)
    status = invalid_value;
  if (status == 0)
    status = VLS_srvr_command(channel, AttributeStats);
  if (status == 0)
    status = request_frame::all_sent(CH_write_dynamic_string(channel, column) == 0 &&
                                     CH_write_long(channel, mask) == 0 &&
                                     CH_write_construct(channel, construct) == 0 &&
                                     CH_write_long(channel, max_distinct) == 0);
  if (status == 0)
    status = status_and_answer(channel, mask, stats);
  return VLS_connection_return(handle, status, 1);
}

extern "C" VL_ERROR_CODE VL_stream_calculate_table_statistics_API(VL_STREAM *stream,
                                                                  const char *column, int32_t mask,
                                                                  const VL_QUERYINFO *query_info,
                                                                  int32_t max_distinct,
                                                                  VL_STATS **stats)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  CHANLSYS *channel = stream->connection->channel;
  VL_ERROR_CODE status = stream_checks(*stream, column, mask, query_info, max_distinct, stats);
  if (status == 0 && CH_query_info_fits(channel, query_info) == 0)
    status = invalid_value;
  if (status == 0)
    status = VLS_srvr_command(channel, StreamCalcAttributeStats);
  if (status == 0)
    status = request_frame::all_sent(CH_write_long(channel, stream->server_stream_id) == 0 &&
                                     CH_write_dynamic_string(channel, column) == 0 &&
                                     CH_write_long(channel, mask) == 0 &&
                                     CH_write_query_info(channel, query_info) == 0 &&
                                     CH_write_long(channel, max_distinct) == 0);
  if (status == 0)
    status = status_and_answer(channel, mask, stats);
  return VLS_stream_return(stream, status, 1);
}

extern "C" void VL_table_free_stats_API(VL_STATS *stats)
{
  if (stats == nullptr)
    return;
  if (VL_DISTINCT_STATS *distinct = stats->distinct; distinct != nullptr) {
    if (is_text(distinct->type) && distinct->values != nullptr && distinct->count > 0)
      std::free(distinct->type == VL_STRING_TYPE
                    ? static_cast<void *>(distinct->values[0].value.text)
                    : static_cast<void *>(distinct->values[0].value.ntext));
    std::free(distinct->values);
    std::free(distinct);
  }
  std::free(stats);
}
