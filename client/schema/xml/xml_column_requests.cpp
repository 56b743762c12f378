// The XML column requests: create, alter, delete and describe.
#include "schema/xml/xml_record_access.h"
#include "schema/xml/xml_request_checks.h"
#include "vlm_channel_composite.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"

#include <cstdlib>
#include <cstring>

using namespace xml_records;
using namespace xml_requests;
using request_frame::all_sent;
using request_frame::network_error;
using request_frame::nothing;
using request_frame::run;

namespace
{

// The column's flags travel when the worker knows them. The channel holds
// only the release both ends speak (the client's own at most), so the
// worker's release decides here.
constexpr int32_t kLastReleaseWithoutColumnFlags = 91002;

bool flags_travel(const VL_CONNECTION *handle)
{
  return handle->release.release > kLastReleaseWithoutColumnFlags;
}

VL_ERROR_CODE sendable(const VL_CONNECTION *handle, const VL_XMLCOLUMNINFO *xmlcolumn)
{
  if (const VL_ERROR_CODE status = VLS_xmlcolumninfo_ok(xmlcolumn); status != 0)
    return status;
  if (xmlcolumn->index != nullptr)
    if (const VL_ERROR_CODE status = VLS_xmlindexinfo_ok(xmlcolumn->index); status != 0)
      return status;
  return release_ok(handle);
}

template <size_t N> bool fits(const char (&field)[N])
{
  return std::memchr(field, '\0', N) != nullptr;
}

VL_ERROR_CODE send_column(CHANLSYS *channel, const VL_CONNECTION *handle,
                          const VL_XMLCOLUMNINFO &column)
{
  if (!fits(column.table) || !fits(column.column) || !fits(column.config_keyword))
    return network_error;
  const bool sent = CH_write_long(channel, column.column_id) == 0 &&
                    CH_write_string(channel, column.table) == 0 &&
                    CH_write_string(channel, column.column) == 0 &&
                    CH_write_string(channel, column.config_keyword) == 0 &&
                    CH_write_long(channel, column.minimum_id) == 0 &&
                    (!flags_travel(handle) || CH_write_long(channel, column.flags) == 0) &&
                    CH_write_long(channel, column.index != nullptr ? 1 : 0) == 0 &&
                    (column.index == nullptr || CH_write_xml_index(channel, column.index) == 0);
  return all_sent(sent);
}

VL_ERROR_CODE send_names(CHANLSYS *channel, const char *table, const char *column)
{
  return all_sent(CH_write_string(channel, table) == 0 && CH_write_string(channel, column) == 0);
}

// A text of the worker into a field of `N` bytes; a longer one is refused.
template <size_t N> bool read_field(CHANLSYS *channel, char (&field)[N])
{
  char text[CH_STRING_BUFFER_SIZE];
  if (CH_read_string(channel, text) != 0)
    return false;
  const size_t length = strnlen(text, sizeof text);
  if (length >= N)
    return false;
  std::memcpy(field, text, length + 1);
  return true;
}

// The description the worker sent, over `column` (its template replaced
// by the one sent, or dropped), live again.
VL_ERROR_CODE read_column(CHANLSYS *channel, const VL_CONNECTION *handle, VL_XMLCOLUMNINFO *column)
{
  int32_t present = 0;
  bool read = CH_read_long(channel, &column->column_id) == 0 &&
              read_field(channel, column->table) && read_field(channel, column->column) &&
              read_field(channel, column->config_keyword) &&
              CH_read_long(channel, &column->minimum_id) == 0 &&
              (!flags_travel(handle) || CH_read_long(channel, &column->flags) == 0) &&
              CH_read_long(channel, &present) == 0;
  if (column->index != nullptr) {
    VLS_xmlindexinfo_release_tags(column->index);
    if (!read || present != 1) {
      std::free(column->index);
      column->index = nullptr;
    }
  }
  if (read && present == 1) {
    if (column->index == nullptr)
      column->index = static_cast<VL_XMLINDEXINFO *>(std::calloc(1, sizeof(VL_XMLINDEXINFO)));
    if (column->index == nullptr)
      return request_frame::client_memory;
    const VL_ERROR_CODE status = CH_read_xml_index(channel, column->index);
    std::memcpy(column->index->tag, kIndexTag, sizeof kIndexTag);
    if (status != 0)
      return status == request_frame::no_memory_internal ? request_frame::client_memory
                                                         : network_error;
  }
  return read ? 0 : network_error;
}

} // namespace

extern "C" VL_ERROR_CODE VL_xmlcolumn_create_API(VL_CONNECTION *handle,
                                                 const VL_XMLCOLUMNINFO *xmlcolumn)
{
  return run(
      handle, XmlColumnCreate, [&] { return sendable(handle, xmlcolumn); },
      [&](CHANLSYS *channel) { return send_column(channel, handle, *xmlcolumn); }, nothing);
}

extern "C" VL_ERROR_CODE VL_xmlcolumn_alter_API(VL_CONNECTION *handle,
                                                const VL_XMLCOLUMNINFO *xmlcolumn)
{
  return run(
      handle, XmlColumnAlter, [&] { return sendable(handle, xmlcolumn); },
      [&](CHANLSYS *channel) { return send_column(channel, handle, *xmlcolumn); }, nothing);
}

extern "C" VL_ERROR_CODE VL_xmlcolumn_delete_API(VL_CONNECTION *handle, const char *table,
                                                 const char *column)
{
  return run(
      handle, XmlColumnDelete,
      [&] {
        if (const VL_ERROR_CODE status = table_and_column(table, column); status != 0)
          return status;
        return release_ok(handle);
      },
      [&](CHANLSYS *channel) { return send_names(channel, table, column); }, nothing);
}

extern "C" VL_ERROR_CODE VL_xmlcolumn_get_info_API(VL_CONNECTION *handle, const char *table,
                                                   const char *column, VL_XMLCOLUMNINFO *xmlcolumn)
{
  return run(
      handle, XmlColumnGetInfo,
      [&] {
        if (const VL_ERROR_CODE status = VLS_xmlcolumninfo_ok(xmlcolumn); status != 0)
          return status;
        if (const VL_ERROR_CODE status = table_and_column(table, column); status != 0)
          return status;
        return release_ok(handle);
      },
      [&](CHANLSYS *channel) { return send_names(channel, table, column); },
      [&](CHANLSYS *channel) -> VL_ERROR_CODE {
        const VL_ERROR_CODE status = read_column(channel, handle, xmlcolumn);
        std::memcpy(xmlcolumn->tag, kColumnTag, sizeof kColumnTag);
        return status;
      });
}
