// Feeds arbitrary bytes as a peer's stream to the channel operations built
// from several transfers: query information with document properties, XML
// documents in segments, XML indexes and XML columns. The first byte picks
// the channel kind, the reader and the peer's release; the rest is what
// the peer sent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "vlm_channel_composite.h"
#include "vlm_query_values.h"

#include "client/channel_composite_selector.h"
#include "client/peer.h"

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
  switch (vlm_fuzz::composite_reader(which)) {
  case vlm_fuzz::kCompositeQueryInfo: {
    VL_QUERYINFO info{};
    CH_read_query_info(channel, &info);
    free_doc_props(info);
    VLS_free_queryinfo_wire_fields(&info);
    break;
  }
  case vlm_fuzz::kCompositeXmlDoc: {
    VL_XMLDOC doc{};
    CH_read_xmldoc(channel, &doc);
    std::free(doc.text);
    break;
  }
  case vlm_fuzz::kCompositeXmlIndex: {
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
  if (size < 1)
    return 0;
  const int which = data[0];
  vlm_fuzz::PeerBytes peer(data + 1, size - 1);
  if (!peer.ready())
    return 0;
  CHANLSYS *channel = CH_create(vlm_fuzz::composite_kind(which), 0, peer.reader_cell(), nullptr);
  if (channel != nullptr) {
    CH_set_release(channel, vlm_fuzz::composite_release(which));
    CH_set_client_or_server(channel, vlm_fuzz::composite_role(which));
    read_composite(which, channel);
    CH_destroy(channel);
  }
  return 0;
}
