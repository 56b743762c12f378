// XML index templates, columns and documents read from a request.
#include "main/handlers/xml/request_xml.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "main/handlers/request_ids.h"
#include "vlm_channel_composite.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_dbxml.h"

namespace sv
{

namespace
{

// As the channel's column reader: the flags travel between peers that
// know them.
bool column_flags_travel(const CHANLSYS *channel)
{
  return channel->client_or_server != 0 ? channel->release > 91002 : channel->release > 89002;
}

void drop_tags(Request &request, int32_t count)
{
  VL_XMLTAGINFO scratch{};
  request.custom([&](CHANLSYS *channel) {
    // An XDR tag array is one record: reading its first tag skips the rest.
    const int32_t reads = CH_is_xdr_type(channel) ? 1 : count;
    for (int32_t i = 0; i < reads; ++i) {
      if (CH_read_xml_tag_array(channel, &scratch, 1) != 0)
        return -1;
    }
    return 0;
  });
  request.refuse(kNoMemory);
}

void read_tags(const Server_Connection *conn, Request &request, VL_XMLINDEXINFO &index,
               int32_t count)
{
  if (count < 0) {
    request.refuse(kBadArgument);
    return;
  }
  if (count == 0)
    return;
  const int32_t most =
      std::min(most_records(conn, static_cast<int32_t>(sizeof(VL_XMLTAGINFO))), CH_XML_MAX_TAGS);
  auto *tags = count <= most ? static_cast<VL_XMLTAGINFO *>(
                                   std::calloc(static_cast<size_t>(count), sizeof(VL_XMLTAGINFO)))
                             : nullptr;
  if (tags == nullptr) {
    drop_tags(request, count);
    return;
  }
  index.tags = tags;
  index.num_tags = count;
  request.custom([&](CHANLSYS *channel) { return CH_read_xml_tag_array(channel, tags, count); });
}

// Appends a segment to the document, its text kept NUL-terminated; false
// when the text cannot grow.
bool append_segment(VL_XMLDOC &document, const char *bytes, int32_t length, int64_t most)
{
  const int64_t needed = int64_t{document.length} + length + 1;
  if (needed > document.capacity) {
    const int64_t grown = std::max(needed, std::min(int64_t{document.capacity} * 2, most + 1));
    auto *text = static_cast<char *>(std::realloc(document.text, static_cast<size_t>(grown)));
    if (text == nullptr)
      return false;
    document.text = text;
    document.capacity = static_cast<int32_t>(grown);
  }
  std::memcpy(document.text + document.length, bytes, static_cast<size_t>(length));
  document.length += length;
  document.text[document.length] = '\0';
  return true;
}

} // namespace

void free_column_index(VL_XMLCOLUMNINFO &column)
{
  DB_xmlindex_free_tags(column.index);
  std::free(column.index);
  column.index = nullptr;
}

XmlIndex::~XmlIndex()
{
  DB_xmlindex_free_tags(&value);
}

void read_xml_index(const Server_Connection *conn, Request &request, VL_XMLINDEXINFO &index)
{
  std::memcpy(index.tag, "XiN", sizeof index.tag);
  int32_t count = 0;
  request.long_value(index.index_type)
      .string(index.owner, sizeof index.owner)
      .string(index.index_name, sizeof index.index_name)
      .string(index.description, sizeof index.description)
      .long_value(count);
  read_tags(conn, request, index, count);
}

void read_xml_column(const Server_Connection *conn, Request &request, VL_XMLCOLUMNINFO &column)
{
  std::memcpy(column.tag, "XcO", sizeof column.tag);
  request.long_value(column.column_id)
      .string(column.table, sizeof column.table)
      .string(column.column, sizeof column.column)
      .string(column.config_keyword, sizeof column.config_keyword)
      .long_value(column.minimum_id);
  if (column_flags_travel(conn->channel))
    request.long_value(column.flags);
  int32_t present = 0;
  request.long_value(present);
  if (present != 1)
    return;
  column.index = static_cast<VL_XMLINDEXINFO *>(std::calloc(1, sizeof(VL_XMLINDEXINFO)));
  if (column.index != nullptr) {
    read_xml_index(conn, request, *column.index);
    return;
  }
  XmlIndex scratch;
  read_xml_index(conn, request, scratch.value);
  request.refuse(kNoMemory);
}

void read_xml_document(const Server_Connection *conn, Request &request, VL_XMLDOC &document)
{
  std::memcpy(document.tag, "XdN", sizeof document.tag);
  const int64_t most = conn->max_blob_size > 0 ? conn->max_blob_size : INT32_MAX - 1;
  const std::unique_ptr<char[]> segment(new (std::nothrow) char[CH_XMLDOC_SEGMENT]);
  if (!segment) {
    request.refuse(kNoMemory);
    return;
  }
  bool keep = true;
  request.custom([&](CHANLSYS *channel) {
    int64_t total = 0;
    for (int32_t last = 0; last == 0;) {
      int32_t length = 0;
      if (CH_read_blob_seg(channel, segment.get(), CH_XMLDOC_SEGMENT, &length, &last) != 0 ||
          length < 0 || length > CH_XMLDOC_SEGMENT)
        return -1;
      total += length;
      if (total > INT32_MAX - 1)
        return -1;
      keep = keep && total <= most && append_segment(document, segment.get(), length, most);
    }
    return CH_read_blob_end(channel, static_cast<int32_t>(total), 1);
  });
  if (!keep) {
    std::free(document.text);
    document.text = nullptr;
    document.length = 0;
    document.capacity = 0;
    request.refuse(kNoMemory);
  }
}

} // namespace sv
