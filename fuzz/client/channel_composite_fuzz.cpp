// Feeds arbitrary bytes as a peer's stream to the channel operations built
// from several transfers: query information with document properties, XML
// documents in segments, XML indexes and XML columns. The first byte picks
// the channel kind, the reader and the peer's release; the rest is what
// the peer sent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

#include "vlm_channel_composite.h"
#include "vlm_query_values.h"

namespace
{

void free_doc_props(VL_QUERYINFO &info)
{
  for (int32_t j = 0; j < info.num_doc_props; ++j) {
    std::free(info.doc_prop_tables[j]);
    std::free(info.doc_prop_columns[j]);
  }
  std::free(info.doc_props);
  std::free(info.doc_prop_tables);
  std::free(info.doc_prop_columns);
}

void free_column(VL_XMLCOLUMNINFO &column)
{
  if (column.index != nullptr)
    std::free(column.index->tags);
  std::free(column.index);
}

void read_composite(int which, CHANLSYS *channel)
{
  switch (which % 4) {
  case 0: {
    VL_QUERYINFO info{};
    CH_read_query_info(channel, &info);
    free_doc_props(info);
    VLS_free_queryinfo_wire_fields(&info);
    break;
  }
  case 1: {
    VL_XMLDOC doc{};
    CH_read_xmldoc(channel, &doc);
    std::free(doc.text);
    break;
  }
  case 2: {
    VL_XMLINDEXINFO index{};
    CH_read_xml_index(channel, &index);
    std::free(index.tags);
    break;
  }
  default: {
    VL_XMLCOLUMNINFO column{};
    CH_read_xml_column(channel, &column);
    free_column(column);
    break;
  }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  // The peer's bytes must fit the socket buffer: nobody reads while they go in.
  if (size < 1 || size > 32768)
    return 0;
  const int which = data[0];
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
    return 0;
  if (size > 1 && write(fds[1], data + 1, size - 1) != static_cast<ssize_t>(size - 1)) {
    close(fds[0]);
    close(fds[1]);
    return 0;
  }
  close(fds[1]);
  const CH_KIND kind = (which & 0x10) != 0 ? CH_KIND_XDR : CH_KIND_SOCKET;
  CHANLSYS *channel = CH_create(kind, 0, &fds[0], nullptr);
  if (channel != nullptr) {
    CH_set_release(channel, (which & 0x20) != 0 ? 91003 : 88999);
    CH_set_client_or_server(channel, (which & 0x40) != 0 ? 1 : 0);
    read_composite(which, channel);
    CH_destroy(channel);
  }
  close(fds[0]);
  return 0;
}
