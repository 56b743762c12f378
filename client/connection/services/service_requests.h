// Pieces the connection information and service requests share.
#ifndef VLM_CONNECTION_SERVICES_SERVICE_REQUESTS_H
#define VLM_CONNECTION_SERVICES_SERVICE_REQUESTS_H

#include "vlm_connection.h"
#include "vlm_error.h"

#include <cstddef>
#include <cstdint>

namespace services
{

inline constexpr VL_ERROR_CODE network_error = -10;
inline constexpr VL_ERROR_CODE no_memory = -13;
inline constexpr VL_ERROR_CODE invalid_pointer = -65;
inline constexpr VL_ERROR_CODE invalid_value = -66;
inline constexpr VL_ERROR_CODE release_too_old = -88;

// Reads a string into a field of `size` bytes, ending it inside. 0 or -10.
VL_ERROR_CODE read_text(CHANLSYS *channel, char *field, size_t size);
// Reads a string into `name` (VL_NAME_SIZE bytes), ending it inside.
// 0 or -10.
VL_ERROR_CODE read_name(CHANLSYS *channel, char *name);
// Copies `text` into `name` (VL_NAME_SIZE bytes), ending it inside.
void copy_name(char *name, const char *text);
// A request without arguments that the worker answers with a status, on a
// connection that passed its check; ends through VLS_connection_return.
VL_ERROR_CODE status_request(VL_CONNECTION *connection, int32_t code);

} // namespace services

#endif
