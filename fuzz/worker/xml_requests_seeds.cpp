// Seeds of fuzz_vlmworker_xml_requests: runs of XML requests as the
// client's channel writes them, native and XDR.
#include "client/peer.h"
#include "common/seed_corpus.h"

#include <cstring>
#include <string>

#include "vlm_channel_composite.h"
#include "vlm_channel_values.h"

namespace
{

void requests(CHANLSYS *channel)
{
  VL_XMLTAGINFO tags[2]{};
  std::strcpy(tags[0].tag_name, "/part/name");
  tags[0].data_type = 1;
  std::strcpy(tags[1].tag_name, "/part/@id");
  tags[1].data_type = 2;
  VL_XMLINDEXINFO index{};
  index.index_type = 1;
  std::strcpy(index.index_name, "PARTS");
  std::strcpy(index.description, "parts");
  index.num_tags = 2;
  index.tags = tags;
  VL_XMLCOLUMNINFO column{};
  std::strcpy(column.table, "VLM.PARTS");
  std::strcpy(column.column, "DOC");
  std::strcpy(column.config_keyword, "DEFAULTS");
  column.minimum_id = 1;
  column.index = &index;
  std::string text = "<part id=\"7\"><name>bolt</name></part>";
  VL_XMLDOC document{};
  document.length = static_cast<int32_t>(text.size());
  document.text = text.data();

  CH_write_command(channel, 220);
  CH_write_xml_index(channel, &index);
  CH_write_command(channel, 219);
  CH_write_xml_index(channel, &index);
  CH_write_command(channel, 221);
  CH_write_string(channel, "VLM.PARTS");
  CH_write_command(channel, 222);
  CH_write_string(channel, "PARTS");
  CH_write_command(channel, 223);
  CH_write_command(channel, 224);
  CH_write_xmldoc(channel, &document);
  CH_write_xml_index(channel, &index);
  CH_write_command(channel, 258);
  CH_write_xmldoc(channel, &document);
  CH_write_xml_index(channel, &index);
  CH_write_command(channel, 226);
  CH_write_xml_column(channel, &column);
  CH_write_command(channel, 225);
  CH_write_xml_column(channel, &column);
  CH_write_command(channel, 228);
  CH_write_string(channel, "VLM.PARTS");
  CH_write_string(channel, "DOC");
  CH_write_command(channel, 257);
  CH_write_string(channel, "VLM.PARTS");
  CH_write_string(channel, "DOC");
  CH_write_command(channel, 227);
  CH_write_string(channel, "VLM.PARTS");
  CH_write_string(channel, "DOC");
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmworker_xml_requests)
{
  // Bit 2: the worker's side of a peer that sends the column flags, as the
  // writer of release 91003 does.
  for (uint8_t selector : {4, 5, 6, 7}) {
    const CH_KIND kind = (selector & 1) ? CH_KIND_XDR : CH_KIND_SOCKET;
    seeds.add(std::string("requests-") + std::to_string(selector), {selector},
              vlm_fuzz::channel_bytes(kind, 91003, 0, requests));
  }
}
