// The input fields of a locator read from its properties.
#include "le_property.h"
#include "le_text.h"

#include "le_trace.h"

#include <cstdlib>
#include <cstring>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationEngine/HelperFunctions";

bool named(const LE_PROPERTY *property, const char *name)
{
  char own[LE_MAX_PROP_NAME];
  return property != nullptr && LE_property_get_property(property, own) == 0 &&
         STRICMP(own, name) == 0;
}

// One i32 per property named `name`, read by `read`.
template <typename Read>
int32_t read_numbers(int32_t count, LE_PROPERTY **properties, const char *name, Read read,
                     int32_t *out_count, int32_t **out_array)
{
  *out_count = 0;
  *out_array = static_cast<int32_t *>(malloc((count > 0 ? count : 1) * sizeof(int32_t)));
  if (*out_array == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "array", -12);
  for (int32_t i = 0; i < count; ++i) {
    if (!named(properties[i], name))
      continue;
    const int32_t status = read(properties[i], &(*out_array)[*out_count]);
    if (status != 0)
      return status;
    ++*out_count;
  }
  if (*out_count == 0)
    return le::trace_failed_check(LABEL, __LINE__, name, LE_PROPERTY_NOT_FOUND, name);
  return 0;
}

// The values of "FieldAliases", one per field, or copies of the names
// when there are none.
int32_t read_aliases(int32_t count, LE_PROPERTY **properties, int32_t names_count, char **names,
                     char ***out_aliases)
{
  auto **aliases = static_cast<char **>(calloc(names_count, sizeof(char *)));
  if (aliases == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "aliases", -12);
  *out_aliases = aliases;
  int32_t found = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (!named(properties[i], "FieldAliases"))
      continue;
    if (found == names_count)
      return le::trace_failed_check(LABEL, __LINE__, "aliases_count == names_count",
                                    LE_INCONSISTENT_PROPERTY);
    char value[LE_PROPERTY_VALUE_BUFFER];
    const int32_t status = LE_property_get_value(properties[i], value);
    if (status != 0)
      return status;
    aliases[found] = strdup(value);
    if (aliases[found++] == nullptr)
      return le::trace_failed_check(LABEL, __LINE__, "strdup(value)", -12);
  }
  if (found != 0 && found != names_count)
    return le::trace_failed_check(LABEL, __LINE__, "aliases_count == names_count",
                                  LE_INCONSISTENT_PROPERTY);
  for (int32_t i = 0; found == 0 && i < names_count; ++i) {
    aliases[i] = strdup(names[i]);
    if (aliases[i] == nullptr)
      return le::trace_failed_check(LABEL, __LINE__, "strdup(name)", -12);
  }
  return 0;
}

} // namespace

extern "C" int32_t _LE_get_input_desc_from_properties(int32_t count, LE_PROPERTY **properties,
                                                      int32_t *out_num_inputs, char ***out_names,
                                                      char ***out_aliases, int32_t **out_required,
                                                      int32_t **out_sizes)
{
  if (out_num_inputs == nullptr || out_names == nullptr || out_aliases == nullptr ||
      out_required == nullptr || out_sizes == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "out arguments", -65);
  *out_num_inputs = 0;
  *out_names = *out_aliases = nullptr;
  *out_required = *out_sizes = nullptr;
  if (properties == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "properties", -66);

  int32_t names_count = 0, required_count = 0, sizes_count = 0;
  char **names = nullptr;
  char **aliases = nullptr;
  int32_t *required = nullptr;
  int32_t *sizes = nullptr;
  int32_t status =
      _LE_property_get_property_values(count, properties, "Fields", &names_count, &names);
  if (status == 0)
    status = read_numbers(count, properties, "FieldsRequired", _LE_property_get_bool,
                          &required_count, &required);
  if (status == 0)
    status =
        read_numbers(count, properties, "FieldSizes", _LE_property_get_long, &sizes_count, &sizes);
  if (status == 0 && (required_count != names_count || sizes_count != names_count))
    status =
        le::trace_failed_check(LABEL, __LINE__, "same number of fields", LE_INCONSISTENT_PROPERTY);
  if (status == 0)
    status = read_aliases(count, properties, names_count, names, &aliases);
  if (status != 0) {
    _LE_free_input_desc_from_properties(names_count, names, aliases, required, sizes);
    return status;
  }
  *out_num_inputs = names_count;
  *out_names = names;
  *out_aliases = aliases;
  *out_required = required;
  *out_sizes = sizes;
  return 0;
}

extern "C" void _LE_free_input_desc_from_properties(int32_t count, char **names, char **aliases,
                                                    int32_t *required, int32_t *sizes)
{
  _LE_property_free_property_values(count, names);
  _LE_property_free_property_values(count, aliases);
  free(required);
  free(sizes);
}
