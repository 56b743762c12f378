/* Process rows: the connection id of a connection and the row every worker
 * keeps in VLM.PROCESS_INFORMATION while it serves one, written through the
 * server package vlm.pinfo_util, read by connection id or by worker process
 * id, listed and counted. */
#ifndef VLM_DBPROCESS_H
#define VLM_DBPROCESS_H

#include <stdint.h>

#include "vlm_dbinstance.h"

#ifdef __cplusplus
extern "C" {
#endif

#define DB_PINFO_OWNER_SIZE 36
#define DB_PINFO_NAME_SIZE  33

/* One row, as the worker keeps it. The two flags are 0 or 1. */
typedef struct pinfo_record_t {
  int32_t vlm_id;
  int32_t server_id;  /* process id of the worker */
  int32_t start_time; /* seconds since 1970 */
  int32_t rcount;
  int32_t wcount;
  int32_t opcount;  /* requests served */
  int32_t numlocks; /* locks the connection holds */
  int32_t fb_partial;
  int32_t fb_count;
  int32_t fb_fcount;
  int32_t fb_kbytes;
  char owner[DB_PINFO_OWNER_SIZE];
  int32_t direct_connect;
  int32_t xdr_needed;
  char sysname[DB_PINFO_NAME_SIZE];
  char nodename[DB_PINFO_NAME_SIZE];
} pinfo_record_t;

/* The connection id of this connection (0 or more), also kept in the
 * instance; or a negative status. */
int32_t DBS_vlm_id_get(DB_INSTANCE *instance);

/* Package calls: 0, the status the package raised (-25 for a connection not
 * the caller's) with its text in err_msg2, -51 or -12. The flags are stored
 * as "Y" or "F". */
VL_ERROR_CODE DBS_pinfo_add(DB_INSTANCE *instance, int32_t vlm_id, int32_t server_id,
                            int32_t direct_connect, const char *sysname, const char *nodename,
                            int32_t xdr_needed);
/* Writes the counters rcount to fb_kbytes of the record's connection. */
VL_ERROR_CODE DBS_pinfo_update(DB_INSTANCE *instance, const pinfo_record_t *row);
VL_ERROR_CODE DBS_pinfo_delete(DB_INSTANCE *instance, int32_t vlm_id);

/* Reads: 0; -97 no row; -37 no table; -51 (recorded). A flag reads 1 when
 * its column starts with 'Y' or 'y'. The read by connection id leaves the
 * error record alone for -97 and -37; the read by server id records them. */
VL_ERROR_CODE DBS_pinfo_get(DB_INSTANCE *instance, int32_t vlm_id, pinfo_record_t *row);
VL_ERROR_CODE DBS_pinfo_get_by_server(DB_INSTANCE *instance, int32_t server_id,
                                      pinfo_record_t *row);

/* Walks every row: mode 1 starts and gives the first row, 2 the next, 3
 * ends. *scan is the scan's state, null before mode 1 and again once the
 * scan ended (-4 after the last row, mode 3). 0 with a row; -4; -14 for
 * mode 2 without an open scan; -37; -51 (the state stays for mode 3); -12;
 * -66 for another mode. */
typedef struct DBS_PINFO_SCAN DBS_PINFO_SCAN;
VL_ERROR_CODE DBS_pinfo_scan(DB_INSTANCE *instance, int32_t mode, pinfo_record_t *row,
                             DBS_PINFO_SCAN **scan);

/* The number of process rows; a failure is written to the error log. */
VL_ERROR_CODE DB_instance_get_process_count(DB_INSTANCE *instance, uint32_t *count);

#ifdef __cplusplus
}
#endif

#endif
