// Test seam of kp_allocate: make the allocations of this thread fail after
// a count of successful ones, to check that callers free what they built.
#ifndef KP_CORE_ALLOCATION_FAULTS_H
#define KP_CORE_ALLOCATION_FAULTS_H

#include <cstdint>

namespace kp
{

// The next `count` allocations of the calling thread succeed and every one
// after them fails; a negative count (the default) lets all succeed.
void fail_allocations_after(int32_t count);

} // namespace kp

#endif
