// A password scrambled for a peer's release, wiped when it goes out of
// scope.
#ifndef VLM_LISTENER_SCRAMBLED_PASSWORD_H
#define VLM_LISTENER_SCRAMBLED_PASSWORD_H

#include "vlm_password.h"

#include <cstdint>
#include <cstring>
#include <strings.h>
#include <vector>

struct ScrambledPassword {
  std::vector<char> bytes;
  int32_t length = 0; // the scrambler's result: negative when it failed
  ScrambledPassword(const char *password, int32_t release)
      : bytes(std::strlen(password) + VLS_SCRAMBLE_EXTRA, '\0')
  {
    length = VLS_string_repack(password, release, bytes.data());
  }
  ~ScrambledPassword()
  {
    explicit_bzero(bytes.data(), bytes.size());
  }
  ScrambledPassword(const ScrambledPassword &) = delete;
  ScrambledPassword &operator=(const ScrambledPassword &) = delete;
  const char *text() const
  {
    return bytes.data();
  }
};

#endif
