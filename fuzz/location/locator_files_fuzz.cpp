// The locator-file reader of the location engine: every property it gives
// has a name and a value that fit a property.
#include "common/scratch_folder.h"

#include "le_locator.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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
  const std::string path = vlm_fuzz::write_scratch_file("input.loc", data, size);
  if (path.empty())
    return 0;
  int32_t count = 0;
  LE_PROPERTY **list = nullptr;
  if (LE_read_locator_from_file(instance, path.c_str(), &count, &list) == 0) {
    for (int32_t i = 0; i < count; ++i) {
      char name[LE_MAX_PROP_NAME];
      char value[LE_PROPERTY_VALUE_BUFFER];
      if (LE_property_get_property(list[i], name) != 0 || name[0] == '\0' ||
          LE_property_get_value(list[i], value) != 0 || strlen(value) > LE_MAX_PROP_VALUE)
        __builtin_trap();
    }
  }
  LE_free_property(count, list);
  LE_instance_clean_errors(instance);
  return 0;
}
