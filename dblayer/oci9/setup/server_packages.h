// The table of the server packages with what the last check found.
#pragma once

#include <stdint.h>

struct DB_SERVER_PACKAGE {
  const char *name;
  bool has_body;
  bool public_execute;
  uint16_t expected_release;
  // Set by the check, for the installation that follows it.
  uint16_t found_release;
  bool recompile;
};

// The sixteen packages in the order of installation; *count is set.
const DB_SERVER_PACKAGE *db_server_packages(int32_t *count);
