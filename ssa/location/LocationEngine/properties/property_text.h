// The name and value of a property read into buffers of their full size.
#ifndef LE_PROPERTIES_PROPERTY_TEXT_H
#define LE_PROPERTIES_PROPERTY_TEXT_H

#include "le_property.h"

#include <string>

namespace le
{

struct PropertyText {
  char name[LE_MAX_PROP_NAME] = "";
  char value[LE_PROPERTY_VALUE_BUFFER] = "";

  // Reads both; the first failing status.
  int32_t read(const LE_PROPERTY *property)
  {
    const int32_t status = LE_property_get_property(property, name);
    return status != 0 ? status : LE_property_get_value(property, value);
  }
  // The info text "name = value".
  std::string info() const
  {
    return std::string(name) + " = " + value;
  }
};

} // namespace le

#endif
