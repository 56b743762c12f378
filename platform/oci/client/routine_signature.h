// One stored routine as a call gives its arguments (see
// client/routine_parameters.h).
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vlmoci
{

// The types and parameter names of its arguments in order, and how many
// trailing ones have defaults.
struct RoutineSignature {
  std::vector<Oid> types;
  std::vector<std::string> names;
  int32_t defaults = 0;
};

} // namespace vlmoci
