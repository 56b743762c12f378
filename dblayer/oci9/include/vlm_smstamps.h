/* Change stamps of the shared definitions, for caches that keep entries
 * read from them. A stamp moves whenever an entry kept under the previous
 * one may be stale: when the time of last change read at a refresh is new,
 * and at the refresh after one that ran no later than the second of the
 * last change, since another change in that second leaves the time as it
 * was. Never 0; without a refresh (interval -1) it stays. Only equality
 * means anything: the stamp is not a time. */
#pragma once

#include <stdint.h>

#include "vlm_smserver.h"

#ifdef __cplusplus
extern "C" {
#endif

uint32_t SM_layer_change_stamp(SM_SERVER *server);
uint32_t SM_xml_change_stamp(SM_SERVER *server);
uint32_t SM_rastercolumn_change_stamp(SM_SERVER *server);
/* Also empties the server's registration cache when the stamp moved. */
uint32_t SM_registration_change_stamp(SM_SERVER *server);

#ifdef __cplusplus
}
#endif
