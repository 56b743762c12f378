// The XML columns of a write: each column's XML column id, found once when
// the write is set up, and a new document id for each document of a row.
#include <cstdlib>

#include "schema/server_callbacks.h"
#include "streams/writes/row_writes.h"
#include "vlm_dbinstance.h"
#include "vlm_dbxml.h"
#include "vlm_row.h"
#include "vlm_xmldoc.h"

namespace
{

constexpr VL_ERROR_CODE kNoMemory = -12;

VL_ERROR_CODE instance_failure(Server_Stream *stream, VL_ERROR_CODE status)
{
  stream->error = DB_instance_get_xerr(stream->connection->dbms);
  stream->error.vlm_error = status;
  return status;
}

} // namespace

extern "C" {

VL_ERROR_CODE S_setup_xml_columns(Server_Stream *stream, const char *table)
{
  std::free(stream->xml_column_ids);
  stream->xml_column_ids = nullptr;
  const Row_Pointers &row = stream->row;
  bool any = false;
  for (int16_t i = 0; i < row.num_columns && !any; ++i)
    any = row.columns[i].vlm_type == VL_XML_TYPE;
  if (!any)
    return 0;
  stream->xml_column_ids = static_cast<int32_t *>(std::calloc(row.num_columns, sizeof(int32_t)));
  if (!stream->xml_column_ids)
    return kNoMemory;
  for (int16_t i = 0; i < row.num_columns; ++i) {
    if (row.columns[i].vlm_type != VL_XML_TYPE)
      continue;
    VL_XMLCOLUMNINFO info{};
    const VL_ERROR_CODE status =
        DB_xmlcolumn_get_info(stream->connection->dbms, table, row.columns[i].column_name, &info);
    DB_xmlcolumn_free_index(&info);
    if (status != 0)
      return instance_failure(stream, status);
    stream->xml_column_ids[i] = info.column_id;
  }
  return 0;
}

VL_ERROR_CODE S_new_xml_ids(Server_Stream *stream)
{
  const Row_Pointers &row = stream->row;
  if (!stream->xml_column_ids)
    return 0;
  for (int16_t i = 0; i < row.num_columns; ++i) {
    if (row.columns[i].vlm_type != VL_XML_TYPE || !row.values[i])
      continue;
    auto *document = static_cast<VL_XMLDOC *>(row.values[i]);
    document->doc_id = 0;
    if (row.indicators[i] != VL_IND_VALUE)
      continue;
    int32_t first = 0;
    const VL_ERROR_CODE status =
        table_get_xml_id_range(stream->connection, stream->xml_column_ids[i], &first, 1);
    if (status != 0)
      return instance_failure(stream, status);
    document->doc_id = first;
  }
  return 0;
}

} // extern "C"
