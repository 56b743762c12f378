// Feeds arbitrary text to the symbolic code name lookup, which reads the
// names that user files carry.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "kp_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  const std::string text(reinterpret_cast<const char *>(data), size);
  const int32_t code = kp_defstring_to_int(text.c_str());
  // Only a whole name of a table, which starts with "KP_", has a code.
  if (code != 0 && std::strncmp(text.c_str(), "KP_", 3) != 0)
    __builtin_trap();
  return 0;
}
