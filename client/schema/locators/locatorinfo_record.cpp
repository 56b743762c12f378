// The locator record: its life cycle, the accessors of its fields and its
// property pairs as a whole. Every text read out ends inside its field.
#include "records/text_fields.h"
#include "schema/locators/locator_properties.h"
#include "vlm_locator_api.h"
#include "wire/construct_io.h"

#include <cstdlib>
#include <cstring>

namespace
{

constexpr VL_ERROR_CODE client_memory = -13;
constexpr VL_ERROR_CODE out_of_memory = -12;
constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE invalid_value = -66;
constexpr VL_ERROR_CODE not_initialized = -270;
constexpr VL_ERROR_CODE invalid_name = -274;
constexpr char live_tag[4] = {'L', 'o', 'C', '\0'};
constexpr char freed_tag[4] = {'c', 'O', 'l', '\0'};

VL_ERROR_CODE usable(const VL_LOCATORINFO *locator)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return VLS_locator_info_ok(locator);
}

template <size_t N>
VL_ERROR_CODE get_text(const VL_LOCATORINFO *locator, char (VL_LOCATORINFO::*field)[N],
                       char *target)
{
  return text_fields::get(usable, locator, field, target);
}

template <size_t N>
VL_ERROR_CODE set_text(VL_LOCATORINFO *locator, char (VL_LOCATORINFO::*field)[N], const char *text)
{
  return text_fields::set(usable, locator, field, text);
}

// A refusal of the pairs before anything is built: -65 or -66.
VL_ERROR_CODE check_pairs(int32_t count, char **names, char **values)
{
  if (names == nullptr || values == nullptr)
    return invalid_pointer;
  for (int32_t i = 0; i < count; ++i) {
    if (names[i] == nullptr)
      return invalid_pointer;
    const size_t name = strnlen(names[i], locator_properties::longest_name + 1);
    if (name == 0 || name > static_cast<size_t>(locator_properties::longest_name))
      return invalid_value;
    if (values[i] != nullptr && strnlen(values[i], locator_properties::longest_value + 1) >
                                    static_cast<size_t>(locator_properties::longest_value))
      return invalid_value;
  }
  return 0;
}

} // namespace

namespace locator_properties
{

bool copy(int32_t count, const char *const *names, const char *const *values, char ***name_block,
          char ***value_block)
{
  char **copied_names = vlm::construct::slot_block(count, VL_LOCATOR_PROPERTY_NAME_SIZE);
  char **copied_values = copied_names != nullptr
                             ? vlm::construct::slot_block(count, VL_LOCATOR_PROPERTY_VALUE_SIZE)
                             : nullptr;
  if (copied_values == nullptr) {
    std::free(copied_names);
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (names[i] != nullptr)
      std::strncpy(copied_names[i], names[i], longest_name);
    if (values != nullptr && values[i] != nullptr)
      std::strncpy(copied_values[i], values[i], longest_value);
  }
  *name_block = copied_names;
  *value_block = copied_values;
  return true;
}

} // namespace locator_properties

extern "C" {

VL_ERROR_CODE VLS_locator_info_ok(const VL_LOCATORINFO *locator)
{
  if (locator == nullptr || std::memcmp(locator->tag, live_tag, sizeof live_tag) != 0)
    return not_initialized;
  return 0;
}

VL_ERROR_CODE VLS_initialize_locatorinfo(VL_LOCATORINFO *locator)
{
  std::memcpy(locator->tag, live_tag, sizeof live_tag);
  locator->num_properties = 0;
  return 0;
}

void VLS_locatorinfo_drop_properties(VL_LOCATORINFO *locator)
{
  // A record stamped by VLS_initialize_locatorinfo alone owns nothing.
  if (locator->num_properties > 0) {
    std::free(locator->property_names);
    std::free(locator->property_values);
  }
  locator->property_names = nullptr;
  locator->property_values = nullptr;
  locator->num_properties = 0;
}

VL_ERROR_CODE VL_locatorinfo_create_API(VL_LOCATORINFO **locator)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (locator == nullptr)
    return invalid_pointer;
  auto *made = static_cast<VL_LOCATORINFO *>(std::calloc(1, sizeof(VL_LOCATORINFO)));
  if (made == nullptr)
    return out_of_memory;
  VLS_initialize_locatorinfo(made);
  *locator = made;
  return 0;
}

void VL_locatorinfo_free_API(VL_LOCATORINFO *locator)
{
  if (locator == nullptr)
    return;
  std::memcpy(locator->tag, freed_tag, sizeof freed_tag);
  if (locator->num_properties > 0) {
    std::free(locator->property_names);
    std::free(locator->property_values);
  }
  std::free(locator);
}

