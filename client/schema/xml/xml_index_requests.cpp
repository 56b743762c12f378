// The template requests: create, alter, delete, describe and list
// templates, refresh the text index of an XML column, derive a template
// from a document, and the tags of a template a document conflicts with.
#include "connection/record_list_read.h"
#include "schema/xml/xml_record_access.h"
#include "schema/xml/xml_request_checks.h"
#include "vlm_channel_composite.h"
#include "vlm_channel_records.h"
#include "vlm_command.h"

#include <cstring>

using namespace xml_records;
using namespace xml_requests;
using request_frame::all_sent;
using request_frame::list_read_failure;
using request_frame::network_error;
using request_frame::nothing;
using request_frame::run;
using request_frame::sent;

namespace
{

VL_ERROR_CODE sendable(const VL_CONNECTION *handle, const VL_XMLINDEXINFO *xml_index)
{
  if (const VL_ERROR_CODE status = VLS_xmlindexinfo_ok(xml_index); status != 0)
    return status;
  return release_ok(handle);
}

// A template the worker sent, read over `xml_index` (whose tags are
// dropped first) and live again.
VL_ERROR_CODE read_template(CHANLSYS *channel, VL_XMLINDEXINFO *xml_index)
{
  VLS_xmlindexinfo_release_tags(xml_index);
  const VL_ERROR_CODE status = CH_read_xml_index(channel, xml_index);
  std::memcpy(xml_index->tag, kIndexTag, sizeof kIndexTag);
  return status;
}

// Reads `announced` templates and drops them.
VL_ERROR_CODE drain_templates(CHANLSYS *channel, int32_t announced)
{
  for (int32_t i = 0; i < announced; ++i) {
    VL_XMLINDEXINFO scratch{};
    const VL_ERROR_CODE status = CH_read_xml_index(channel, &scratch);
    VLS_xmlindexinfo_release_tags(&scratch);
    if (status != 0)
      return network_error;
  }
  return 0;
}

VL_ERROR_CODE read_template_list(CHANLSYS *channel, VL_XMLINDEXINFO ***list, int32_t *count)
{
  return record_list::read_announced(
      channel, VLS_initialize_xmlindex,
      [channel](VL_XMLINDEXINFO *records, int32_t *received) -> VL_ERROR_CODE {
        for (int32_t i = 0; i < *received; ++i) {
          if (const VL_ERROR_CODE status = read_template(channel, &records[i]); status != 0)
            return status;
        }
        return 0;
      },
      [channel](int32_t announced) { return drain_templates(channel, announced); },
      [](VL_XMLINDEXINFO *) {}, VLS_xmlindexinfo_release_tags, list, count);
}

// The conflicting tags after their count, into an array for
// VL_xmltaginfo_free_array.
VL_ERROR_CODE read_conflicts(CHANLSYS *channel, int32_t *num_tags, VL_XMLTAGINFO ***tags)
{
  int32_t count = 0;
  if (CH_read_long(channel, &count) != 0 || count < 0 || count > CH_XML_MAX_TAGS)
    return network_error;
  if (count == 0)
    return 0;
  VL_XMLTAGINFO **array = nullptr;
  if (const VL_ERROR_CODE status = new_tag_array(count, &array); status != 0)
    return status;
  if (CH_read_xml_tag_array(channel, array[0], count) != 0) {
    VL_xmltaginfo_free_array_API(count, array);
    return network_error;
  }
  for (int32_t i = 0; i < count; ++i)
    std::memcpy(array[i]->tag, kTagTag, sizeof kTagTag);
  *num_tags = count;
  *tags = array;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_xmlindex_create_template_API(VL_CONNECTION *handle,
                                                         const VL_XMLINDEXINFO *xml_index)
{
  return run(
      handle, XmlIndexCreate,
      [&] {
        if (const VL_ERROR_CODE status = VLS_xmlindexinfo_ok(xml_index); status != 0)
          return status;
        if (xml_index->index_type != VL_XML_INDEX_TEMPLATE)
          return kWrongIndexType;
        return release_ok(handle);
      },
      [&](CHANLSYS *channel) { return sent(CH_write_xml_index(channel, xml_index)); }, nothing);
}

extern "C" VL_ERROR_CODE VL_xmlindex_alter_template_API(VL_CONNECTION *handle,
                                                        const VL_XMLINDEXINFO *xml_index)
{
  return run(
      handle, XmlIndexAlter, [&] { return sendable(handle, xml_index); },
      [&](CHANLSYS *channel) { return sent(CH_write_xml_index(channel, xml_index)); }, nothing);
}

extern "C" VL_ERROR_CODE VL_xmlindex_delete_template_API(VL_CONNECTION *handle,
                                                         const char *index_name)
{
  return run(
      handle, XmlIndexDelete,
      [&] {
        if (const VL_ERROR_CODE status = name_fits(index_name, kIndexNameField); status != 0)
          return status;
        return release_ok(handle);
      },
      [&](CHANLSYS *channel) { return sent(CH_write_string(channel, index_name)); }, nothing);
}

extern "C" VL_ERROR_CODE VL_xmlindex_update_text_index_API(VL_CONNECTION *handle, const char *table,
                                                           const char *column)
{
  return run(
      handle, XmlIndexUpdTextIndex,
      [&] {
        if (const VL_ERROR_CODE status = table_and_column(table, column); status != 0)
          return status;
        return release_ok(handle);
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, table) == 0 &&
                        CH_write_string(channel, column) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_xmlindex_get_info_API(VL_CONNECTION *handle, const char *index_name,
                                                  VL_XMLINDEXINFO *xml_index)
{
  return run(
      handle, XmlIndexGetByName,
      [&] {
        if (const VL_ERROR_CODE status = VLS_xmlindexinfo_ok(xml_index); status != 0)
          return status;
        if (const VL_ERROR_CODE status = name_fits(index_name, kIndexNameField); status != 0)
          return status;
        return release_ok(handle);
      },
      [&](CHANLSYS *channel) { return sent(CH_write_string(channel, index_name)); },
      [&](CHANLSYS *channel) -> VL_ERROR_CODE {
        const VL_ERROR_CODE status = read_template(channel, xml_index);
        return status == 0 ? 0 : list_read_failure(status);
      });
}

extern "C" VL_ERROR_CODE VL_xmlindex_get_info_list_API(VL_CONNECTION *handle,
                                                       VL_XMLINDEXINFO ***xml_index_list,
                                                       int32_t *count_addr)
{
  if (count_addr != nullptr)
    *count_addr = 0;
  return run(
      handle, XmlIndexGetList,
      [&] {
        if (xml_index_list == nullptr || count_addr == nullptr)
          return request_frame::invalid_pointer;
        *xml_index_list = nullptr;
        return release_ok(handle);
      },
      [](CHANLSYS *) { return VL_ERROR_CODE{0}; },
      [&](CHANLSYS *channel) { return read_template_list(channel, xml_index_list, count_addr); });
}

extern "C" void VL_xmlindex_free_info_list_API(int32_t count, VL_XMLINDEXINFO **xml_index_list)
{
  if (xml_index_list == nullptr || count < 1)
    return;
  for (int32_t i = 0; i < count; ++i)
    VLS_xmlindexinfo_release_tags(xml_index_list[i]);
  record_list::release(xml_index_list, count);
}

extern "C" VL_ERROR_CODE VL_xmlindexinfo_generate_from_doc_API(VL_CONNECTION *handle,
                                                               VL_XMLINDEXINFO *xml_index,
                                                               const VL_XMLDOC *xml_doc)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  VL_ERROR_CODE status = 0;
  if (xml_index == nullptr || xml_doc == nullptr)
    status = request_frame::invalid_pointer;
  else if ((status = VLS_xmlindexinfo_ok(xml_index)) == 0 &&
           (status = VLS_xmldoc_ok(xml_doc)) == 0 && xml_doc->length <= 0) {
    // Nothing to derive from: no tags, nothing sent.
    VLS_xmlindexinfo_release_tags(xml_index);
    return VLS_connection_return(handle, 0, 1);
  }
  if (status == 0)
    status = release_ok(handle);
  CHANLSYS *channel = handle->channel;
  if (status == 0)
    status = VLS_srvr_command(channel, GenerateXmlIndexFromDoc);
  if (status == 0)
    status = all_sent(CH_write_xmldoc(channel, xml_doc) == 0 &&
                      CH_write_xml_index(channel, xml_index) == 0);
  if (status == 0 && CH_read_long(channel, &status) != 0)
    status = network_error;
  if (status == 0) {
    char owner[sizeof xml_index->owner];
    char name[sizeof xml_index->index_name];
    std::memcpy(owner, xml_index->owner, sizeof owner);
    std::memcpy(name, xml_index->index_name, sizeof name);
    if (read_template(channel, xml_index) != 0)
      status = network_error;
    std::memcpy(xml_index->owner, owner, sizeof owner);
    std::memcpy(xml_index->index_name, name, sizeof name);
  }
  return VLS_connection_return(handle, status, 1);
}

extern "C" VL_ERROR_CODE VL_xmldoc_get_tag_conflicts_API(VL_CONNECTION *handle,
                                                         const VL_XMLDOC *xml_doc,
                                                         const VL_XMLINDEXINFO *xml_index,
                                                         int32_t *num_tag_conflicts,
                                                         VL_XMLTAGINFO ***tags)
{
  if (num_tag_conflicts != nullptr)
    *num_tag_conflicts = 0;
  if (tags != nullptr)
    *tags = nullptr;
  return run(
      handle, XmlGetTagConflicts,
      [&] {
        if (const VL_ERROR_CODE status = VLS_xmldoc_ok(xml_doc); status != 0)
          return status;
        if (const VL_ERROR_CODE status = VLS_xmlindexinfo_ok(xml_index); status != 0)
          return status;
        if (num_tag_conflicts == nullptr || tags == nullptr)
          return request_frame::invalid_pointer;
        return release_ok(handle);
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_xmldoc(channel, xml_doc) == 0 &&
                        CH_write_xml_index(channel, xml_index) == 0);
      },
      [&](CHANLSYS *channel) { return read_conflicts(channel, num_tag_conflicts, tags); });
}
