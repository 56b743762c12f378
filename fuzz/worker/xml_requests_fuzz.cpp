// The worker's handlers of the XML index template and XML column requests,
// reading what a client sent: byte 0 picks the channel (bit 0: XDR), small
// array and blob limits (bit 1) and a peer that sends the column flags (bit
// 2); the rest is a run of XML requests, served until a read fails or
// another code arrives. The operations are scripted to hand back what they
// were given, so that replies and tag conversions run too; the replies are
// drained.
#include "request_session.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "main/handlers/xml/xml_operations.h"

namespace
{

bool served(int32_t code)
{
  return (code >= 219 && code <= 228) || code == 257 || code == 258;
}

VL_XMLTAGINFO *wide_tags(int32_t count)
{
  auto *tags =
      static_cast<VL_XMLTAGINFO *>(std::calloc(static_cast<size_t>(count), sizeof(VL_XMLTAGINFO)));
  for (int32_t i = 0; tags && i < count; ++i) {
    tags[i].tag_name[0] = '/';
    tags[i].tag_name[2] = static_cast<char>('a' + i);
    tags[i].data_type = 1;
  }
  return tags;
}

void fill_index(VL_XMLINDEXINFO *index)
{
  std::strcpy(index->index_name, "PARTS");
  index->tags = wide_tags(2);
  index->num_tags = index->tags ? 2 : 0;
}

void script_operations()
{
  SV_XML_OPERATIONS &x = SV_xml_operations;
  x.index_create = [](Server_Connection *, VL_XMLINDEXINFO *) { return VL_ERROR_CODE{0}; };
  x.index_alter = x.index_create;
  x.index_get_info = [](Server_Connection *, const char *, VL_XMLINDEXINFO *index) {
    fill_index(index);
    return VL_ERROR_CODE{0};
  };
  x.index_get_list = [](Server_Connection *, int32_t *count, VL_XMLINDEXINFO **list) {
    *list = static_cast<VL_XMLINDEXINFO *>(std::calloc(2, sizeof(VL_XMLINDEXINFO)));
    *count = *list ? 2 : 0;
    for (int32_t i = 0; i < *count; ++i)
      fill_index(&(*list)[i]);
    return VL_ERROR_CODE{0};
  };
  x.index_from_doc = [](Server_Connection *, VL_XMLDOC *, VL_XMLINDEXINFO *) {
    return VL_ERROR_CODE{0};
  };
  x.tag_conflicts = [](Server_Connection *, VL_XMLDOC *, VL_XMLINDEXINFO *index, int32_t *count,
                       VL_XMLTAGINFO **tags) {
    *count = 0;
    *tags = nullptr;
    if (index->num_tags > 0) {
      *tags = static_cast<VL_XMLTAGINFO *>(std::calloc(1, sizeof(VL_XMLTAGINFO)));
      if (*tags) {
        std::strcpy((*tags)[0].tag_name, "/conflict");
        *count = 1;
      }
    }
    return VL_ERROR_CODE{0};
  };
  x.index_delete = [](Server_Connection *, const char *) { return VL_ERROR_CODE{-334}; };
  x.index_update_text_index = [](Server_Connection *, const char *, const char *) {
    return VL_ERROR_CODE{-343};
  };
  x.column_delete = x.index_update_text_index;
  x.column_create = [](Server_Connection *, VL_XMLCOLUMNINFO *) { return VL_ERROR_CODE{0}; };
  x.column_alter = x.column_create;
  x.column_get_info = [](Server_Connection *, const char *table, const char *column,
                         VL_XMLCOLUMNINFO *found) {
    std::memcpy(found->table, table, strnlen(table, sizeof found->table - 1));
    std::memcpy(found->column, column, strnlen(column, sizeof found->column - 1));
    found->index = static_cast<VL_XMLINDEXINFO *>(std::calloc(1, sizeof(VL_XMLINDEXINFO)));
    if (found->index)
      fill_index(found->index);
    return VL_ERROR_CODE{0};
  };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static const bool scripted = [] {
    script_operations();
    return true;
  }();
  (void)scripted;
  return vlm_fuzz::serve_requests(
      data, size,
      [](Server_Connection &conn, uint8_t flags) {
        conn.max_blob_size = (flags & 2) ? 64 : 1000000;
        conn.max_array_bytes = (flags & 2) ? 1200 : 1000000;
        if (conn.channel)
          CH_set_release(conn.channel, (flags & 4) ? 91003 : 0);
      },
      served);
}
