/* Cached locators and the client connection (LE_ENV_CONNECTION) they were
 * made on: a cached locator is handed out again only on that connection,
 * and those of a connection that ends are freed before it goes. */
#ifndef LE_LOCATOR_CONNECTIONS_H
#define LE_LOCATOR_CONNECTIONS_H

#include "le_interfaces.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Unlinks and frees every cached locator of the instance made on
 * `connection`; -65 without an instance. */
int32_t LE_free_cached_locators_of(LE_INSTANCE *instance, void *connection);

#ifdef __cplusplus
}
#endif

#endif
