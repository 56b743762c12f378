// The checks the XML template and column requests share: the worker's
// release and the lengths of the names they send.
#ifndef VLM_SCHEMA_XML_REQUEST_CHECKS_H
#define VLM_SCHEMA_XML_REQUEST_CHECKS_H

#include "connection/request_frame.h"
#include "vlm_connection.h"

#include <cstring>

namespace xml_requests
{

inline constexpr VL_ERROR_CODE kNotSupportedByRelease = -88;
inline constexpr int32_t kFirstRelease = 90000;
// Sizes of the fields the worker reads the names into.
inline constexpr size_t kIndexNameField = 66;
inline constexpr size_t kTableField = 227;
inline constexpr size_t kColumnField = 33;

inline VL_ERROR_CODE release_ok(const VL_CONNECTION *handle)
{
  return handle->release.release < kFirstRelease ? kNotSupportedByRelease : 0;
}

// -65 for none, -66 for an empty name or one that does not fit `field`.
inline VL_ERROR_CODE name_fits(const char *name, size_t field)
{
  if (name == nullptr)
    return request_frame::invalid_pointer;
  const size_t length = strnlen(name, field);
  return length == 0 || length >= field ? request_frame::invalid_value : 0;
}

// A table and a column as the delete, describe and text-index requests
// send them.
inline VL_ERROR_CODE table_and_column(const char *table, const char *column)
{
  if (table == nullptr || column == nullptr)
    return request_frame::invalid_pointer;
  if (const VL_ERROR_CODE status = name_fits(table, kTableField); status != 0)
    return status;
  return name_fits(column, kColumnField);
}

} // namespace xml_requests

#endif
