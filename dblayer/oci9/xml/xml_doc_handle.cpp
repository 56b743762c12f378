// The XML column handle of a stream: its release, and the XML columns
// among a select list.
#include "xml/xml_doc_handle.h"

#include <cstring>

#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "tables/xml_columns/xml_column_cache.h"
#include "xml/reads/document_reader.h"
#include "xml/writes/document_writer.h"

XmlDocHandle::~XmlDocHandle()
{
  delete writes;
  db_xml_free_read_state(reads);
}

void db_stream_free_xml_handle(DB_STREAM *stream)
{
  delete stream->xml_handle;
  stream->xml_handle = nullptr;
}

int32_t db_is_xml_column(DB_STREAM *stream, const char *name, int32_t position)
{
  XmlDocHandle *handle = stream->xml_handle;
  if (!handle || !name)
    return 0;
  char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE], column[DB_COLUMN_NAME_SIZE];
  db_parse_column_name(stream->instance, name, stream->default_owner, nullptr, owner, table,
                       column);
  if (table[0] != '\0' &&
      (std::strcmp(owner, handle->owner) != 0 || std::strcmp(table, handle->table) != 0)) {
    return 0;
  }
  for (XmlDocColumn &xml : handle->columns) {
    if (std::strcmp(column, xml.name) == 0) {
      xml.stream_index = position;
      return 1;
    }
  }
  return 0;
}

namespace
{

[[maybe_unused]] const bool kept_part =
    db_stream_keep_part(DB_STREAM_PART_XML_HANDLE, {nullptr, [](DB_STREAM *stream, int32_t) {
                          db_stream_free_xml_handle(stream);
                        }});

} // namespace
