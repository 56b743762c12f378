// Feeds arbitrary bytes as the password file of the first session, written
// owner-only into the target's private folder: a password it takes is the
// whole first line, at most 31 characters, with its NUL inside the buffer;
// a refused file leaves the buffer empty.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/scratch_folder.h"
#include "password_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  const std::string path = vlm_fuzz::write_scratch_file("password", data, size);
  if (path.empty())
    return 0;
  char password[PASSWORD_SIZE];
  std::memset(password, 'x', sizeof password);
  if (read_password_file(path.c_str(), password) != nullptr) {
    for (char c : password)
      if (c != '\0')
        __builtin_trap();
    return 0;
  }
  const size_t length = strnlen(password, sizeof password);
  if (length == 0 || length >= sizeof password || length > size ||
      std::memcmp(password, data, length) != 0 ||
      (length < size && data[length] != '\n' && data[length] != '\r') ||
      std::memchr(password, '\n', length) != nullptr ||
      std::memchr(password, '\r', length) != nullptr)
    __builtin_trap();
  return 0;
}
