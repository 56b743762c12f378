/* The exclusive table lock a registration change holds while it changes a
 * table's versioned storage, and the connection's earlier table lock given
 * back afterwards. */
#ifndef WORKER_SCHEMA_REGISTRATION_TABLE_LOCK_H
#define WORKER_SCHEMA_REGISTRATION_TABLE_LOCK_H

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_reginfo.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Registration_Table_Lock {
  int32_t previous_kind; /* -1 none, 1 shared, 2 exclusive */
  int32_t taken;
} Registration_Table_Lock;

/* Takes the exclusive table lock of the registration: -329 while one of
 * the connection's streams uses the table, -248 when another connection
 * holds a lock, another failure of the cache as it is. */
VL_ERROR_CODE registration_lock_table_exclusive(Server_Connection *conn,
                                                const VL_REGINFO *registration,
                                                Registration_Table_Lock *lock);
/* Releases the lock when it was taken and gives the earlier kind back. */
void registration_unlock_table(Server_Connection *conn, const VL_REGINFO *registration,
                               Registration_Table_Lock *lock);

#ifdef __cplusplus
}
#endif

#endif
