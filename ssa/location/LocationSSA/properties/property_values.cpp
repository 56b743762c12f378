// Reading the values of a property that may repeat or be absent.
#include "properties/property_values.h"

#include "le_text.h"

namespace ssa
{

std::vector<std::string> property_values(int32_t count, LE_PROPERTY **properties, const char *name)
{
  std::vector<std::string> values;
  char property[LE_MAX_PROP_NAME] = "";
  char value[LE_PROPERTY_VALUE_BUFFER] = "";
  for (int32_t i = 0; properties != nullptr && i < count; ++i) {
    if (properties[i] == nullptr || LE_property_get_property(properties[i], property) != 0 ||
        STRICMP(property, name) != 0 || LE_property_get_value(properties[i], value) != 0)
      continue;
    values.emplace_back(value);
  }
  return values;
}

} // namespace ssa
