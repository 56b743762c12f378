// A second login for tests of what one user grants another: made once per
// test program by the stand-in's set-up command, named after the program's
// login with "_B" appended.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/tests/database/db_test_login.h"
#include "core/tests/database/superuser_link.h"
#include "vlm_build_paths.h"

namespace vlmdb::test
{

inline const char *other_user()
{
  return DB_TEST_USER "_B";
}

// The second login's password; the login is made on the first call.
inline const std::string &other_password()
{
  static const std::string password = [] {
    const std::string made = random_hex(12);
    const std::string command =
        std::string(vlm_build::vlmoci_setup) + " --user " + other_user() + " >/dev/null";
    FILE *setup = popen(command.c_str(), "w");
    if (setup) {
      std::fprintf(setup, "%s\n", made.c_str());
      if (pclose(setup) == 0)
        return made;
    }
    ADD_FAILURE() << "vlmoci-setup failed for " << other_user();
    return std::string();
  }();
  return password;
}

} // namespace vlmdb::test
