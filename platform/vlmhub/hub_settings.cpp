#include "hub_settings.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>

namespace
{

// A whole decimal number within [low, high] from the variable, or the
// default when it is not set.
bool read_number(const char *name, int32_t low, int32_t high, int32_t &value, std::string &problem)
{
  const char *text = std::getenv(name);
  if (text == nullptr)
    return true;
  char *end = nullptr;
  const long number = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || number < low || number > high) {
    problem = std::string(name) + " must be a number from " + std::to_string(low) + " to " +
              std::to_string(high);
    return false;
  }
  value = static_cast<int32_t>(number);
  return true;
}

} // namespace

bool hub_settings_read(const char *home, const char *service, HubSettings &settings,
                       std::string &problem)
{
  settings.home = home;
  settings.service = service;
  if (const char *address = std::getenv("VLMHUB_ADDRESS")) {
    in_addr parsed{};
    if (inet_pton(AF_INET, address, &parsed) != 1) {
      problem = "VLMHUB_ADDRESS must be an IPv4 address such as 127.0.0.1";
      return false;
    }
    settings.address = address;
  }
  return read_number("VLMHUB_LOGIN_TIMEOUT", 1, 3600, settings.login_timeout, problem) &&
         read_number("VLMHUB_MAX_LOGINS", 1, 1024, settings.max_logins, problem);
}
