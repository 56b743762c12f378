// Feeds arbitrary rows of the server configuration table to the reader
// that takes them into VL_SERVERINFO. Byte 0: bit 0 reads as a worker of a
// direct connection. Then rows, each a property name, NUL, a text value,
// NUL, and 4 bytes of number (a row cut short ends the input). The record
// is a heap block of exactly its size, so a write past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "runtime/server_config/server_properties.h"

namespace
{

struct Free {
  void operator()(void *block) const
  {
    std::free(block);
  }
};

void check_terminated(const char *text, size_t size)
{
  if (std::memchr(text, '\0', size) == nullptr)
    abort();
}

// The text up to the next NUL, or null when none is left.
const char *next_text(const uint8_t *&data, size_t &size)
{
  const void *end = std::memchr(data, '\0', size);
  if (end == nullptr)
    return nullptr;
  const char *text = reinterpret_cast<const char *>(data);
  const size_t taken = static_cast<const uint8_t *>(end) - data + 1;
  data += taken;
  size -= taken;
  return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size == 0)
    return 0;
  const bool threaded = (data[0] & 1) != 0;
  ++data;
  --size;
  std::unique_ptr<VL_SERVERINFO, Free> info(
      static_cast<VL_SERVERINFO *>(std::malloc(sizeof(VL_SERVERINFO))));
  db_server_config_defaults(info.get());
  while (size > 0) {
    const char *name = next_text(data, size);
    const char *value = name ? next_text(data, size) : nullptr;
    if (value == nullptr || size < 4)
      break;
    int32_t number = 0;
    std::memcpy(&number, data, 4);
    data += 4;
    size -= 4;
    if (const ServerProperty *property = db_server_property_of_row(name))
      db_server_property_take(info.get(), *property, value, number, false, threaded);
  }
  check_terminated(info->tmp_path, sizeof info->tmp_path);
  check_terminated(info->log_path, sizeof info->log_path);
  return 0;
}
