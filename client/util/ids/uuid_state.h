// Layout of the shared UUID state file, and opening a state file by path.
#ifndef VLM_UTIL_UUID_STATE_H
#define VLM_UTIL_UUID_STATE_H

#include "vlm_random.h"
#include "vlm_uuid.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct VLS_UUID_STATE {
  uint64_t last_time; // time stamp last handed out
  uint8_t node[6];    // node of the last generation
  uint16_t clock_seq; // 1 to 16383
  uint16_t count;     // UUIDs handed out on the current time stamp
  uint16_t limit;     // UUIDs allowed per time stamp
  VLS_RANDOM_STATE random;
};
static_assert(sizeof(VLS_UUID_STATE) == VLS_UUID_STATE_SIZE);
static_assert(offsetof(VLS_UUID_STATE, clock_seq) == 14);
static_assert(offsetof(VLS_UUID_STATE, random) == 20);

// VLS_UUID_create_generator on the state file at `path`.
VL_ERROR_CODE VLS_UUID_create_generator_at(const char *path, VL_UUIDGENERATOR **generator);

// The calling user's state file: VLS_UUID_STATE_NAME in $HOME when that is
// a folder of the user's own, else in /tmp with ".<user id>" added.
std::string VLS_UUID_state_file_path();

#endif
