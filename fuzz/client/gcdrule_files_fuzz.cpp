// Feeds arbitrary bytes to the readers of geocoding rule files: byte 0
// picks the reader; the rest is a rule file's name (cut at the first zero)
// or a rule file's contents, read whole from an unnamed file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "schema/geocoding/gcdrule_names.h"

namespace
{

enum : uint8_t { kName, kContents };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1)
    return 0;
  const auto *text = reinterpret_cast<const char *>(data + 1);
  const size_t length = size - 1;
  if (data[0] % 2 == kName) {
    const std::string name(text, length);
    const gcdrule::Key key = gcdrule::key_of(name.c_str());
    // Both parts come from the base name, without the point between them.
    if (key.style.size() + key.type.size() > name.size())
      __builtin_trap();
    return 0;
  }
  const std::vector<char> bytes(text, text + length);
  // An unnamed file of its own, gone when closed.
  FILE *file = std::tmpfile();
  if (file == nullptr)
    return 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    std::fclose(file);
    return 0;
  }
  std::vector<unsigned char> read;
  if (gcdrule::read_whole(file, &read) == 0 &&
      (read.size() != bytes.size() ||
       (!read.empty() && std::memcmp(read.data(), bytes.data(), read.size()) != 0)))
    __builtin_trap();
  std::fclose(file);
  return 0;
}
