// Counting properties before asking the engine for copies of them, so an
// optional property's absence records nothing on the instance.
#ifndef KORAGEO_PROPERTY_LOOKUP_H
#define KORAGEO_PROPERTY_LOOKUP_H

#include "le_property.h"
#include "le_text.h"

#include <cstdint>
#include <cstring>
#include <strings.h>

namespace korageo
{

// The number of properties named `name` (any case), or whose names begin
// with it when `exact` is 0.
inline int32_t count_named(int32_t count, LE_PROPERTY **properties, const char *name,
                           bool exact = true)
{
  int32_t found = 0;
  for (int32_t i = 0; properties != nullptr && i < count; ++i) {
    char own[LE_PROPERTY_VALUE_BUFFER] = "";
    if (properties[i] == nullptr || LE_property_get_property(properties[i], own) != 0)
      continue;
    if (exact ? STRICMP(own, name) == 0 : strncasecmp(own, name, std::strlen(name)) == 0)
      ++found;
  }
  return found;
}

} // namespace korageo

#endif
