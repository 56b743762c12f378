// Release of the XML column handle of a stream.
#include "xml/xml_doc_handle.h"

#include "core/stream/stream.h"

void db_stream_free_xml_handle(DB_STREAM *stream)
{
  delete stream->xml_handle;
  stream->xml_handle = nullptr;
}
