// What a document tells of XML indexes: the index of all its paths, and
// the tags whose values contradict an index's data types.
#include <cstdlib>
#include <cstring>

#include "schema/schema_errors.h"
#include "schema/xml/xml_steps.h"
#include "schema/xml_columns.h"
#include "schema/xml_tag_names.h"
#include "vlm_dbms.h"
#include "vlm_dbxml_parse.h"

namespace
{

using namespace xml;

constexpr size_t kNameUnits = sizeof(VL_XMLTAGINFO::tag_name) / 2;

// The parser's two lists, freed when they go.
struct ParsedTags {
  XMLTAG_INFO values{};
  XMLTAG_INFO conflicts{};
  ~ParsedTags()
  {
    DB_xml_free_tag_values(values.first, values.count);
    DB_xml_free_tag_values(conflicts.first, conflicts.count);
  }
};

// The conflict's path, cut to its field, in the client's text.
void narrow_name(Server_Connection *conn, const uint16_t *path, VL_XMLTAGINFO *tag)
{
  size_t units = 0;
  while (path && path[units] != 0 && units + 1 < kNameUnits)
    ++units;
  std::memset(tag->tag_name, 0, sizeof tag->tag_name);
  if (units > 0)
    std::memcpy(tag->tag_name, path, units * 2);
  VL_XMLINDEXINFO one{};
  one.num_tags = 1;
  one.tags = tag;
  if (xmlindex_fromWCHAR(conn, &one) != 0)
    std::memset(tag->tag_name, 0, sizeof tag->tag_name);
}

} // namespace

extern "C" {

VL_ERROR_CODE generate_xmlindex_from_doc(Server_Connection *conn, VL_XMLDOC *document,
                                         VL_XMLINDEXINFO *index)
{
  const int32_t case_sensitive = DB_dbms_is_case_sensitive();
  ParsedTags parsed;
  if (VL_ERROR_CODE status = DB_xml_parse_doc(conn->dbms, document, nullptr, case_sensitive,
                                              &parsed.values, nullptr, nullptr, nullptr)) {
    schema_copy_dbms_error(conn);
    return status;
  }
  return DB_xml_copy_xmlindexinfo_from_tags(index, case_sensitive, &parsed.values);
}

VL_ERROR_CODE xmldoc_get_tag_conflicts(Server_Connection *conn, VL_XMLDOC *document,
                                       VL_XMLINDEXINFO *index, int32_t *count,
                                       VL_XMLTAGINFO **tags)
{
  *count = 0;
  *tags = nullptr;
  ParsedTags parsed;
  if (VL_ERROR_CODE status =
          DB_xml_parse_doc(conn->dbms, document, index, DB_dbms_is_case_sensitive(),
                           &parsed.values, &parsed.conflicts, nullptr, nullptr))
    return status;
  const int32_t found = parsed.conflicts.count;
  if (found < 1)
    return 0;
  auto *list = static_cast<VL_XMLTAGINFO *>(
      std::calloc(static_cast<size_t>(found), sizeof(VL_XMLTAGINFO)));
  if (!list)
    return kNoMemory;
  int32_t i = 0;
  for (const XmlTagValue *v = parsed.conflicts.first; v && i < found; v = v->next, ++i) {
    std::memcpy(list[i].tag, "XaG", 4);
    narrow_name(conn, v->path, &list[i]);
    list[i].data_type = v->kind;
  }
  *tags = list;
  *count = i;
  return 0;
}

void xmldoc_free_tag_conflicts(VL_XMLTAGINFO *tags)
{
  std::free(tags);
}

} // extern "C"