VL_ERROR_CODE VL_locatorinfo_duplicate_API(const VL_LOCATORINFO *src_locator,
                                           VL_LOCATORINFO *tgt_locator)
{
  if (const VL_ERROR_CODE status = usable(src_locator); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_locator_info_ok(tgt_locator); status != 0)
    return status;
  char **names = nullptr, **values = nullptr;
  const int32_t count = src_locator->num_properties > 0 ? src_locator->num_properties : 0;
  if (count > 0 && (src_locator->property_names == nullptr ||
                    !locator_properties::copy(count, src_locator->property_names,
                                              src_locator->property_values, &names, &values)))
    return src_locator->property_names == nullptr ? invalid_pointer : client_memory;
  VLS_locatorinfo_drop_properties(tgt_locator);
  *tgt_locator = *src_locator;
  tgt_locator->locator_id = 0;
  tgt_locator->num_properties = count;
  tgt_locator->property_names = names;
  tgt_locator->property_values = values;
  return 0;
}

VL_ERROR_CODE VL_locatorinfo_get_id_API(const VL_LOCATORINFO *locator, int32_t *id)
{
  if (const VL_ERROR_CODE status = usable(locator); status != 0)
    return status;
  if (id == nullptr)
    return invalid_pointer;
  *id = locator->locator_id;
  return 0;
}

VL_ERROR_CODE VL_locatorinfo_get_type_API(const VL_LOCATORINFO *locator, int32_t *type)
{
  if (const VL_ERROR_CODE status = usable(locator); status != 0)
    return status;
  if (type == nullptr)
    return invalid_pointer;
  *type = locator->type;
  return 0;
}

VL_ERROR_CODE VL_locatorinfo_get_name_API(const VL_LOCATORINFO *locator, char *name)
{
  return get_text(locator, &VL_LOCATORINFO::name, name);
}

VL_ERROR_CODE VL_locatorinfo_get_owner_API(const VL_LOCATORINFO *locator, char *owner)
{
  return get_text(locator, &VL_LOCATORINFO::owner, owner);
}

VL_ERROR_CODE VL_locatorinfo_get_category_API(const VL_LOCATORINFO *locator, char *category)
{
  return get_text(locator, &VL_LOCATORINFO::category, category);
}

VL_ERROR_CODE VL_locatorinfo_get_description_API(const VL_LOCATORINFO *locator, char *description)
{
  return get_text(locator, &VL_LOCATORINFO::description, description);
}

VL_ERROR_CODE VL_locatorinfo_set_name_API(VL_LOCATORINFO *locator, const char *name)
{
  if (const VL_ERROR_CODE status = usable(locator); status != 0)
    return status;
  if (name != nullptr && strnlen(name, sizeof locator->name) < sizeof locator->name &&
      std::strchr(name, '.') != nullptr)
    return invalid_name;
  return set_text(locator, &VL_LOCATORINFO::name, name);
}

VL_ERROR_CODE VL_locatorinfo_set_category_API(VL_LOCATORINFO *locator, const char *category)
{
  return set_text(locator, &VL_LOCATORINFO::category, category);
}

VL_ERROR_CODE VL_locatorinfo_set_description_API(VL_LOCATORINFO *locator, const char *description)
{
  return set_text(locator, &VL_LOCATORINFO::description, description);
}

VL_ERROR_CODE VL_locatorinfo_set_type_API(VL_LOCATORINFO *locator, int32_t type)
{
  if (const VL_ERROR_CODE status = usable(locator); status != 0)
    return status;
  if (type < 0 || type > 2)
    return invalid_value;
  locator->type = type;
  return 0;
}

VL_ERROR_CODE VL_locatorinfo_get_property_values_API(const VL_LOCATORINFO *locator,
                                                     int32_t *num_props, char ***properties,
                                                     char ***values)
{
  if (const VL_ERROR_CODE status = usable(locator); status != 0)
    return status;
  if (num_props == nullptr || properties == nullptr || values == nullptr)
    return invalid_pointer;
  *properties = nullptr;
  *values = nullptr;
  *num_props = 0;
  if (locator->num_properties <= 0)
    return 0;
  if (locator->property_names == nullptr)
    return invalid_pointer;
  if (!locator_properties::copy(locator->num_properties, locator->property_names,
                                locator->property_values, properties, values))
    return client_memory;
  *num_props = locator->num_properties;
  return 0;
}

void VL_locatorinfo_free_property_values_API(int32_t num_props, char **properties, char **values)
{
  if (num_props != 0 && properties != nullptr && values != nullptr) {
    std::free(properties);
    std::free(values);
  }
}

VL_ERROR_CODE VL_locatorinfo_set_property_values_API(VL_LOCATORINFO *locator, int32_t num_props,
                                                     char **properties, char **values)
{
  if (const VL_ERROR_CODE status = usable(locator); status != 0)
    return status;
  if (num_props < 0)
    return invalid_value;
  if (num_props == 0) {
    VLS_locatorinfo_drop_properties(locator);
    return 0;
  }
  if (const VL_ERROR_CODE status = check_pairs(num_props, properties, values); status != 0)
    return status;
  char **names = nullptr, **copied = nullptr;
  if (!locator_properties::copy(num_props, properties, values, &names, &copied))
    return client_memory;
  VLS_locatorinfo_drop_properties(locator);
  locator->num_properties = num_props;
  locator->property_names = names;
  locator->property_values = copied;
  return 0;
}

} // extern "C"
