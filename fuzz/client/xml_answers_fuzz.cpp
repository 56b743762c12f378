// Feeds a worker's answers to the XML requests that read results: a
// template by name (222), the template list (223), a template derived from
// a document (224), the tags that conflict with a document (258) and an
// XML column's description (228); what is received is then read through
// the accessors and freed. Byte 0: bit 0 XDR, bit 1 raw, bits 2-4 the
// request in that order. Raw, the rest is what the worker sends; otherwise
// the rest gives the answers' counts and fields, written with the
// channel's writers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "vlm_channel_composite.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_xml_api.h"
#include "worker_link.h"

namespace
{

constexpr int32_t kRelease = 91003;

VL_XMLTAGINFO tag(fuzzlink::Fields &fields)
{
  VL_XMLTAGINFO record{};
  const std::string name = fields.text(300);
  std::memcpy(record.tag_name, name.data(), std::min(name.size(), sizeof record.tag_name - 1));
  record.data_type = fields.integer();
  record.alias = fields.integer();
  const std::string description = fields.text(sizeof record.description - 1);
  std::memcpy(record.description, description.data(), description.size());
  record.is_excluded = fields.byte() & 1;
  return record;
}

// A template with up to three tags.
struct Template {
  VL_XMLINDEXINFO index{};
  std::vector<VL_XMLTAGINFO> tags;
  explicit Template(fuzzlink::Fields &fields)
  {
    index.index_type = fields.integer();
    std::memset(index.owner, 'o', fields.byte() % sizeof index.owner);
    std::memset(index.index_name, 'n', fields.byte() % sizeof index.index_name);
    std::memset(index.description, 'd', fields.byte() % sizeof index.description);
    tags.resize(fields.byte() % 4);
    for (VL_XMLTAGINFO &t : tags)
      t = tag(fields);
    index.num_tags = static_cast<int32_t>(tags.size());
    index.tags = tags.data();
  }
};

void write_template(CHANLSYS *worker, fuzzlink::Fields &fields)
{
  const Template t(fields);
  CH_write_xml_index(worker, &t.index);
}

void write_answer(CHANLSYS *worker, int request, fuzzlink::Fields &fields)
{
  const int32_t status = (fields.byte() & 0x80) != 0 ? -334 : 0;
  CH_write_long(worker, status);
  if (status != 0)
    return;
  switch (request) {
  case 0:
  case 2:
    write_template(worker, fields);
    break;
  case 1: {
    const int32_t count = fields.byte() % 4;
    CH_write_long(worker, count);
    for (int32_t i = 0; i < count; ++i)
      write_template(worker, fields);
    break;
  }
  case 3: {
    const uint8_t own = fields.byte();
    const int32_t announced = (own & 0x80) != 0 ? fields.integer() : own % 4;
    CH_write_long(worker, announced);
    std::vector<VL_XMLTAGINFO> tags(fields.byte() % 4);
    for (VL_XMLTAGINFO &t : tags)
      t = tag(fields);
    if (!tags.empty())
      CH_write_xml_tag_array(worker, tags.data(), static_cast<int32_t>(tags.size()));
    break;
  }
  default: {
    VL_XMLCOLUMNINFO column{};
    column.column_id = fields.integer();
    std::memset(column.table, 't', fields.byte() % sizeof column.table);
    std::memset(column.column, 'c', fields.byte() % sizeof column.column);
    column.minimum_id = fields.integer();
    column.flags = fields.integer();
    if ((fields.byte() & 1) != 0) {
      Template t(fields);
      column.index = &t.index;
      CH_write_xml_column(worker, &column);
    } else {
      CH_write_xml_column(worker, &column);
    }
    break;
  }
  }
}

void read_template(const VL_XMLINDEXINFO *index)
{
  char name[64];
  int32_t count = 0;
  VL_XMLTAGINFO **tags = nullptr;
  VL_xmlindexinfo_get_name(index, name);
  if (VL_xmlindexinfo_get_tags(index, &count, &tags) == 0 && count > 0) {
    char text[512];
    VL_xmltaginfo_get_name(tags[count - 1], text);
  }
  VL_xmltaginfo_free_array(count, tags);
}

void run_request(VL_CONNECTION *connection, int request)
{
  VL_XMLINDEXINFO *index = nullptr;
  VL_XMLDOC *doc = nullptr;
  if (VL_xmlindexinfo_create(&index) != 0 || VL_xmldoc_create(&doc) != 0 ||
      VL_xmldoc_set_text(doc, 8, "<a>1</a>") != 0) {
    VL_xmlindexinfo_free(index);
    VL_xmldoc_free(doc);
    return;
  }
  switch (request) {
  case 0:
    if (VL_xmlindex_get_info(connection, "GIS.T", index) == 0)
      read_template(index);
    break;
  case 1: {
    VL_XMLINDEXINFO **list = nullptr;
    int32_t count = 0;
    if (VL_xmlindex_get_info_list(connection, &list, &count) == 0 && count > 0)
      read_template(list[count - 1]);
    VL_xmlindex_free_info_list(count, list);
    break;
  }
  case 2:
    if (VL_xmlindexinfo_generate_from_doc(connection, index, doc) == 0)
      read_template(index);
    break;
  case 3: {
    int32_t count = 0;
    VL_XMLTAGINFO **tags = nullptr;
    if (VL_xmldoc_get_tag_conflicts(connection, doc, index, &count, &tags) == 0 && count > 0) {
      char text[512];
      VL_xmltaginfo_get_name(tags[count - 1], text);
    }
    VL_xmltaginfo_free_array(count, tags);
    break;
  }
  default: {
    VL_XMLCOLUMNINFO *column = nullptr;
    if (VL_xmlcolumninfo_create(&column) != 0)
      break;
    if (VL_xmlcolumn_get_info(connection, "T", "DOC", column) == 0) {
      char table[226], name[32];
      VL_xmlcolumninfo_get_xml_column(column, table, name);
      if (VL_xmlcolumninfo_get_index(column, index) == 0)
        read_template(index);
    }
    VL_xmlcolumninfo_free(column);
    break;
  }
  }
  VL_xmlindexinfo_free(index);
  VL_xmldoc_free(doc);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  return fuzzlink::answer_numbered_request(data, size, kRelease, 5, write_answer, run_request);
}
