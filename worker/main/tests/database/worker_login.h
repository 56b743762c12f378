// The test login of the worker's database tests, made once per program
// with a fresh password by the stand-in's set-up command.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

namespace worker_test
{

inline const std::string &login_password()
{
  static const std::string password = [] {
    std::ifstream random("/dev/urandom", std::ios::binary);
    std::string hex;
    for (int i = 0; i < 12; ++i) {
      char two[3];
      std::snprintf(two, sizeof two, "%02X", static_cast<unsigned char>(random.get()));
      hex += two;
    }
    FILE *setup =
        popen((std::string(VLMOCI_SETUP) + " --user " DB_TEST_USER " >/dev/null").c_str(), "w");
    if (setup) {
      std::fprintf(setup, "%s\n", hex.c_str());
      pclose(setup);
    }
    return hex;
  }();
  return password;
}

} // namespace worker_test
