/* The worker operations the DBMS layer calls back through the instance's
 * init block. Each gets the Server_Connection as its context. */
#ifndef WORKER_SCHEMA_SERVER_CALLBACKS_H
#define WORKER_SCHEMA_SERVER_CALLBACKS_H

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_dbinstance.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The "times of last DDL" the DBMS layer's caches keep their entries
 * under are the server cache's change stamps (vlm_smstamps.h): only
 * their equality is used. */
int32_t layer_get_time_of_last_DDL(void *context, int32_t layer_id);
/* Feature ids of a layer: count 1 takes the next, count 0 answers it
 * without taking it (SM_layer_get_fid_range). */
int32_t layer_get_fid_range(void *context, int32_t layer_id, int32_t count);
int32_t xml_get_time_of_last_DDL(void *context);
int32_t xml_set_time_of_last_DDL(void *context);
/* The next document id of an XML column the connection has met
 * (xml/xml_document_ids.cpp): 0; -343 for one it has not; -51 when the
 * column's sequence cannot be drawn from. */
int32_t table_get_xml_id_range(void *context, int32_t xml_column_id, int32_t *first_id,
                               int32_t count);
int32_t rastercolumn_get_time_of_last_DDL(void *context);

/* A connection's process-information record: 0, -1 when not found, -66
 * for a null out pointer, the read's negative status when it failed. */
int32_t server_pinfo_find_own(void *context, void **record);
int32_t server_pinfo_find_by_id(void *context, int32_t connection_id, void **record);
/* The registration look-ups; -66 for a null name or record, or a
 * connection without a registration cache. */
int32_t server_registration_get_by_name(void *context, const char *table, VL_REGINFO *reginfo);
int32_t server_registration_get_by_id(void *context, int32_t registration_id, VL_REGINFO *reginfo);
/* A table's registered columns from the registration cache, which owns the
 * list (the free does nothing): *count is 0 first; -66 for a null name or
 * a connection without a registration cache. */
int32_t server_registered_column_get_list(void *context, const char *table, void **list,
                                          int16_t *count);
void server_registered_column_free_list(int16_t count, void *list);
/* Destroys the connection's cached id bitmaps and their scratch buffer. */
void server_discard_cached_bitmaps(void *context);

/* Puts the connection and the operations above into their words of the
 * block (0, 3 to 8, 140 to 146). */
void server_callbacks_fill(DB_INSTANCE_INIT *init, Server_Connection *conn);

#ifdef __cplusplus
}
#endif

#endif
