// The location engine's locator manager through the geocoding plug-in:
// told of a locator of type 1 or 2 before it is stored (operation 0) and
// after it is removed (operation 1).
#ifndef VLM_SCHEMA_GEOCODING_LOCATOR_MANAGER_H
#define VLM_SCHEMA_GEOCODING_LOCATOR_MANAGER_H

#include "vlm_connection.h"
#include "vlm_table_records.h"

#include <cstdint>

namespace locator_manager
{

inline constexpr int32_t define = 0;
inline constexpr int32_t remove = 1;

// -66 for another operation; -271 when the plug-in refuses.
VL_ERROR_CODE call(VL_CONNECTION *connection, VL_LOCATORINFO *locator, int32_t operation);

} // namespace locator_manager

#endif
