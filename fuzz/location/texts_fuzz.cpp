// The location engine's readers of outside texts. The first byte picks the
// reader: 0 the tokenizer (the next six bytes are its separator, quotes,
// escape, stop and trim characters), 1 the identifier text form, 2 the
// expansion of environment variables (the next byte is the buffer length).
#include "le_env.h"
#include "le_guid.h"
#include "le_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr int32_t MAX_TOKENS = 8;

void tokenize(const uint8_t *data, size_t size)
{
  if (size < 6)
    return;
  std::string text(reinterpret_cast<const char *>(data + 6), size - 6);
  const size_t length = strlen(text.c_str());
  char *tokens[MAX_TOKENS];
  int32_t count = -1;
  const auto c = [data](int i) { return static_cast<char>(data[i]); };
  const int32_t status =
      Tokenize(text.data(), tokens, MAX_TOKENS, &count, c(0), c(1), c(2), c(3), c(4), c(5));
  if (status == 0 && (count < 1 || count > MAX_TOKENS))
    __builtin_trap();
  for (int32_t i = 0; status == 0 && i < count; ++i)
    if (tokens[i] < text.data() || tokens[i] + strlen(tokens[i]) > text.data() + length)
      __builtin_trap();
}

void read_guid(const uint8_t *data, size_t size)
{
  const std::string text(reinterpret_cast<const char *>(data), size);
  GUID guid;
  CO_convert_string_to_guid(text.c_str(), &guid);
  char back[LE_GUID_TEXT_LENGTH + 1];
  CO_convert_guid_to_string(back, &guid);
  GUID again;
  CO_convert_string_to_guid(back, &again);
  if (CO_guid_equal(&guid, &again) == 0)
    __builtin_trap();
}

void expand(const uint8_t *data, size_t size)
{
  if (size < 1)
    return;
  const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
  const int32_t length = data[0];
  std::vector<char> buffer(static_cast<size_t>(length) + 1, 'x');
  if (expand_environment_variables(text.c_str(), buffer.data(), length) == 0 &&
      strlen(buffer.data()) >= static_cast<size_t>(length))
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1)
    return 0;
  switch (data[0]) {
  case 0:
    tokenize(data + 1, size - 1);
    break;
  case 1:
    read_guid(data + 1, size - 1);
    break;
  case 2:
    expand(data + 1, size - 1);
    break;
  default:
    break;
  }
  return 0;
}
