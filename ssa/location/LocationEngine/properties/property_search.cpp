// Finding the properties of a name in a list and reading them as a group.
#include "le_property.h"
#include "le_text.h"

#include "le_trace.h"
#include "properties/property_text.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationEngine/LocationEngine";

// 1 when the property's name equals `name` (exact) or begins with it.
bool name_matches(const LE_PROPERTY *property, const char *name, bool exact)
{
  char own[LE_MAX_PROP_NAME];
  if (LE_property_get_property(property, own) != 0)
    return false;
  if (exact)
    return STRICMP(own, name) == 0;
  const size_t length = strlen(name);
  if (strlen(own) < length)
    return false;
  own[length] = '\0';
  return STRICMP(own, name) == 0;
}

// The values of the properties named exactly `name`, in order.
int32_t collect_values(int32_t count, LE_PROPERTY **properties, const char *name,
                       std::vector<std::string> &values)
{
  for (int32_t i = 0; i < count; ++i) {
    if (properties[i] == nullptr || !name_matches(properties[i], name, true))
      continue;
    char value[LE_PROPERTY_VALUE_BUFFER];
    const int32_t status = LE_property_get_value(properties[i], value);
    if (status != 0)
      return le::trace_failed_call(LABEL, __LINE__, "LE_property_get_value(prop, value)", status);
    values.emplace_back(value);
  }
  return 0;
}

char *copy_text(const std::string &text)
{
  char *copy = static_cast<char *>(malloc(text.size() + 1));
  if (copy != nullptr)
    memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

} // namespace

extern "C" int32_t _LE_get_property(int32_t count, LE_PROPERTY **properties, const char *name,
                                    int32_t exact, int32_t *out_count, LE_PROPERTY ***out_array)
{
  if (out_count == nullptr || out_array == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "out_count && out_array", -65);
  *out_count = 0;
  *out_array = nullptr;
  if (properties == nullptr || name == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "properties && name", -66);
  std::vector<LE_PROPERTY *> found;
  for (int32_t i = 0; i < count; ++i)
    if (properties[i] != nullptr && name_matches(properties[i], name, exact != 0))
      found.push_back(properties[i]);
  if (found.empty())
    return le::trace_failed_check(LABEL, __LINE__, "found", LE_PROPERTY_NOT_FOUND, name);
  auto **array = static_cast<LE_PROPERTY **>(calloc(found.size(), sizeof(LE_PROPERTY *)));
  if (array == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "array", -12);
  for (size_t i = 0; i < found.size(); ++i) {
    int32_t status = LE_property_create_by_example(found[i], &array[i]);
    if (status == 0)
      status = LE_property_duplicate(found[i], array[i]);
    if (status != 0) {
      LE_free_property(static_cast<int32_t>(found.size()), array);
      return le::trace_failed_call(LABEL, __LINE__, "LE_property_duplicate(prop, copy)", status);
    }
  }
  *out_count = static_cast<int32_t>(found.size());
  *out_array = array;
  return 0;
}

extern "C" int32_t _LE_get_single_property(int32_t count, LE_PROPERTY **properties,
                                           const char *name, char *value_buffer)
{
  if (value_buffer == nullptr)
    return -65;
  value_buffer[0] = '\0';
  if (properties == nullptr || name == nullptr)
    return -66;
  const LE_PROPERTY *single = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    if (properties[i] == nullptr || !name_matches(properties[i], name, true))
      continue;
    if (single != nullptr)
      return -1;
    single = properties[i];
  }
  if (single == nullptr)
    return -1;
  return LE_property_get_value(single, value_buffer);
}

extern "C" int32_t _LE_property_get_property_values(int32_t count, LE_PROPERTY **properties,
                                                    const char *name, int32_t *out_count,
                                                    char ***out_values)
{
  if (out_count == nullptr || out_values == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "out_count && out_values", -65);
  *out_count = 0;
  *out_values = nullptr;
  if (properties == nullptr || name == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "properties && name", -66);
  std::vector<std::string> values;
  int32_t status = collect_values(count, properties, name, values);
  if (status != 0)
    return status;
  if (values.empty())
    return le::trace_failed_check(LABEL, __LINE__, "values", LE_PROPERTY_NOT_FOUND, name);
  auto **copies = static_cast<char **>(calloc(values.size(), sizeof(char *)));
  if (copies == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "copies", -12);
  for (size_t i = 0; i < values.size(); ++i) {
    copies[i] = copy_text(values[i]);
    if (copies[i] == nullptr) {
      _LE_property_free_property_values(static_cast<int32_t>(i), copies);
      return le::trace_failed_check(LABEL, __LINE__, "copies[i]", -12);
    }
  }
  *out_count = static_cast<int32_t>(values.size());
  *out_values = copies;
  return 0;
}

extern "C" void _LE_property_free_property_values(int32_t count, char **values)
{
  if (values == nullptr)
    return;
  for (int32_t i = 0; i < count; ++i)
    free(values[i]);
  free(values);
}

extern "C" int32_t _LE_property_get_concatenated(int32_t count, LE_PROPERTY **properties,
                                                 const char *name, char **out_text)
{
  if (out_text == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "out_text", -65);
  *out_text = nullptr;
  if (properties == nullptr || name == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "properties && name", -66);
  std::vector<std::string> values;
  const int32_t status = collect_values(count, properties, name, values);
  if (status != 0)
    return status;
  std::string joined;
  for (const auto &value : values)
    joined += value;
  *out_text = copy_text(joined);
  if (*out_text == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "*out_text", -12);
  return 0;
}

extern "C" void _LE_property_free_concatenated(char *text)
{
  free(text);
}

extern "C" int32_t _LE_property_get_long_array(int32_t count, LE_PROPERTY **properties,
                                               const char *name, int32_t *out_count,
                                               int32_t **out_array)
{
  if (out_count == nullptr || out_array == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "out_count && out_array", -65);
  *out_count = 0;
  *out_array = nullptr;
  if (properties == nullptr || name == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "properties && name", -66);
  std::vector<int32_t> numbers;
  for (int32_t i = 0; i < count; ++i) {
    if (properties[i] == nullptr || !name_matches(properties[i], name, true))
      continue;
    int32_t number = 0;
    const int32_t status = _LE_property_get_long(properties[i], &number);
    if (status != 0)
      return status;
    if (number == INT32_MIN)
      return le::trace_failed_check(LABEL, __LINE__, "number > INT32_MIN",
                                    LE_CANNOT_CONVERT_PROPERTY, name);
    numbers.push_back(number - 1);
  }
  if (numbers.empty())
    return le::trace_failed_check(LABEL, __LINE__, "numbers", LE_PROPERTY_NOT_FOUND, name);
  auto *array = static_cast<int32_t *>(malloc(numbers.size() * sizeof(int32_t)));
  if (array == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "array", -12);
  memcpy(array, numbers.data(), numbers.size() * sizeof(int32_t));
  *out_count = static_cast<int32_t>(numbers.size());
  *out_array = array;
  return 0;
}

extern "C" void _LE_property_free_long_array(int32_t *array)
{
  free(array);
}
