// Feeds arbitrary client SQL to the rewriting of its " ?" markers into
// numbered binds. Each marker outside the text's literals and quoted names
// grows by the digits of its number and a colon; nothing else changes
// length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "query/input_binds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size > 1 << 14)
    return 0;
  std::string text(reinterpret_cast<const char *>(data), size);
  text = text.substr(0, text.find('\0'));
  auto stream = std::make_unique<DB_STREAM>();
  char *rewritten = nullptr;
  if (db_stream_check_input_binds(stream.get(), text.c_str(), &rewritten) != 0)
    return 0;
  size_t expected = text.size();
  for (int32_t k = 1; k <= stream->input_bind_count; ++k)
    expected += 1 + std::to_string(k).size();
  if ((rewritten == nullptr) != (stream->input_bind_count == 0) ||
      (rewritten && std::string(rewritten).size() != expected)) {
    abort();
  }
  std::free(rewritten);
  return 0;
}
