// The checks and the wire form of a query's columns and construct.
#include "connection/query/query_steps.h"

#include "vlm_channel_composite.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_query_api.h"

#include <cstring>

namespace
{

// null -65, empty -66, else 0.
VL_ERROR_CODE check_name(const char *name)
{
  if (name == nullptr)
    return querysteps::invalid_pointer;
  return name[0] == '\0' ? querysteps::invalid_value : 0;
}

// The record a worker of release 90000 or later is sent.
VL_QUERYINFO sent_info(const VL_STREAM &stream, int16_t num_attributes, char **columns,
                       const VL_SQL_CONSTRUCT *construct)
{
  VL_QUERYINFO info{};
  info.num_columns = num_attributes;
  info.columns = columns;
  info.construct = const_cast<VL_SQL_CONSTRUCT *>(construct);
  info.num_params = stream.row.num_params;
  info.param_descs = stream.row.param_defs;
  info.param_values = stream.row.param_values;
  return info;
}

// Whether the query's form for the stream's worker carries every name
// whole: a name it could not carry would cut the request short.
bool query_fits(const VL_STREAM &stream, int16_t num_attributes, char *const *columns,
                const VL_SQL_CONSTRUCT *construct)
{
  const CHANLSYS *channel = stream.connection->channel;
  auto **names = const_cast<char **>(columns);
  if (querysteps::peer_release(stream) >= querysteps::release_90) {
    const VL_QUERYINFO info = sent_info(stream, num_attributes, names, construct);
    return CH_query_info_fits(channel, &info) != 0;
  }
  for (int16_t i = 0; i < num_attributes; ++i)
    if (std::strlen(columns[i]) >= VL_QUERYINFO_COLUMN_SIZE)
      return false;
  return CH_construct_fits(channel, construct) != 0;
}

} // namespace

VL_ERROR_CODE querysteps::check_query(const VL_STREAM &stream, int16_t num_attributes,
                                      char *const *columns, const VL_SQL_CONSTRUCT *construct)
{
  if (num_attributes < 1 || num_attributes > VLS_QUERY_MAX_COLUMNS)
    return invalid_value;
  if (columns == nullptr || columns[0] == nullptr || construct == nullptr)
    return invalid_pointer;
  if (construct->num_tables <= 0)
    return invalid_value;
  if (construct->tables == nullptr)
    return invalid_pointer;
  for (int32_t i = 0; i < construct->num_tables; ++i)
    if (const VL_ERROR_CODE status = check_name(construct->tables[i]); status != 0)
      return status;
  for (int16_t i = 0; i < num_attributes; ++i)
    if (const VL_ERROR_CODE status = check_name(columns[i]); status != 0)
      return status;
  if (!query_fits(stream, num_attributes, columns, construct))
    return invalid_value;
  return stream.state >= VL_STREAM_STATE_SET_UP ? stream_in_progress : 0;
}

VL_ERROR_CODE querysteps::write_query(VL_STREAM &stream, int16_t num_attributes, char **columns,
                                      const VL_SQL_CONSTRUCT *construct)
{
  CHANLSYS *channel = stream.connection->channel;
  if (peer_release(stream) >= release_90) {
    const VL_QUERYINFO info = sent_info(stream, num_attributes, columns, construct);
    return wire_status(CH_write_query_info(channel, &info));
  }
  if (CH_write_short(channel, num_attributes) != 0)
    return network_error;
  for (int16_t i = 0; i < num_attributes; ++i)
    if (CH_write_dynamic_string(channel, columns[i]) != 0)
      return network_error;
  return wire_status(CH_write_construct(channel, construct));
}
