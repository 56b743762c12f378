// The geocode folder and score percentages.
#include "korageo.h"

#include "le_env.h"

#include <cstring>
#include <string>

extern "C" {

int32_t GetGeocodePath(const char *variable, char *buffer, int32_t size)
{
  if (variable == nullptr || buffer == nullptr || size < 1)
    return -65;
  char value[256];
  if (get_environment_variable(variable, value, sizeof value) != 0)
    value[0] = '\0';
  std::string path(value);
  if (path.empty() || path.back() != '/')
    path.push_back('/');
  path += "geocode";
  const std::size_t count = path.size() < static_cast<std::size_t>(size - 1)
                                ? path.size()
                                : static_cast<std::size_t>(size - 1);
  std::memcpy(buffer, path.data(), count);
  buffer[count] = '\0';
  return 0;
}

int16_t MatchNormalizeScore(int16_t score, int16_t maximum)
{
  if (score <= 0)
    return 0;
  if (maximum <= 0)
    return 100;
  const double percent = (static_cast<double>(score) / maximum + 0.005) * 100.0;
  return percent >= 100.0 ? 100 : static_cast<int16_t>(percent);
}

} // extern "C"
