// Pieces of the listener connection that tests reach directly.
#ifndef VLM_LISTENER_LISTENER_CONNECT_H
#define VLM_LISTENER_LISTENER_CONNECT_H

#include "vlm_error.h"

#include <cstdint>

// Folder of the listeners' Unix-domain sockets.
inline constexpr const char *VLS_HUB_SOCKET_FOLDER = "/tmp";

// VLS_open_hub_socket with the listeners' sockets looked for in `folder`.
VL_ERROR_CODE VLS_open_hub_socket_in(const char *folder, const char *server, const char *service,
                                     int32_t unix_allowed, int *descriptor);
// True for a socket of root, of the real user or of the owner of VLMHOME.
bool VLS_is_trusted_socket(const char *path);
// Connection attempts: VLMATTEMPTS read in any base when above 0, else 4.
int16_t VLS_hub_attempts();
// The service name: the argument when not empty, else VLMINSTANCE when
// set, else the default name (*by_default then set).
const char *VLS_hub_service_name(const char *service, bool *by_default);

#endif
