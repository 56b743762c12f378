// Statuses and value checks of the server configuration record's
// operations.
#ifndef VLM_CONNECTION_SERVERINFO_SERVERINFO_CHECKS_H
#define VLM_CONNECTION_SERVERINFO_SERVERINFO_CHECKS_H

#include "vlm_error.h"

#include <cstdint>

namespace serverinfo
{

inline constexpr VL_ERROR_CODE network_error = -10;
inline constexpr VL_ERROR_CODE client_memory = -13;
inline constexpr VL_ERROR_CODE invalid_pointer = -65;
inline constexpr VL_ERROR_CODE invalid_value = -66;
inline constexpr VL_ERROR_CODE release_too_old = -88;
inline constexpr VL_ERROR_CODE instance_read_only = -302;
inline constexpr VL_ERROR_CODE not_initialized = -358;

// The first worker release that serves the configuration requests.
inline constexpr int32_t serverconfig_release = 90000;

} // namespace serverinfo

#endif
