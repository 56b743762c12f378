// The scratch array of binary UUIDs that a list is drawn into.
#ifndef VLM_CONNECTION_SERVICES_UUID_SCRATCH_H
#define VLM_CONNECTION_SERVICES_UUID_SCRATCH_H

#include <cstdint>

// Lists of this many UUIDs or fewer are drawn into the call's own storage;
// larger ones into a heap array.
inline constexpr int32_t VLS_UUID_STACK_SCRATCH = 100;
// Heap scratch arrays taken so far by this process.
int64_t VLS_uuid_heap_scratch_count();

#endif
