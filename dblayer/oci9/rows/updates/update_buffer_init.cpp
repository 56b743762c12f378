// The value slots of an update's columns, and its XML columns.
#include <strings.h>

#include <cstdio>
#include <cstdlib>

#include "core/instance.h"
#include "core/stream/stream.h"
#include "rows/updates/update_state.h"
#include "rows/values/row_values.h"
#include "vlm_dbupdates.h"
#include "vlm_row.h"
#include "xml/xml_doc_handle.h"
#include "xml/xml_documents.h"

namespace
{

// The update's XML columns with their XML column ids from the stream's
// document handle and their places among the update columns. 0; -12; -343
// for a column the handle does not know.
int32_t list_xml_columns(DB_STREAM *stream, int16_t count, const VL_COLUMN_DEF *columns)
{
  DB_STREAM_UPDATE &update = stream->update;
  std::free(update.xml_columns);
  update.xml_columns = nullptr;
  update.xml_count = 0;
  const XmlDocHandle *handle = stream->xml_handle;
  auto *listed =
      static_cast<DB_UPDATE_XML_COLUMN *>(std::calloc(count, sizeof(DB_UPDATE_XML_COLUMN)));
  if (!listed)
    return -12;
  int32_t n = 0;
  for (int16_t k = 0; k < count; ++k) {
    if (columns[k].vlm_type != VL_XML_TYPE)
      continue;
    const XmlDocColumn *known = nullptr;
    for (const XmlDocColumn &column : handle->columns)
      if (strcasecmp(column.name, columns[k].column_name) == 0)
        known = &column;
    if (!known) {
      std::free(listed);
      return -343;
    }
    DB_UPDATE_XML_COLUMN &entry = listed[n++];
    std::snprintf(entry.owner, sizeof entry.owner, "%s", handle->owner);
    std::snprintf(entry.table, sizeof entry.table, "%s", handle->table);
    std::snprintf(entry.column, sizeof entry.column, "%s", known->name);
    entry.xml_column_id = known->xml_column_id;
    entry.column_index = k;
  }
  update.xml_columns = listed;
  update.xml_count = n;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE DB_stream_init_update_buffer(DB_STREAM *stream, int16_t column_count,
                                                      const VL_COLUMN_DEF *columns)
{
  bool xml = false;
  for (int16_t k = 0; k < column_count; ++k) {
    const int32_t type = columns[k].vlm_type;
    if (type < VL_INT16_TYPE || type > VL_NCLOB_TYPE) {
      VLS_print_vlmerr(stream->instance->log, 0,
                       "DB_init_update_buffer::Invalid column data type (%d)\n", type);
      return -114;
    }
    xml = xml || type == VL_XML_TYPE;
  }
  if (xml) {
    if (int32_t status =
            db_init_insert_update_xml_handle(stream, stream->layer_owner, stream->layer_table);
        status != 0) {
      return status;
    }
  }
  int32_t status = db_row_values_allocate(stream, columns, column_count, 1);
  if (status == 0 && xml)
    status = list_xml_columns(stream, column_count, columns);
  if (status != 0)
    return status;
  int16_t &shape = stream->row_values.shape_column;
  shape = -1;
  for (int16_t k = 0; k < column_count; ++k) {
    if (columns[k].vlm_type == VL_SHAPE_TYPE)
      shape = k;
  }
  return 0;
}
