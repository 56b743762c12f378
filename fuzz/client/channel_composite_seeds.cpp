// Seeds of fuzz_vlmclient_channel_composite: what the composite writers
// send for every reader, channel kind, peer release and side.
#include "client/channel_composite_selector.h"
#include "client/peer.h"
#include "client/sample_records.h"
#include "common/seed_corpus.h"

#include "vlm_channel_composite.h"

#include <cstring>
#include <string>

namespace
{

struct Xml {
  char text[64] = "<doc><title>roads</title></doc>";
  VL_XMLDOC doc{};
  VL_XMLTAGINFO tags[2]{};
  VL_XMLINDEXINFO index{};
  VL_XMLCOLUMNINFO column{};
  Xml()
  {
    std::memcpy(doc.tag, "XdN", 4);
    doc.doc_id = 5;
    doc.length = static_cast<int32_t>(std::strlen(text));
    doc.text = text;
    for (int i = 0; i < 2; ++i) {
      tags[i].data_type = 1 + i;
      std::strcpy(tags[i].tag_name, i == 0 ? "/doc/title" : "/doc/@id");
    }
    index.index_id = 3;
    index.index_type = 1;
    std::strcpy(index.owner, "SCOTT");
    std::strcpy(index.index_name, "DOC_IX");
    std::strcpy(index.description, "titles");
    index.num_tags = 2;
    index.tags = tags;
    column.column_id = 9;
    std::strcpy(column.table, "SCOTT.DOCS");
    std::strcpy(column.column, "DOC");
    std::strcpy(column.config_keyword, "DEFAULTS");
    column.minimum_id = 1;
    column.index = &index;
    column.flags = 2;
  }
};

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmclient_channel_composite)
{
  vlm_fuzz::SampleRecords r;
  Xml xml;
  const char *names[4] = {"query-info", "xml-doc", "xml-index", "xml-column"};
  for (int reader = 0; reader < 4; ++reader)
    for (int settings = 0; settings < 8; ++settings) {
      const int which = reader | settings << 4;
      std::string name = std::string(names[reader]) +
                         (vlm_fuzz::composite_kind(which) == CH_KIND_XDR ? "-xdr" : "-native") +
                         (vlm_fuzz::composite_release(which) > 88999 ? "-current" : "-88999") +
                         (vlm_fuzz::composite_role(which) == 1 ? "-to-client" : "-to-worker");
      seeds.add(name, {static_cast<uint8_t>(which)}, vlm_fuzz::sent_bytes([&](int *descriptor) {
                  CHANLSYS *c = CH_create(vlm_fuzz::composite_kind(which), 0, descriptor, nullptr);
                  if (c == nullptr)
                    return;
                  CH_set_release(c, vlm_fuzz::composite_release(which));
                  CH_set_client_or_server(c, 1 - vlm_fuzz::composite_role(which));
                  switch (vlm_fuzz::composite_reader(which)) {
                  case vlm_fuzz::kCompositeQueryInfo:
                    CH_write_query_info(c, &r.query);
                    break;
                  case vlm_fuzz::kCompositeXmlDoc:
                    CH_write_xmldoc(c, &xml.doc);
                    break;
                  case vlm_fuzz::kCompositeXmlIndex:
                    CH_write_xml_index(c, &xml.index);
                    break;
                  default:
                    CH_write_xml_column(c, &xml.column);
                    break;
                  }
                  CH_flush(c);
                  CH_destroy(c);
                }));
    }
}
