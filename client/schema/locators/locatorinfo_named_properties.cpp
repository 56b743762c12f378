// Locator properties by name (compared without regard to case): a name's
// values replaced or read, one value or several.
#include "vlm_locator_api.h"
#include "vlm_record_checks.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

constexpr VL_ERROR_CODE client_memory = -13;
constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE invalid_value = -66;
constexpr VL_ERROR_CODE multiple_values = -368;
constexpr size_t longest_single_value = 254;

bool same_name(const char *a, const char *b)
{
  return strcasecmp(a, b) == 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_locatorinfo_set_property(VL_LOCATORINFO *locator, const char *name, int32_t count,
                                          char **values)
{
  if (const VL_ERROR_CODE status = VLS_verify_locator(locator); status != 0)
    return status;
  if (name == nullptr || *name == '\0' || values == nullptr || count <= 0)
    return invalid_value;
  std::vector<char *> names, kept;
  for (int32_t i = 0; i < locator->num_properties; ++i)
    if (!same_name(locator->property_names[i], name)) {
      names.push_back(locator->property_names[i]);
      kept.push_back(locator->property_values[i]);
    }
  for (int32_t i = 0; i < count; ++i) {
    names.push_back(const_cast<char *>(name));
    kept.push_back(values[i]);
  }
  // The new blocks are copies, so the old ones stay valid until replaced.
  return VL_locatorinfo_set_property_values(locator, static_cast<int32_t>(names.size()),
                                            names.data(), kept.data());
}

VL_ERROR_CODE VL_locatorinfo_set_single_property(VL_LOCATORINFO *locator, const char *name,
                                                 const char *value)
{
  char *values[] = {const_cast<char *>(value)};
  return VL_locatorinfo_set_property(locator, name, 1, values);
}

VL_ERROR_CODE VL_locatorinfo_get_property_value(const VL_LOCATORINFO *locator, const char *name,
                                                int32_t *count, char ***values)
{
  if (count == nullptr || values == nullptr)
    return invalid_pointer;
  *count = 0;
  *values = nullptr;
  if (name == nullptr || *name == '\0')
    return invalid_value;
  if (const VL_ERROR_CODE status = VLS_locator_info_ok(locator); status != 0)
    return status;
  std::vector<const char *> found;
  for (int32_t i = 0; i < locator->num_properties; ++i)
    if (same_name(locator->property_names[i], name))
      found.push_back(locator->property_values[i] != nullptr ? locator->property_values[i] : "");
  if (found.empty())
    return 0;
  auto **copies = static_cast<char **>(std::calloc(found.size(), sizeof(char *)));
  if (copies == nullptr)
    return client_memory;
  for (size_t i = 0; i < found.size(); ++i)
    if ((copies[i] = strdup(found[i])) == nullptr) {
      VL_locatorinfo_free_property_value(static_cast<int32_t>(i), copies);
      return client_memory;
    }
  *count = static_cast<int32_t>(found.size());
  *values = copies;
  return 0;
}

void VL_locatorinfo_free_property_value(int32_t count, char **values)
{
  if (values == nullptr)
    return;
  for (int32_t i = 0; i < count; ++i)
    std::free(values[i]);
  std::free(values);
}

VL_ERROR_CODE VL_locatorinfo_get_single_property_value(const VL_LOCATORINFO *locator,
                                                       const char *name, char *buffer)
{
  if (buffer == nullptr)
    return invalid_value;
  int32_t count = 0;
  char **values = nullptr;
  if (const VL_ERROR_CODE status =
          VL_locatorinfo_get_property_value(locator, name, &count, &values);
      status != 0)
    return status;
  if (count != 1) {
    VL_locatorinfo_free_property_value(count, values);
    return multiple_values;
  }
  const size_t length = strnlen(values[0], longest_single_value);
  std::memcpy(buffer, values[0], length);
  buffer[length] = '\0';
  VL_locatorinfo_free_property_value(count, values);
  return 0;
}

} // extern "C"
