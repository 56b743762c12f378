// The XML column requests: create, alter, delete and describe.
#include "schema/xml/xml_record_access.h"
#include "schema/xml/xml_request_checks.h"
#include "vlm_channel_composite.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"

#include <cstring>

using namespace xml_records;
using namespace xml_requests;
using request_frame::all_sent;
using request_frame::network_error;
using request_frame::nothing;
using request_frame::run;
using request_frame::sent;

namespace
{

VL_ERROR_CODE sendable(const VL_CONNECTION *handle, const VL_XMLCOLUMNINFO *xmlcolumn)
{
  if (const VL_ERROR_CODE status = VLS_xmlcolumninfo_ok(xmlcolumn); status != 0)
    return status;
  if (xmlcolumn->index != nullptr)
    if (const VL_ERROR_CODE status = VLS_xmlindexinfo_ok(xmlcolumn->index); status != 0)
      return status;
  return release_ok(handle);
}

VL_ERROR_CODE send_names(CHANLSYS *channel, const char *table, const char *column)
{
  return all_sent(CH_write_string(channel, table) == 0 && CH_write_string(channel, column) == 0);
}

} // namespace

extern "C" VL_ERROR_CODE VL_xmlcolumn_create_API(VL_CONNECTION *handle,
                                                 const VL_XMLCOLUMNINFO *xmlcolumn)
{
  return run(
      handle, XmlColumnCreate, [&] { return sendable(handle, xmlcolumn); },
      [&](CHANLSYS *channel) { return sent(CH_write_xml_column(channel, xmlcolumn)); }, nothing);
}

extern "C" VL_ERROR_CODE VL_xmlcolumn_alter_API(VL_CONNECTION *handle,
                                                const VL_XMLCOLUMNINFO *xmlcolumn)
{
  return run(
      handle, XmlColumnAlter, [&] { return sendable(handle, xmlcolumn); },
      [&](CHANLSYS *channel) { return sent(CH_write_xml_column(channel, xmlcolumn)); }, nothing);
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
        const VL_ERROR_CODE status = CH_read_xml_column(channel, xmlcolumn);
        std::memcpy(xmlcolumn->tag, kColumnTag, sizeof kColumnTag);
        if (xmlcolumn->index != nullptr)
          std::memcpy(xmlcolumn->index->tag, kIndexTag, sizeof kIndexTag);
        return status == 0 ? 0 : network_error;
      });
}
