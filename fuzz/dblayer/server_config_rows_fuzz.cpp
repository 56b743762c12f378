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

#include "nul_texts.h"
#include "runtime/server_config/server_properties.h"

namespace
{

struct Free {
  void operator()(void *block) const
  {
    std::free(block);
  }
};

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
    const char *name = vlm_fuzz::next_text(data, size);
    const char *value = name ? vlm_fuzz::next_text(data, size) : nullptr;
    if (value == nullptr || size < 4)
      break;
    int32_t number = 0;
    std::memcpy(&number, data, 4);
    data += 4;
    size -= 4;
    if (const ServerProperty *property = db_server_property_of_row(name))
      db_server_property_take(info.get(), *property, value, number, false, threaded);
  }
  vlm_fuzz::check_terminated(info->tmp_path, sizeof info->tmp_path);
  vlm_fuzz::check_terminated(info->log_path, sizeof info->log_path);
  return 0;
}
