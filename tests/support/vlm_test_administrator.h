// The administrator VLM's password on the test cluster. VLM is a role of the
// whole cluster and test programs run side by side, so every program logs in
// with the one password that scripts/pg-cluster keeps in the owner-only file
// named by VLM_TEST_ADMIN_PASSWORD_FILE: 31 characters, as many as a
// client's password field holds, so that VLM logs in through the client
// too.
#ifndef VLM_TESTS_SUPPORT_TEST_ADMINISTRATOR_H
#define VLM_TESTS_SUPPORT_TEST_ADMINISTRATOR_H

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

inline const std::string &vlm_test_administrator_password()
{
  static const std::string password = [] {
    std::string line;
    const char *file = std::getenv("VLM_TEST_ADMIN_PASSWORD_FILE");
    if (file != nullptr) {
      std::ifstream in(file);
      std::getline(in, line);
    }
    if (line.empty()) {
      std::fprintf(stderr, "no administrator password: VLM_TEST_ADMIN_PASSWORD_FILE names no "
                           "password (eval \"$(scripts/pg-cluster env)\")\n");
      std::abort();
    }
    return line;
  }();
  return password;
}

#endif
