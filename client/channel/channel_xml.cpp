// XML documents, indexes and columns on a channel, built from the
// channel's value operations.
#include "util/data/segment_room.h"
#include "vlm_channel_composite.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

// Bytes of a document that travel: exactly its length, whatever its bytes
// hold and however large its buffer has grown.
int32_t document_bytes(const VL_XMLDOC *doc)
{
  return doc->text != nullptr && doc->length > 0 ? doc->length : 0;
}

// Reads a text into a field of `size` bytes; a longer text is refused.
int read_field(CHANLSYS *channel, char *field, size_t size)
{
  char text[CH_STRING_BUFFER_SIZE];
  if (const int rc = CH_read_string(channel, text); rc != 0)
    return rc;
  const size_t length = std::strlen(text);
  if (length >= size)
    return -1;
  std::memcpy(field, text, length + 1);
  return 0;
}

// A text ends inside its field, as the reader requires.
template <size_t N> bool fits(const char (&field)[N])
{
  return std::memchr(field, '\0', N) != nullptr;
}

// An index the reader accepts: texts inside their fields, a tag count in
// 0 to CH_XML_MAX_TAGS, and the tags it counts.
bool index_travels(const VL_XMLINDEXINFO *index)
{
  return fits(index->owner) && fits(index->index_name) && fits(index->description) &&
         index->num_tags >= 0 && index->num_tags <= CH_XML_MAX_TAGS &&
         (index->num_tags == 0 || index->tags != nullptr);
}

// The flags of a column travel to peers that know them.
bool sends_column_flags(const CHANLSYS *channel)
{
  return channel->client_or_server != 0 ? channel->release > 91002 : channel->release > 89002;
}

void free_index(VL_XMLINDEXINFO *index)
{
  std::free(index->tags);
  std::free(index);
}

} // namespace

extern "C" VL_ERROR_CODE CH_write_xmldoc(CHANLSYS *channel, const VL_XMLDOC *doc)
{
  if (doc == nullptr)
    return CH_XMLDOC_MISSING;
  const int32_t total = document_bytes(doc);
  int32_t sent = 0;
  while (total - sent >= CH_XMLDOC_SEGMENT) {
    if (CH_write_blob_seg(channel, doc->text + sent, CH_XMLDOC_SEGMENT, 0) != 0)
      return CH_NETWORK_ERROR;
    sent += CH_XMLDOC_SEGMENT;
  }
  if (CH_write_blob_seg(channel, doc->text + sent, total - sent, 1) != 0 ||
      CH_write_blob_end(channel, total, 1) != 0)
    return CH_NETWORK_ERROR;
  return 0;
}

extern "C" VL_ERROR_CODE CH_read_xmldoc(CHANLSYS *channel, VL_XMLDOC *doc)
{
  if (doc == nullptr)
    return CH_XMLDOC_MISSING;
  if (doc->capacity > 0)
    std::free(doc->text);
  doc->length = 0;
  doc->capacity = 0;
  doc->text = static_cast<char *>(std::calloc(1, CH_XMLDOC_SEGMENT));
  if (doc->text == nullptr)
    return VLS_NO_MEMORY_INTERNAL;
  doc->capacity = CH_XMLDOC_SEGMENT;
  for (;;) {
    int32_t length = 0;
    int32_t last = 0;
    if (CH_read_blob_seg(channel, doc->text + doc->length, CH_XMLDOC_SEGMENT, &length, &last) != 0)
      return CH_NETWORK_ERROR;
    doc->length += length;
    if (last != 0)
      break;
    const int32_t grown = segment_room::next(doc->length, doc->capacity, CH_XMLDOC_SEGMENT);
    if (grown == 0)
      return CH_NETWORK_ERROR;
    if (grown == doc->capacity)
      continue;
    auto *text = static_cast<char *>(std::realloc(doc->text, static_cast<size_t>(grown)));
    if (text == nullptr)
      return VLS_NO_MEMORY_INTERNAL;
    std::memset(text + doc->capacity, 0, static_cast<size_t>(grown - doc->capacity));
    doc->text = text;
    doc->capacity = grown;
  }
  return CH_read_blob_end(channel, doc->length, 1) != 0 ? CH_NETWORK_ERROR : 0;
}

