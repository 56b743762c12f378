// A second login of the test database, made on first use, for the cases
// that need another user than the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "hub_fixture.h"

namespace hub_test
{

inline constexpr char kSecondUser[] = DB_TEST_USER "_B";

// The second login's password; the login is made on the first call.
inline const std::string &second_password()
{
  static const std::string password = [] {
    const std::string made = vlmdb::test::random_hex(12);
    FILE *setup =
        popen((std::string(vlm_build::vlmoci_setup) + " --user " + kSecondUser + " >/dev/null 2>&1")
                  .c_str(),
              "w");
    if (setup) {
      std::fprintf(setup, "%s\n", made.c_str());
      if (pclose(setup) == 0)
        return made;
    }
    ADD_FAILURE() << "vlmoci-setup failed for " << kSecondUser;
    return std::string();
  }();
  return password;
}

} // namespace hub_test
