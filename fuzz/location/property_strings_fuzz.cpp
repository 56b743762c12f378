// The property-string reader of the location engine. A string that parses
// writes back to exactly the text read (up to its first NUL).
#include "le_property.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{

LE_INSTANCE *engine_instance()
{
  static LE_INSTANCE *instance = [] {
    LE_INSTANCE *made = nullptr;
    if (LE_init() != 0 || LE_instance_init(&made) != 0)
      abort();
    return made;
  }();
  return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  LE_INSTANCE *instance = engine_instance();
  const std::string text(reinterpret_cast<const char *>(data), size);
  int32_t count = 0;
  LE_PROPERTY **list = nullptr;
  if (_LE_property_create_from_init_string(instance, text.c_str(), &count, &list) == 0) {
    // The last property is the one the reader adds.
    char *back = nullptr;
    if (count < 1 || _LE_property_build_init_string(count - 1, list, &back) != 0 ||
        std::string(back) != std::string(text.c_str()))
      __builtin_trap();
    _LE_property_free_init_string(back);
  }
  LE_free_property(count, list);
  LE_instance_clean_errors(instance);
  return 0;
}
