// Fuzz target of the message catalogue index: the input is a catalogue
// file's text; every entry must lie inside it and the lists must be in
// order.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/messages/message_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size > 1 << 20)
    return 0;
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  VL_MESSAGE_CATALOGUE catalogue{};
  if (db_message_index(text.data(), static_cast<int32_t>(size), &catalogue) != 0)
    return 0;
  const char *begin = text.data();
  const char *end = begin + size;
  for (auto [list, count] : {std::pair{catalogue.errors, catalogue.error_count},
                             std::pair{catalogue.warnings, catalogue.warning_count}}) {
    for (int32_t i = 0; i < count; ++i) {
      if (list[i] < begin || list[i + 1] > end || list[i] >= list[i + 1])
        std::abort();
    }
  }
  std::free(catalogue.errors);
  std::free(catalogue.warnings);
  return 0;
}
