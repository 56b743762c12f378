// The metadata record: its life cycle and the accessors of its fields.
// Every text read out ends inside its field, whatever the record holds.
#include "records/text_fields.h"
#include "vlm_metadata_api.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace
{

constexpr VL_ERROR_CODE client_memory = -13;
constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE not_initialized = -264;
constexpr VL_ERROR_CODE unsupported_object_type = -265;
constexpr char live_tag[4] = {'M', 't', 'D', '\0'};
constexpr char freed_tag[4] = {'D', 't', 'M', '\0'};
constexpr size_t qualified_name_size = 227;

VL_ERROR_CODE usable(const VL_METADATAINFO *record)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return VLS_metadata_info_ok(record);
}

template <size_t N>
VL_ERROR_CODE get_text(const VL_METADATAINFO *record, char (VL_METADATAINFO::*field)[N],
                       char *target)
{
  return text_fields::get(usable, record, field, target);
}

template <size_t N>
VL_ERROR_CODE set_text(VL_METADATAINFO *record, char (VL_METADATAINFO::*member)[N],
                       const char *text)
{
  return text_fields::set(usable, record, member, text);
}

} // namespace

extern "C" {

VL_ERROR_CODE VLS_metadata_info_ok(const VL_METADATAINFO *metadata_record)
{
  if (metadata_record == nullptr ||
      std::memcmp(metadata_record->tag, live_tag, sizeof live_tag) != 0)
    return not_initialized;
  return 0;
}

VL_ERROR_CODE VLS_initialize_metadatainfo(VL_METADATAINFO *metadata_record)
{
  std::memcpy(metadata_record->tag, live_tag, sizeof live_tag);
  return 0;
}

VL_ERROR_CODE VL_metadatainfo_create_API(VL_METADATAINFO **metadata_record)
{
  if (metadata_record == nullptr)
    return invalid_pointer;
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  auto *record = static_cast<VL_METADATAINFO *>(std::calloc(1, sizeof(VL_METADATAINFO)));
  if (record == nullptr)
    return client_memory;
  VLS_initialize_metadatainfo(record);
  *metadata_record = record;
  return 0;
}

void VL_metadatainfo_free_API(VL_METADATAINFO *metadata_record)
{
  // A record freed before, or not a metadata record at all, is not ours
  // to free again.
  if (VLS_metadata_info_ok(metadata_record) != 0)
    return;
  std::memcpy(metadata_record->tag, freed_tag, sizeof freed_tag);
  std::free(metadata_record);
}

VL_ERROR_CODE VL_metadatainfo_duplicate_API(const VL_METADATAINFO *src_metadata_record,
                                            VL_METADATAINFO *tgt_metadata_record)
{
  if (const VL_ERROR_CODE status = usable(src_metadata_record); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_metadata_info_ok(tgt_metadata_record); status != 0)
    return status;
  if (src_metadata_record != tgt_metadata_record)
    std::memcpy(tgt_metadata_record, src_metadata_record, sizeof(VL_METADATAINFO));
  return 0;
}

VL_ERROR_CODE VL_metadatainfo_get_id_API(const VL_METADATAINFO *metadata_record, int32_t *id)
{
  if (const VL_ERROR_CODE status = usable(metadata_record); status != 0)
    return status;
  if (id == nullptr)
    return invalid_pointer;
  *id = metadata_record->record_id;
  return 0;
}

VL_ERROR_CODE VL_metadatainfo_get_object_owner_API(const VL_METADATAINFO *metadata_record,
                                                   char *object_owner)
{
  return get_text(metadata_record, &VL_METADATAINFO::object_owner, object_owner);
}

VL_ERROR_CODE VL_metadatainfo_get_object_type_API(const VL_METADATAINFO *metadata_record,
                                                  int32_t *object_type)
{
  if (const VL_ERROR_CODE status = usable(metadata_record); status != 0)
    return status;
  if (object_type == nullptr)
    return invalid_pointer;
  *object_type = metadata_record->object_type;
  return 0;
}

VL_ERROR_CODE VL_metadatainfo_set_object_type_API(VL_METADATAINFO *metadata_record,
                                                  int32_t object_type)
{
  if (const VL_ERROR_CODE status = usable(metadata_record); status != 0)
    return status;
  if (object_type != VL_METADATA_OBJECT_TABLE)
    return unsupported_object_type;
  metadata_record->object_type = object_type;
  return 0;
}

VL_ERROR_CODE VL_metadatainfo_get_object_name_API(const VL_METADATAINFO *metadata_record,
                                                  char *object_name)
{
  if (const VL_ERROR_CODE status = usable(metadata_record); status != 0)
    return status;
  if (object_name == nullptr)
    return invalid_pointer;
  char database[sizeof metadata_record->object_database];
  char owner[sizeof metadata_record->object_owner];
  char name[sizeof metadata_record->object_name];
  text_fields::copy_out(database, metadata_record->object_database);
  text_fields::copy_out(owner, metadata_record->object_owner);
  text_fields::copy_out(name, metadata_record->object_name);
  // 31 + 1 + 31 + 1 + 159 characters at most.
  if (database[0] != '\0')
    std::snprintf(object_name, qualified_name_size, database[0] == ' ' ? "%s:%s.%s" : "%s.%s.%s",
                  database, owner, name);
  else if (owner[0] != '\0' && owner[0] != ' ')
    std::snprintf(object_name, qualified_name_size, "%s.%s", owner, name);
  else
    std::snprintf(object_name, qualified_name_size, "%s", name);
  return 0;
}

VL_ERROR_CODE VL_metadatainfo_set_object_name_API(VL_METADATAINFO *metadata_record,
                                                  const char *object_name)
{
  return set_text(metadata_record, &VL_METADATAINFO::object_name, object_name);
}

VL_ERROR_CODE VL_metadatainfo_get_classname_API(const VL_METADATAINFO *metadata_record,
                                                char *classname)
{
  return get_text(metadata_record, &VL_METADATAINFO::class_name, classname);
}

VL_ERROR_CODE VL_metadatainfo_set_classname_API(VL_METADATAINFO *metadata_record,
                                                const char *classname)
{
  return set_text(metadata_record, &VL_METADATAINFO::class_name, classname);
}

VL_ERROR_CODE VL_metadatainfo_get_property_API(const VL_METADATAINFO *metadata_record,
                                               char *property)
{
  return get_text(metadata_record, &VL_METADATAINFO::property, property);
}

VL_ERROR_CODE VL_metadatainfo_set_property_API(VL_METADATAINFO *metadata_record,
                                               const char *property)
{
  return set_text(metadata_record, &VL_METADATAINFO::property, property);
}

VL_ERROR_CODE VL_metadatainfo_get_value_API(const VL_METADATAINFO *metadata_record, char *value)
{
  return get_text(metadata_record, &VL_METADATAINFO::value, value);
}

VL_ERROR_CODE VL_metadatainfo_set_value_API(VL_METADATAINFO *metadata_record, const char *value)
{
  return set_text(metadata_record, &VL_METADATAINFO::value, value);
}

VL_ERROR_CODE VL_metadatainfo_get_description_API(const VL_METADATAINFO *metadata_record,
                                                  char *description)
{
  return get_text(metadata_record, &VL_METADATAINFO::description, description);
}

VL_ERROR_CODE VL_metadatainfo_set_description_API(VL_METADATAINFO *metadata_record,
                                                  const char *description)
{
  return set_text(metadata_record, &VL_METADATAINFO::description, description);
}

VL_ERROR_CODE VL_metadatainfo_get_date_API(const VL_METADATAINFO *metadata_record, struct tm *date)
{
  if (const VL_ERROR_CODE status = usable(metadata_record); status != 0)
    return status;
  if (date == nullptr)
    return invalid_pointer;
  const time_t when = static_cast<time_t>(metadata_record->date_modified);
  localtime_r(&when, date);
  return 0;
}

} // extern "C"