extern "C" VL_ERROR_CODE CH_write_xml_index(CHANLSYS *channel, const VL_XMLINDEXINFO *index)
{
  if (!index_travels(index))
    return -1;
  int rc = CH_write_long(channel, index->index_type);
  if (rc == 0)
    rc = CH_write_string(channel, index->owner);
  if (rc == 0)
    rc = CH_write_string(channel, index->index_name);
  if (rc == 0)
    rc = CH_write_string(channel, index->description);
  if (rc == 0)
    rc = CH_write_long(channel, index->num_tags);
  if (rc == 0 && index->num_tags > 0)
    rc = CH_write_xml_tag_array(channel, index->tags, index->num_tags);
  return rc;
}

extern "C" VL_ERROR_CODE CH_read_xml_index(CHANLSYS *channel, VL_XMLINDEXINFO *index)
{
  int rc = CH_read_long(channel, &index->index_type);
  if (rc == 0)
    rc = read_field(channel, index->owner, sizeof index->owner);
  if (rc == 0)
    rc = read_field(channel, index->index_name, sizeof index->index_name);
  if (rc == 0)
    rc = read_field(channel, index->description, sizeof index->description);
  int32_t count = 0;
  if (rc == 0)
    rc = CH_read_long(channel, &count);
  if (rc != 0)
    return rc;
  if (count < 0 || count > CH_XML_MAX_TAGS)
    return -1;
  index->num_tags = count;
  index->tags = nullptr;
  if (count == 0)
    return 0;
  index->tags =
      static_cast<VL_XMLTAGINFO *>(std::calloc(static_cast<size_t>(count), sizeof(VL_XMLTAGINFO)));
  if (index->tags == nullptr) {
    index->num_tags = 0;
    return VLS_NO_MEMORY_INTERNAL;
  }
  return CH_read_xml_tag_array(channel, index->tags, count);
}

extern "C" VL_ERROR_CODE CH_write_xml_column(CHANLSYS *channel, const VL_XMLCOLUMNINFO *column)
{
  if (!fits(column->table) || !fits(column->column) || !fits(column->config_keyword) ||
      (column->index != nullptr && !index_travels(column->index)))
    return -1;
  int rc = CH_write_long(channel, column->column_id);
  if (rc == 0)
    rc = CH_write_string(channel, column->table);
  if (rc == 0)
    rc = CH_write_string(channel, column->column);
  if (rc == 0)
    rc = CH_write_string(channel, column->config_keyword);
  if (rc == 0)
    rc = CH_write_long(channel, column->minimum_id);
  if (rc == 0 && sends_column_flags(channel))
    rc = CH_write_long(channel, column->flags);
  if (rc == 0)
    rc = CH_write_long(channel, column->index != nullptr ? 1 : 0);
  if (rc == 0 && column->index != nullptr)
    rc = CH_write_xml_index(channel, column->index);
  return rc;
}

extern "C" VL_ERROR_CODE CH_read_xml_column(CHANLSYS *channel, VL_XMLCOLUMNINFO *column)
{
  int rc = CH_read_long(channel, &column->column_id);
  if (rc == 0)
    rc = read_field(channel, column->table, sizeof column->table);
  if (rc == 0)
    rc = read_field(channel, column->column, sizeof column->column);
  if (rc == 0)
    rc = read_field(channel, column->config_keyword, sizeof column->config_keyword);
  if (rc == 0)
    rc = CH_read_long(channel, &column->minimum_id);
  if (rc == 0 && sends_column_flags(channel))
    rc = CH_read_long(channel, &column->flags);
  int32_t present = 0;
  if (rc == 0)
    rc = CH_read_long(channel, &present);
  if (rc != 0)
    return rc;
  if (present != 1) {
    if (column->index != nullptr)
      free_index(column->index);
    column->index = nullptr;
    return 0;
  }
  if (column->index != nullptr) {
    std::free(column->index->tags);
    column->index->tags = nullptr;
    column->index->num_tags = 0;
  } else {
    column->index = static_cast<VL_XMLINDEXINFO *>(std::calloc(1, sizeof(VL_XMLINDEXINFO)));
    if (column->index == nullptr)
      return CH_SERVER_NO_MEMORY;
  }
  return CH_read_xml_index(channel, column->index);
}
