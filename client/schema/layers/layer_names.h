// The table and spatial-column arguments of the layer requests.
#ifndef VLM_SCHEMA_LAYERS_LAYER_NAMES_H
#define VLM_SCHEMA_LAYERS_LAYER_NAMES_H

#include "connection/request_frame.h"

namespace layer_names
{

// -65 for a NULL name, then -66 for an empty one.
inline VL_ERROR_CODE checked(const char *table, const char *column)
{
  if (table == nullptr || column == nullptr)
    return request_frame::invalid_pointer;
  return table[0] == '\0' || column[0] == '\0' ? request_frame::invalid_value : 0;
}

// Writes the table and the column: 0 or -10.
inline VL_ERROR_CODE sent(CHANLSYS *channel, const char *table, const char *column)
{
  return request_frame::all_sent(CH_write_string(channel, table) == 0 &&
                                 CH_write_string(channel, column) == 0);
}

} // namespace layer_names

#endif
