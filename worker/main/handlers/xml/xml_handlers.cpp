// Handlers of the XML index template and XML column requests.
#include "main/handlers/handler_checks.h"
#include "main/handlers/handler_table.h"
#include "main/handlers/list_reply.h"
#include "main/handlers/reply.h"
#include "main/handlers/request.h"
#include "main/handlers/xml/request_xml.h"
#include "main/handlers/xml/xml_operations.h"
#include "schema/connection_services.h"
#include "schema/xml_tag_names.h"
#include "vlm_channel_composite.h"
#include "vlm_channel_records.h"

namespace
{

// Request strings: an index name with its owner, a qualified table, a
// column.
constexpr size_t kIndexNameField = 66;
constexpr size_t kXmlTableField = 227;
constexpr size_t kXmlColumnField = 33;

SV_XML_OPERATIONS &ops()
{
  return SV_xml_operations;
}

// Sends an index after its status of 0; a failed write adds a second
// status -10.
int answer_index(Server_Connection *conn, VL_ERROR_CODE status, const VL_XMLINDEXINFO &index)
{
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.record(CH_write_xml_index, index);
  return sv::with_second_status(conn, reply);
}

// 219 alters and 220 creates a template.
int xml_index_change_request(Server_Connection *conn)
{
  clear_connection_error(conn);
  sv::Request request(conn);
  sv::XmlIndex index;
  sv::read_xml_index(conn, request, index.value);
  if (!request.ok())
    return request.answer_refusal();
  if (conn->command == 219)
    return sv::answer(conn, ops().index_alter(conn, &index.value));
  VL_ERROR_CODE status = sv::check_identifiers(conn, {index.value.index_name});
  if (status == 0)
    status = ops().index_create(conn, &index.value);
  return sv::answer(conn, status);
}

int xml_index_delete_request(Server_Connection *conn)
{
  clear_connection_error(conn);
  sv::Request request(conn);
  char name[kIndexNameField] = "";
  if (!request.string(name, sizeof name).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().index_delete(conn, name));
}

int xml_index_get_request(Server_Connection *conn)
{
  clear_connection_error(conn);
  sv::Request request(conn);
  char name[kIndexNameField] = "";
  if (!request.string(name, sizeof name).ok())
    return request.answer_refusal();
  sv::XmlIndex index;
  VL_ERROR_CODE status = ops().index_get_info(conn, name, &index.value);
  if (status == 0)
    status = xmlindex_fromWCHAR(conn, &index.value);
  return answer_index(conn, status, index.value);
}

int xml_index_list_request(Server_Connection *conn)
{
  clear_connection_error(conn);
  int32_t count = 0;
  VL_XMLINDEXINFO *list = nullptr;
  VL_ERROR_CODE status = ops().index_get_list(conn, &count, &list);
  for (int32_t i = 0; status == 0 && i < count; ++i)
    status = xmlindex_fromWCHAR(conn, &list[i]);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0) {
    reply.long_value(count);
    for (int32_t i = 0; i < count && reply.ok(); ++i)
      reply.record(CH_write_xml_index, list[i]);
  }
  ops().index_free_list(count, list);
  return sv::with_second_status(conn, reply);
}

int xml_index_from_doc_request(Server_Connection *conn)
{
  sv::Request request(conn);
  sv::XmlDocument document;
  sv::XmlIndex index;
  sv::read_xml_document(conn, request, document.value);
  sv::read_xml_index(conn, request, index.value);
  if (!request.ok())
    return request.answer_refusal();
  VL_ERROR_CODE status = xmlindex_toWCHAR(conn, &index.value);
  if (status == 0)
    status = ops().index_from_doc(conn, &document.value, &index.value);
  if (status == 0)
    status = xmlindex_fromWCHAR(conn, &index.value);
  return answer_index(conn, status, index.value);
}

int xml_update_text_index_request(Server_Connection *conn)
{
  clear_connection_error(conn);
  sv::Request request(conn);
  char table[kXmlTableField] = "";
  char column[kXmlColumnField] = "";
  if (!request.string(table, sizeof table).string(column, sizeof column).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().index_update_text_index(conn, table, column));
}

int xml_tag_conflicts_request(Server_Connection *conn)
{
  sv::Request request(conn);
  sv::XmlDocument document;
  sv::XmlIndex index;
  sv::read_xml_document(conn, request, document.value);
  sv::read_xml_index(conn, request, index.value);
  // A request that did not arrive is not answered.
  if (request.status() == sv::kNetworkError)
    return sv::kNetworkError;
  if (!request.ok())
    return request.answer_refusal();
  int32_t count = 0;
  VL_XMLTAGINFO *tags = nullptr;
  VL_ERROR_CODE status = xmlindex_toWCHAR(conn, &index.value);
  if (status == 0)
    status = ops().tag_conflicts(conn, &document.value, &index.value, &count, &tags);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0) {
    reply.long_value(count);
    if (count > 0)
      reply.list(CH_write_xml_tag_array, tags, count);
  }
  ops().free_tag_conflicts(tags);
  return reply.result();
}

// 225 alters and 226 creates a column.
int xml_column_change_request(Server_Connection *conn)
{
  clear_connection_error(conn);
  sv::Request request(conn);
  sv::XmlColumn column;
  sv::read_xml_column(conn, request, column.value);
  if (!request.ok())
    return request.answer_refusal();
  return sv::answer(conn, conn->command == 225 ? ops().column_alter(conn, &column.value)
                                               : ops().column_create(conn, &column.value));
}

int xml_column_delete_request(Server_Connection *conn)
{
  clear_connection_error(conn);
  sv::Request request(conn);
  char table[kXmlTableField] = "";
  char column[kXmlColumnField] = "";
  if (!request.string(table, sizeof table).string(column, sizeof column).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().column_delete(conn, table, column));
}

int xml_column_get_request(Server_Connection *conn)
{
  clear_connection_error(conn);
  sv::Request request(conn);
  char table[kXmlTableField] = "";
  char column[kXmlColumnField] = "";
  if (!request.string(table, sizeof table).string(column, sizeof column).ok())
    return request.answer_refusal();
  sv::XmlColumn found;
  VL_ERROR_CODE status = ops().column_get_info(conn, table, column, &found.value);
  if (status == 0)
    status = xmlindex_fromWCHAR(conn, found.value.index);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.record(CH_write_xml_column, found.value);
  return reply.result();
}

const SV_HANDLER_ENTRY entries[] = {
    {219, xml_index_change_request},      {220, xml_index_change_request},
    {221, xml_index_delete_request},      {222, xml_index_get_request},
    {223, xml_index_list_request},        {224, xml_index_from_doc_request},
    {225, xml_column_change_request},     {226, xml_column_change_request},
    {227, xml_column_delete_request},     {228, xml_column_get_request},
    {257, xml_update_text_index_request}, {258, xml_tag_conflicts_request},
};
const SV_HandlerGroup group(entries);

} // namespace
