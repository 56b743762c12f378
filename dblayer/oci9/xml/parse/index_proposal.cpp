// An index proposal: the distinct paths of a parsed sample document
// appended to an index's tags.
#include <cstdlib>
#include <cstring>
#include <string>

#include "vlm_channel_composite.h"
#include "vlm_dbxml_parse.h"
#include "vlm_ustring.h"

namespace
{

bool same_name(const VL_XMLTAGINFO &tag, const uint16_t *path, int32_t case_sensitive)
{
  uint16_t name[sizeof tag.tag_name / 2];
  std::memcpy(name, tag.tag_name, sizeof name);
  name[sizeof name / 2 - 1] = 0;
  return (case_sensitive == 1 ? VLS_wstrcmp(name, path) : VLS_wstrcasecmp(name, path)) == 0;
}

size_t units(const uint16_t *text)
{
  size_t length = 0;
  while (text[length] != 0)
    ++length;
  return length;
}

} // namespace

extern "C" VL_ERROR_CODE DB_xml_copy_xmlindexinfo_from_tags(VL_XMLINDEXINFO *index,
                                                            int32_t case_sensitive,
                                                            const XMLTAG_INFO *values)
{
  if (!index || !values || index->num_tags < 0)
    return -65;
  if (!index->tags)
    index->num_tags = 0;
  const int64_t most = int64_t{index->num_tags} + (values->count > 0 ? values->count : 0);
  if (most > CH_XML_MAX_TAGS)
    return -66;
  if (most > index->num_tags) {
    auto *grown = static_cast<VL_XMLTAGINFO *>(
        std::realloc(index->tags, static_cast<size_t>(most) * sizeof(VL_XMLTAGINFO)));
    if (!grown)
      return -12;
    index->tags = grown;
  }
  const XmlTagValue *node = values->first;
  for (int32_t v = 0; v < values->count && node; ++v, node = node->next) {
    VL_XMLTAGINFO *found = nullptr;
    for (int32_t t = 0; t < index->num_tags && !found; ++t) {
      if (same_name(index->tags[t], node->path, case_sensitive))
        found = &index->tags[t];
    }
    if (found) {
      if (found->data_type == DB_XML_VALUE_NUMBER && node->kind == DB_XML_VALUE_TEXT)
        found->data_type = DB_XML_VALUE_TEXT;
      continue;
    }
    const size_t length = units(node->path);
    VL_XMLTAGINFO tag{};
    if ((length + 1) * 2 > sizeof tag.tag_name)
      return -66;
    std::memcpy(tag.tag, "XaG", 4);
    std::memcpy(tag.tag_name, node->path, (length + 1) * 2);
    tag.data_type = node->kind == DB_XML_VALUE_TEXT ? DB_XML_VALUE_TEXT : DB_XML_VALUE_NUMBER;
    index->tags[index->num_tags++] = tag;
  }
  return 0;
}
