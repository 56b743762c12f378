// How often the client library was opened for its packages.
#ifndef LE_PACKAGES_CLIENT_LIBRARY_H
#define LE_PACKAGES_CLIENT_LIBRARY_H

#include <stdint.h>

namespace le
{

int32_t client_library_opens();

} // namespace le

#endif
