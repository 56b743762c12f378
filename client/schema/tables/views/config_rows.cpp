// Keeping the configuration string of a storage keyword look-up.
#include "schema/tables/views/config_rows.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace
{

bool is_defaults(const char *keyword)
{
  static const char defaults[] = "DEFAULTS";
  for (size_t i = 0; i < sizeof defaults; ++i)
    if (std::toupper(static_cast<unsigned char>(keyword[i])) != defaults[i])
      return false;
  return true;
}

} // namespace

ConfigRows::~ConfigRows()
{
  std::free(stored_);
}

VL_ERROR_CODE ConfigRows::take(const char *keyword, const char *config)
{
  if (config == nullptr || config[0] == '\0')
    return 0;
  // A buffer of the string's length and 16 more bytes, grown when a later
  // string does not fit.
  const size_t length = std::strlen(config);
  if (stored_ == nullptr || length + 1 > room_) {
    char *grown = static_cast<char *>(std::realloc(stored_, length + 16));
    if (grown == nullptr) {
      std::free(stored_);
      stored_ = nullptr;
      room_ = 0;
      return -13;
    }
    stored_ = grown;
    room_ = length + 16;
  }
  std::memcpy(stored_, config, length + 1);
  return fallback_ && keyword != nullptr && is_defaults(keyword) ? 0 : 1;
}

char *ConfigRows::release()
{
  char *kept = stored_;
  stored_ = nullptr;
  room_ = 0;
  return kept;
}
