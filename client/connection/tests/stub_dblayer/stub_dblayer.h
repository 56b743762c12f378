// The stub DBMS layer library: installed as lib/libvlmdbora.so under a test
// home folder, it answers the release and status calls that instance
// administration makes for a direct-connect instance. The test configures
// it through the functions below (looked up with dlsym in the same loaded
// copy the client uses).
#ifndef VLM_CONNECTION_TESTS_STUB_DBLAYER_STUB_DBLAYER_H
#define VLM_CONNECTION_TESTS_STUB_DBLAYER_STUB_DBLAYER_H

#include "vlm_release.h"

#include <cstdint>
#include <string>

namespace stubdb
{

struct Plan {
  VL_RELEASE release{9, 1, 0, "stub layer 9.1", 91003, 0};
  int32_t set_status_result = 0;
};

struct Seen {
  int32_t release_calls = 0;
  int32_t status_calls = 0;
  std::string scrambled_password;
  int32_t option = 0;
};

using ConfigureFunction = void (*)(const Plan &plan);
using SeenFunction = void (*)(Seen *out);
inline constexpr const char *kConfigure = "stub_dblayer_configure";
inline constexpr const char *kSeen = "stub_dblayer_seen";

} // namespace stubdb

#endif
