// What the listener is started with: its home folder and service from the
// command line, and its settings from the environment.
#ifndef PLATFORM_VLMHUB_HUB_SETTINGS_H
#define PLATFORM_VLMHUB_HUB_SETTINGS_H

#include <cstdint>
#include <string>

struct HubSettings {
  std::string home;
  std::string service;
  // VLMHUB_ADDRESS: the IPv4 address of the TCP port; the loopback address
  // unless set ("0.0.0.0" for every interface).
  std::string address = "127.0.0.1";
  // VLMHUB_LOGIN_TIMEOUT: seconds from a client's accept to its last
  // request (both logins, or a whole administrative exchange).
  int32_t login_timeout = 10;
  // VLMHUB_MAX_LOGINS: logins whose client is sending its requests at once;
  // more wait in line a short while, then are refused with -7. Logins
  // waiting for their worker, and connections not yet known as logins,
  // count against four times that.
  int32_t max_logins = 16;
};

// The settings of `home` and `service` with the environment's; false with
// `problem` naming the setting that is not valid.
bool hub_settings_read(const char *home, const char *service, HubSettings &settings,
                       std::string &problem);

#endif
