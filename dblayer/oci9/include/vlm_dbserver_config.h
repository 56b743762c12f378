/* The server configuration table VLM.SERVER_CONFIG: one row per property,
 * read into VL_SERVERINFO and written back from it. */
#ifndef VLM_DBSERVER_CONFIG_H
#define VLM_DBSERVER_CONFIG_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_instance_records.h"

#ifdef __cplusplus
extern "C" {
#endif

#define VL_SVRCONFIG_NAME_SIZE 32

/* The property a failed write stopped at, in the shape of a table row. */
typedef struct VL_SVRCONFIG_PROPERTY {
  char prop_name[VL_SVRCONFIG_NAME_SIZE];
  char char_prop_value[VL_SERVERINFO_PATH_SIZE]; /* empty for a number */
  int32_t num_prop_value;
} VL_SVRCONFIG_PROPERTY;

/* The number of layer records the connection's layers cache holds, derived
 * by the read from the layer count; the record keeps it in its first
 * reserved word, which never travels to clients. */
#define VL_SERVERINFO_LAYERS_CACHE_SIZE(info) ((info)->reserved1[0])

/* Fills info with the defaults, then with the table's rows, and derives
 * the layers cache size (layers rounded down to a multiple of 5, plus 10).
 * tmp_path comes from VLMTMP (else "/tmp"); a TEMP row replaces it, for a
 * worker that runs as a thread of its client (threaded) only when that
 * folder is not usable. 0; -12; the status of a failed statement (its
 * Oracle error recorded) or of the layer count. */
VL_ERROR_CODE DB_server_config_read(DB_INSTANCE *instance, int32_t threaded, VL_SERVERINFO *info);

/* Writes the 39 properties of info through the package svr_config_util
 * (insert, else update), in the caller's transaction. 0 with failed
 * cleared; else the status of the property named in failed (the
 * connection's error record set), -69 when the connection is lost, or a
 * failed prepare's status. Only the administrator may write. */
VL_ERROR_CODE DB_instance_load_svr_config_table(DB_INSTANCE *instance, const VL_SERVERINFO *info,
                                                VL_SVRCONFIG_PROPERTY *failed);

/* Brings a table of an older release up to date: when it holds the
 * obsolete SESSIONLOGPOOLSIZE row, that row is deleted (committed) and the
 * table is read and written back whole, adding missing properties with
 * their defaults. 0 or the first failure. */
VL_ERROR_CODE DB_svr_config_table_migrate(DB_INSTANCE *instance, VL_SVRCONFIG_PROPERTY *failed);

/* Always 0. */
int32_t DB_get_numcpus(void);

#ifdef __cplusplus
}
#endif

#endif
