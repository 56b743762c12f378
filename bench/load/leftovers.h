// What a load leaves once its connections have ended: the listener's
// worker processes, the login's database sessions and the database's
// pipes (read as the libpq environment's superuser).
#pragma once

#include <cstdint>
#include <string>

namespace load
{

struct Leftovers {
  int32_t workers = -1;
  int32_t sessions = -1;
  int32_t pipes = -1;
};

// Waits up to `patience` seconds for the workers and the sessions of
// `role` (the login's PostgreSQL role) to end, then counts what stays;
// -1 for a count that could not be read.
Leftovers leftovers(int32_t listener_pid, const std::string &role, double patience);

} // namespace load
