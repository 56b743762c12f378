/* Geocoding locators and their attachment to tables: changes by the
 * locator's or table's owner or the administrator (-25), list conditions
 * of one clause (-66); a table keeps its locator flag while one is
 * attached. */
#ifndef WORKER_SCHEMA_LOCATORS_H
#define WORKER_SCHEMA_LOCATORS_H

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

VL_ERROR_CODE locator_alter(Server_Connection *conn, VL_LOCATORINFO *locator);
VL_ERROR_CODE locator_create(Server_Connection *conn, VL_LOCATORINFO *locator);
VL_ERROR_CODE locator_remove(Server_Connection *conn, int32_t id);
/* The locator's property arrays are the caller's to free. */
VL_ERROR_CODE locator_get_info(Server_Connection *conn, const char *name, VL_LOCATORINFO *locator);
VL_ERROR_CODE locator_get_info_by_id(Server_Connection *conn, int32_t id, VL_LOCATORINFO *locator);
VL_ERROR_CODE locator_get_info_list(Server_Connection *conn, const char *where,
                                    VL_LOCATORINFO **list, int32_t *count);
/* Frees each locator's property arrays and the list. */
void locator_free_list(int32_t count, VL_LOCATORINFO *list);
VL_ERROR_CODE table_add_locator(Server_Connection *conn, const char *table,
                                VL_LOCATORINFO *locator);
VL_ERROR_CODE table_delete_locator(Server_Connection *conn, const char *table, int32_t id);
VL_ERROR_CODE table_get_locator(Server_Connection *conn, const char *table, int32_t **ids,
                                int32_t *count);
void table_free_locator_ids(int32_t *ids);

#ifdef __cplusplus
}
#endif

#endif
