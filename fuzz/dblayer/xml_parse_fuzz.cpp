// Feeds arbitrary bytes to the XML document parse as a document. Byte 0
// picks the run: bit 0 with the index of two tags (a text and a number
// tag), bit 1 with a conflict list, bit 2 tag paths compared without case;
// the rest is the document. The lists and the full text are checked for
// the counts the parse reports and freed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/instance.h"
#include "vlm_dbxml_parse.h"

namespace
{

VL_XMLTAGINFO tag(const char16_t *name, int32_t data_type)
{
  VL_XMLTAGINFO t{};
  std::memcpy(t.tag_name, name, 2 * std::char_traits<char16_t>::length(name));
  t.data_type = data_type;
  return t;
}

int32_t walk(const XMLTAG_INFO &list)
{
  int32_t nodes = 0;
  for (const XmlTagValue *node = list.first; node; node = node->next) {
    if (!node->path || (node->kind == DB_XML_VALUE_TEXT && !node->text))
      std::abort();
    ++nodes;
  }
  return nodes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1 || size > (1u << 20))
    return 0;
  const uint8_t mode = data[0];
  VL_XMLTAGINFO tags[] = {tag(u"/r/a", DB_XML_VALUE_TEXT), tag(u"/r/n", DB_XML_VALUE_NUMBER)};
  VL_XMLINDEXINFO index{};
  index.index_type = VL_XML_INDEX_DEFINITION;
  index.num_tags = 2;
  index.tags = tags;
  VL_XMLDOC document{};
  document.length = static_cast<int32_t>(size - 1);
  document.text = const_cast<char *>(reinterpret_cast<const char *>(data + 1));
  DB_INSTANCE instance{};
  XMLTAG_INFO values{}, conflicts{};
  uint16_t *text = nullptr;
  int32_t capacity = 0;
  const int32_t status =
      DB_xml_parse_doc(&instance, &document, (mode & 1) ? &index : nullptr, (mode & 4) ? 0 : 1,
                       &values, (mode & 2) ? &conflicts : nullptr, &text, &capacity);
  if (status != 0 && status != -340)
    std::abort();
  if (walk(values) != values.count || walk(conflicts) != conflicts.count)
    std::abort();
  if (status != 0 && (values.count != 0 || conflicts.count != 0))
    std::abort();
  DB_xml_free_tag_values(values.first, values.count);
  DB_xml_free_tag_values(conflicts.first, conflicts.count);
  std::free(text);
  return 0;
}
