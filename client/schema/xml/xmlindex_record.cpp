// XML index templates in client memory: creation, release, accessors and
// their tags.
#include "schema/xml/xml_record_access.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace xml_records;

namespace
{

VL_ERROR_CODE index_usable(const VL_XMLINDEXINFO *xml_index)
{
  return usable(VLS_xmlindexinfo_ok, xml_index);
}

} // namespace

namespace xml_records
{

VL_ERROR_CODE copy_index(const VL_XMLINDEXINFO &source, VL_XMLINDEXINFO *target)
{
  VL_XMLTAGINFO *tags = nullptr;
  if (const VL_ERROR_CODE status = copy_tag_records(source.tags, source.num_tags, &tags);
      status != 0)
    return status;
  VLS_xmlindexinfo_release_tags(target);
  *target = source;
  target->tags = tags;
  target->num_tags = tags != nullptr ? source.num_tags : 0;
  return 0;
}

} // namespace xml_records

extern "C" VL_ERROR_CODE VLS_xmlindexinfo_ok(const VL_XMLINDEXINFO *xml_index)
{
  return xml_index != nullptr && has_tag(xml_index->tag, kIndexTag) ? 0 : kIndexNotInitialized;
}

extern "C" void VLS_initialize_xmlindex(VL_XMLINDEXINFO *xml_index)
{
  std::memcpy(xml_index->tag, kIndexTag, sizeof kIndexTag);
  xml_index->index_type = VL_XML_INDEX_AUTO;
}

extern "C" void VLS_xmlindexinfo_release_tags(VL_XMLINDEXINFO *xml_index)
{
  std::free(xml_index->tags);
  xml_index->tags = nullptr;
  xml_index->num_tags = 0;
}

extern "C" VL_ERROR_CODE VL_xmlindexinfo_create_API(VL_XMLINDEXINFO **xml_index)
{
  if (xml_index == nullptr)
    return kInvalidPointer;
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  *xml_index = nullptr;
  auto *record = static_cast<VL_XMLINDEXINFO *>(std::calloc(1, sizeof(VL_XMLINDEXINFO)));
  if (record == nullptr)
    return kClientMemory;
  VLS_initialize_xmlindex(record);
  *xml_index = record;
  return 0;
}

extern "C" void VL_xmlindexinfo_free_API(VL_XMLINDEXINFO *xml_index)
{
  if (VLS_xmlindexinfo_ok(xml_index) != 0)
    return;
  VLS_xmlindexinfo_release_tags(xml_index);
  std::memcpy(xml_index->tag, kIndexFreedTag, sizeof kIndexFreedTag);
  std::free(xml_index);
}

extern "C" VL_ERROR_CODE VL_xmlindexinfo_get_type_API(const VL_XMLINDEXINFO *xml_index,
                                                      int32_t *index_type)
{
  if (const VL_ERROR_CODE status = usable(VLS_xmlindexinfo_ok, xml_index, index_type); status != 0)
    return status;
  *index_type = xml_index->index_type;
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmlindexinfo_set_type_API(VL_XMLINDEXINFO *xml_index,
                                                      int32_t index_type)
{
  if (const VL_ERROR_CODE status = index_usable(xml_index); status != 0)
    return status;
  if (index_type < 1 || index_type > 4)
    return kWrongIndexType;
  xml_index->index_type = index_type;
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmlindexinfo_get_name_API(const VL_XMLINDEXINFO *xml_index, char *name)
{
  if (const VL_ERROR_CODE status = usable(VLS_xmlindexinfo_ok, xml_index, name); status != 0)
    return status;
  const int owner = static_cast<int>(strnlen(xml_index->owner, sizeof xml_index->owner - 1));
  const int own =
      static_cast<int>(strnlen(xml_index->index_name, sizeof xml_index->index_name - 1));
  if (owner > 0)
    std::snprintf(name, 64, "%.*s.%.*s", owner, xml_index->owner, own, xml_index->index_name);
  else
    std::snprintf(name, 64, "%.*s", own, xml_index->index_name);
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmlindexinfo_set_name_API(VL_XMLINDEXINFO *xml_index, const char *name)
{
  if (const VL_ERROR_CODE status = usable(VLS_xmlindexinfo_ok, xml_index, name); status != 0)
    return status;
  return set_text(xml_index->index_name, name, false);
}

extern "C" VL_ERROR_CODE VL_xmlindexinfo_get_description_API(const VL_XMLINDEXINFO *xml_index,
                                                             char *description)
{
  if (const VL_ERROR_CODE status = usable(VLS_xmlindexinfo_ok, xml_index, description); status != 0)
    return status;
  get_text(description, xml_index->description);
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmlindexinfo_set_description_API(VL_XMLINDEXINFO *xml_index,
                                                             const char *description)
{
  if (const VL_ERROR_CODE status = index_usable(xml_index); status != 0)
    return status;
  return set_text(xml_index->description, description != nullptr ? description : "", true);
}

extern "C" VL_ERROR_CODE VL_xmlindexinfo_get_tags_API(const VL_XMLINDEXINFO *xml_index,
                                                      int32_t *num_tags, VL_XMLTAGINFO ***tag_names)
{
  if (const VL_ERROR_CODE status = usable(VLS_xmlindexinfo_ok, xml_index, num_tags, tag_names);
      status != 0)
    return status;
  const int32_t count = xml_index->tags != nullptr ? xml_index->num_tags : 0;
  VL_XMLTAGINFO **array = nullptr;
  if (const VL_ERROR_CODE status = new_tag_array(count, &array); status != 0)
    return status;
  for (int32_t i = 0; i < count; ++i) {
    *array[i] = xml_index->tags[i];
    std::memcpy(array[i]->tag, kTagTag, sizeof kTagTag);
  }
  *num_tags = count;
  *tag_names = array;
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmlindexinfo_add_tag_API(VL_XMLINDEXINFO *xml_index,
                                                     const VL_XMLTAGINFO *tag)
{
  if (const VL_ERROR_CODE status = index_usable(xml_index); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_xmltaginfo_ok(tag); status != 0)
    return status;
  const size_t length = strnlen(tag->tag_name, sizeof tag->tag_name);
  if (length == 0 || length > kLongestTagName)
    return kInvalidValue;
  for (int32_t i = 0; xml_index->tags != nullptr && i < xml_index->num_tags; ++i) {
    if (std::strcmp(xml_index->tags[i].tag_name, tag->tag_name) == 0) {
      xml_index->tags[i] = *tag;
      return 0;
    }
  }
  const int32_t count = xml_index->tags != nullptr ? xml_index->num_tags : 0;
  auto *grown = static_cast<VL_XMLTAGINFO *>(
      std::realloc(xml_index->tags, (static_cast<size_t>(count) + 1) * sizeof(VL_XMLTAGINFO)));
  if (grown == nullptr)
    return kClientMemory;
  grown[count] = *tag;
  xml_index->tags = grown;
  xml_index->num_tags = count + 1;
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmlindexinfo_delete_tags_API(VL_XMLINDEXINFO *xml_index)
{
  if (const VL_ERROR_CODE status = index_usable(xml_index); status != 0)
    return status;
  VLS_xmlindexinfo_release_tags(xml_index);
  return 0;
}
