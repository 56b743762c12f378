// Fuzz target of the status texts a worker takes from its message
// catalogue: the input is a catalogue file's text; every status in and
// around both tables must give a terminated text within the buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/messages/message_index.h"
#include "schema/message_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size > 1 << 16)
    return 0;
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  VL_MESSAGE_CATALOGUE catalogue{};
  if (db_message_index(text.data(), static_cast<int32_t>(size), &catalogue) != 0)
    return 0;
  catalogue.text = text.data();
  char buffer[17];
  for (int32_t code = 2; code >= -catalogue.error_count - 2; --code) {
    for (const int32_t status : {code, -1000 + code - 2}) {
      std::memset(buffer, 'x', sizeof buffer);
      if (SV_message_text(&catalogue, status, buffer, sizeof buffer - 1) != 0 ||
          std::memchr(buffer, '\0', sizeof buffer - 1) == nullptr || buffer[16] != 'x')
        std::abort();
    }
  }
  std::free(catalogue.errors);
  std::free(catalogue.warnings);
  return 0;
}
