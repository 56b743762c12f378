// XML tag descriptions: creation, release, accessors, and the tag arrays
// handed to the program.
#include "schema/xml/xml_record_access.h"

#include <cstdlib>
#include <cstring>

using namespace xml_records;

namespace
{

VL_ERROR_CODE tag_usable(const VL_XMLTAGINFO *tag)
{
  return usable(VLS_xmltaginfo_ok, tag);
}

} // namespace

namespace xml_records
{

VL_ERROR_CODE new_tag_array(int32_t count, VL_XMLTAGINFO ***tags)
{
  *tags = nullptr;
  if (count < 1)
    return 0;
  auto **pointers =
      static_cast<VL_XMLTAGINFO **>(std::calloc(static_cast<size_t>(count), sizeof(void *)));
  auto *block =
      static_cast<VL_XMLTAGINFO *>(std::calloc(static_cast<size_t>(count), sizeof(VL_XMLTAGINFO)));
  if (pointers == nullptr || block == nullptr) {
    std::free(pointers);
    std::free(block);
    return kClientMemory;
  }
  for (int32_t i = 0; i < count; ++i) {
    VLS_initialize_xmltag(&block[i]);
    pointers[i] = &block[i];
  }
  *tags = pointers;
  return 0;
}

VL_ERROR_CODE copy_tag_records(const VL_XMLTAGINFO *source, int32_t count, VL_XMLTAGINFO **copy)
{
  *copy = nullptr;
  if (count < 1 || source == nullptr)
    return 0;
  auto *records =
      static_cast<VL_XMLTAGINFO *>(std::malloc(static_cast<size_t>(count) * sizeof(VL_XMLTAGINFO)));
  if (records == nullptr)
    return kClientMemory;
  std::memcpy(records, source, static_cast<size_t>(count) * sizeof(VL_XMLTAGINFO));
  *copy = records;
  return 0;
}

} // namespace xml_records

extern "C" VL_ERROR_CODE VLS_xmltaginfo_ok(const VL_XMLTAGINFO *tag)
{
  return tag != nullptr && has_tag(tag->tag, kTagTag) ? 0 : kTagNotInitialized;
}

extern "C" void VLS_initialize_xmltag(VL_XMLTAGINFO *tag)
{
  std::memcpy(tag->tag, kTagTag, sizeof kTagTag);
  tag->data_type = 1;
}

extern "C" VL_ERROR_CODE VL_xmltaginfo_create_API(VL_XMLTAGINFO **tag)
{
  if (tag == nullptr)
    return kInvalidPointer;
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  *tag = nullptr;
  auto *record = static_cast<VL_XMLTAGINFO *>(std::calloc(1, sizeof(VL_XMLTAGINFO)));
  if (record == nullptr)
    return kClientMemory;
  VLS_initialize_xmltag(record);
  *tag = record;
  return 0;
}

extern "C" void VL_xmltaginfo_free_API(VL_XMLTAGINFO *tag)
{
  if (VLS_xmltaginfo_ok(tag) != 0)
    return;
  std::memcpy(tag->tag, kTagFreedTag, sizeof kTagFreedTag);
  std::free(tag);
}

extern "C" VL_ERROR_CODE VL_xmltaginfo_get_name_API(const VL_XMLTAGINFO *tag, char *name)
{
  if (const VL_ERROR_CODE status = usable(VLS_xmltaginfo_ok, tag, name); status != 0)
    return status;
  get_text(name, tag->tag_name);
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmltaginfo_set_name_API(VL_XMLTAGINFO *tag, const char *name)
{
  if (const VL_ERROR_CODE status = usable(VLS_xmltaginfo_ok, tag, name); status != 0)
    return status;
  const size_t length = strnlen(name, kLongestTagName + 1);
  if (length == 0 || length > kLongestTagName)
    return kInvalidValue;
  std::memcpy(tag->tag_name, name, length + 1);
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmltaginfo_get_description_API(const VL_XMLTAGINFO *tag,
                                                           char *description)
{
  if (const VL_ERROR_CODE status = usable(VLS_xmltaginfo_ok, tag, description); status != 0)
    return status;
  get_text(description, tag->description);
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmltaginfo_set_description_API(VL_XMLTAGINFO *tag,
                                                           const char *description)
{
  if (const VL_ERROR_CODE status = tag_usable(tag); status != 0)
    return status;
  return set_text(tag->description, description != nullptr ? description : "", true);
}

extern "C" VL_ERROR_CODE VL_xmltaginfo_get_data_type_API(const VL_XMLTAGINFO *tag,
                                                         int32_t *data_type)
{
  if (const VL_ERROR_CODE status = usable(VLS_xmltaginfo_ok, tag, data_type); status != 0)
    return status;
  *data_type = tag->data_type;
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmltaginfo_set_data_type_API(VL_XMLTAGINFO *tag, int32_t data_type)
{
  if (const VL_ERROR_CODE status = tag_usable(tag); status != 0)
    return status;
  if (data_type != 1 && data_type != 2)
    return kInvalidValue;
  tag->data_type = data_type;
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmltaginfo_get_alias_API(const VL_XMLTAGINFO *tag, int32_t *alias)
{
  if (const VL_ERROR_CODE status = usable(VLS_xmltaginfo_ok, tag, alias); status != 0)
    return status;
  *alias = tag->alias;
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmltaginfo_set_alias_API(VL_XMLTAGINFO *tag, int32_t alias)
{
  if (const VL_ERROR_CODE status = tag_usable(tag); status != 0)
    return status;
  tag->alias = alias;
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmltaginfo_set_exclusion_API(VL_XMLTAGINFO *tag, int32_t is_excluded)
{
  if (const VL_ERROR_CODE status = tag_usable(tag); status != 0)
    return status;
  if (is_excluded != 0 && is_excluded != 1)
    return kInvalidValue;
  tag->is_excluded = is_excluded;
  return 0;
}

extern "C" int32_t VL_xmltaginfo_is_excluded_API(const VL_XMLTAGINFO *tag)
{
  if (const VL_ERROR_CODE status = tag_usable(tag); status != 0)
    return status;
  return tag->is_excluded;
}

extern "C" void VL_xmltaginfo_free_array_API(int32_t num_tags, VL_XMLTAGINFO **tags)
{
  if (num_tags < 1 || tags == nullptr)
    return;
  std::free(tags[0]);
  tags[0] = nullptr;
  std::free(tags);
}
