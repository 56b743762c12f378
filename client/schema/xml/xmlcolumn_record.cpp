// XML column descriptions in client memory: creation, copies, release and
// accessors; the record owns its template.
#include "schema/xml/xml_record_access.h"

#include <cstdlib>
#include <cstring>

using namespace xml_records;

namespace
{

VL_ERROR_CODE column_usable(const VL_XMLCOLUMNINFO *xmlcolumn)
{
  return usable(VLS_xmlcolumninfo_ok, xmlcolumn);
}

void free_index(VL_XMLINDEXINFO *index)
{
  if (index == nullptr)
    return;
  VLS_xmlindexinfo_release_tags(index);
  std::free(index);
}

// A live copy of a template, or null when memory runs out.
VL_XMLINDEXINFO *index_copy(const VL_XMLINDEXINFO &source)
{
  auto *copy = static_cast<VL_XMLINDEXINFO *>(std::calloc(1, sizeof(VL_XMLINDEXINFO)));
  if (copy == nullptr)
    return nullptr;
  if (copy_index(source, copy) != 0) {
    std::free(copy);
    return nullptr;
  }
  std::memcpy(copy->tag, kIndexTag, sizeof kIndexTag);
  return copy;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_xmlcolumninfo_ok(const VL_XMLCOLUMNINFO *xmlcolumn)
{
  return xmlcolumn != nullptr && has_tag(xmlcolumn->tag, kColumnTag) ? 0 : kColumnNotInitialized;
}

extern "C" void VLS_initialize_xmlcolumn(VL_XMLCOLUMNINFO *xmlcolumn)
{
  std::memcpy(xmlcolumn->tag, kColumnTag, sizeof kColumnTag);
  xmlcolumn->minimum_id = 1;
}

extern "C" VL_ERROR_CODE VLS_xmlcolumninfo_duplicate(const VL_XMLCOLUMNINFO *source,
                                                     VL_XMLCOLUMNINFO *target)
{
  if (const VL_ERROR_CODE status = VLS_xmlcolumninfo_ok(source); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_xmlcolumninfo_ok(target); status != 0)
    return status;
  if (source == target)
    return 0;
  VL_XMLINDEXINFO *index = nullptr;
  if (source->index != nullptr && (index = index_copy(*source->index)) == nullptr)
    return kClientMemory;
  free_index(target->index);
  *target = *source;
  target->index = index;
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmlcolumninfo_create_API(VL_XMLCOLUMNINFO **xmlcolumn)
{
  if (xmlcolumn == nullptr)
    return kInvalidPointer;
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  *xmlcolumn = nullptr;
  auto *record = static_cast<VL_XMLCOLUMNINFO *>(std::calloc(1, sizeof(VL_XMLCOLUMNINFO)));
  if (record == nullptr)
    return kClientMemory;
  VLS_initialize_xmlcolumn(record);
  *xmlcolumn = record;
  return 0;
}

extern "C" void VL_xmlcolumninfo_free_API(VL_XMLCOLUMNINFO *xmlcolumn)
{
  if (VLS_xmlcolumninfo_ok(xmlcolumn) != 0)
    return;
  free_index(xmlcolumn->index);
  xmlcolumn->index = nullptr;
  std::memcpy(xmlcolumn->tag, kColumnFreedTag, sizeof kColumnFreedTag);
  std::free(xmlcolumn);
}

extern "C" VL_ERROR_CODE
VL_xmlcolumninfo_get_creation_keyword_API(const VL_XMLCOLUMNINFO *xmlcolumn, char *config_keyword)
{
  if (const VL_ERROR_CODE status = usable(VLS_xmlcolumninfo_ok, xmlcolumn, config_keyword);
      status != 0)
    return status;
  get_text(config_keyword, xmlcolumn->config_keyword);
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmlcolumninfo_set_creation_keyword_API(VL_XMLCOLUMNINFO *xmlcolumn,
                                                                   const char *config_keyword)
{
  if (const VL_ERROR_CODE status = usable(VLS_xmlcolumninfo_ok, xmlcolumn, config_keyword);
      status != 0)
    return status;
  return set_text(xmlcolumn->config_keyword, config_keyword, false);
}

extern "C" VL_ERROR_CODE VL_xmlcolumninfo_get_minimum_id_API(const VL_XMLCOLUMNINFO *xmlcolumn,
                                                             int32_t *minimum_id)
{
  if (const VL_ERROR_CODE status = usable(VLS_xmlcolumninfo_ok, xmlcolumn, minimum_id); status != 0)
    return status;
  *minimum_id = xmlcolumn->minimum_id;
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmlcolumninfo_set_minimum_id_API(VL_XMLCOLUMNINFO *xmlcolumn,
                                                             int32_t minimum_id)
{
  if (const VL_ERROR_CODE status = column_usable(xmlcolumn); status != 0)
    return status;
  if (minimum_id < 1)
    return kInvalidValue;
  xmlcolumn->minimum_id = minimum_id;
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmlcolumninfo_get_xml_column_API(const VL_XMLCOLUMNINFO *xmlcolumn,
                                                             char *table, char *column_name)
{
  if (const VL_ERROR_CODE status = usable(VLS_xmlcolumninfo_ok, xmlcolumn, table, column_name);
      status != 0)
    return status;
  get_text(table, xmlcolumn->table);
  get_text(column_name, xmlcolumn->column);
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmlcolumninfo_set_xml_column_API(VL_XMLCOLUMNINFO *xmlcolumn,
                                                             const char *table,
                                                             const char *column_name)
{
  if (const VL_ERROR_CODE status = usable(VLS_xmlcolumninfo_ok, xmlcolumn, table, column_name);
      status != 0)
    return status;
  const size_t table_length = strnlen(table, sizeof xmlcolumn->table);
  const size_t column_length = strnlen(column_name, sizeof xmlcolumn->column);
  if (table_length == 0 || table_length >= sizeof xmlcolumn->table || column_length == 0 ||
      column_length >= sizeof xmlcolumn->column)
    return kInvalidValue;
  std::memcpy(xmlcolumn->table, table, table_length + 1);
  std::memcpy(xmlcolumn->column, column_name, column_length + 1);
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmlcolumninfo_get_index_API(const VL_XMLCOLUMNINFO *xmlcolumn,
                                                        VL_XMLINDEXINFO *index)
{
  if (const VL_ERROR_CODE status = column_usable(xmlcolumn); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_xmlindexinfo_ok(index); status != 0)
    return status;
  if (xmlcolumn->index == nullptr)
    return 0;
  if (const VL_ERROR_CODE status = copy_index(*xmlcolumn->index, index); status != 0)
    return status;
  std::memcpy(index->tag, kIndexTag, sizeof kIndexTag);
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmlcolumninfo_set_index_API(VL_XMLCOLUMNINFO *xmlcolumn,
                                                        const VL_XMLINDEXINFO *index)
{
  if (const VL_ERROR_CODE status = column_usable(xmlcolumn); status != 0)
    return status;
  VL_XMLINDEXINFO *copy = nullptr;
  if (index != nullptr) {
    if (const VL_ERROR_CODE status = VLS_xmlindexinfo_ok(index); status != 0)
      return status;
    if ((copy = index_copy(*index)) == nullptr)
      return kClientMemory;
  }
  free_index(xmlcolumn->index);
  xmlcolumn->index = copy;
  return 0;
}

extern "C" int32_t VL_xmlcolumninfo_has_index_API(const VL_XMLCOLUMNINFO *xmlcolumn)
{
  return column_usable(xmlcolumn) == 0 && xmlcolumn->index != nullptr ? 1 : 0;
}

extern "C" VL_ERROR_CODE VL_xmlcolumninfo_get_id_API(const VL_XMLCOLUMNINFO *xmlcolumn,
                                                     int32_t *xmlcolumn_id)
{
  if (const VL_ERROR_CODE status = usable(VLS_xmlcolumninfo_ok, xmlcolumn, xmlcolumn_id);
      status != 0)
    return status;
  *xmlcolumn_id = xmlcolumn->column_id;
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmlcolumninfo_set_load_mode_API(VL_XMLCOLUMNINFO *xmlcolumn,
                                                            int32_t load_mode)
{
  if (const VL_ERROR_CODE status = column_usable(xmlcolumn); status != 0)
    return status;
  if (load_mode != 0 && load_mode != 1)
    return kInvalidValue;
  if (load_mode == 1)
    xmlcolumn->flags |= VL_XML_COLUMN_LOAD_ONLY;
  else
    xmlcolumn->flags &= ~VL_XML_COLUMN_LOAD_ONLY;
  return 0;
}

extern "C" int32_t VL_xmlcolumninfo_is_in_load_mode_API(const VL_XMLCOLUMNINFO *xmlcolumn)
{
  return column_usable(xmlcolumn) == 0 && (xmlcolumn->flags & VL_XML_COLUMN_LOAD_ONLY) != 0 ? 1 : 0;
}

extern "C" VL_ERROR_CODE VL_xmlcolumninfo_set_uncompress_mode_API(VL_XMLCOLUMNINFO *xmlcolumn)
{
  if (const VL_ERROR_CODE status = column_usable(xmlcolumn); status != 0)
    return status;
  xmlcolumn->flags |= VL_XML_COLUMN_UNCOMPRESSED;
  return 0;
}

extern "C" int32_t VL_xmlcolumninfo_is_in_uncompress_mode_API(const VL_XMLCOLUMNINFO *xmlcolumn)
{
  return column_usable(xmlcolumn) == 0 && (xmlcolumn->flags & VL_XML_COLUMN_UNCOMPRESSED) != 0 ? 1
                                                                                               : 0;
}
