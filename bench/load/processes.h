// The processes of this machine as /proc shows them: the children of a
// process and their resident memory.
#pragma once

#include <cstdint>
#include <sys/types.h>
#include <vector>

namespace load
{

// The processes whose parent is `parent`.
std::vector<pid_t> children_of(pid_t parent);

// Resident kilobytes of the process; 0 when it is gone.
int64_t resident_kb(pid_t pid);

} // namespace load
