/* Lists of records on an XDR socket transport: a long count, then each
 * record through its filter. Writers refuse a count above the list's
 * maximum; readers take the caller's room in *count, refuse a count above
 * the room or the maximum before decoding any record, and store the
 * received count. 0, or -1 when an item fails. */
#ifndef VLM_XDR_RECORD_LISTS_H
#define VLM_XDR_RECORD_LISTS_H

#include "vlm_instance_records.h"
#include "vlm_wire.h"
#include "vlm_wire_tables.h"

#include <rpc/xdr.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define XDR_MAX_RECORD_LIST 5000
#define XDR_MAX_LOCK_LIST   10000
#define XDR_MAX_VERSION_LIST 200000

#define VLS_XDR_LIST_PAIR(READ, WRITE, TYPE)                                                        \
  int XDR_read_##READ(XDR *xdrs, int32_t *count, TYPE *array);                                     \
  int XDR_write_##WRITE(XDR *xdrs, int32_t count, const TYPE *array);

VLS_XDR_LIST_PAIR(registration_list, registration_list, VL_REGINFO)
VLS_XDR_LIST_PAIR(metadata_list, metadata_list, VL_METADATAINFO)
VLS_XDR_LIST_PAIR(metadata_list_811, metadata_list_811, VL_METADATAINFO)
VLS_XDR_LIST_PAIR(spatialref_list, spatialref_list, VL_SPATIALREF)
VLS_XDR_LIST_PAIR(spatialref_list_83, spatialref_list_83, VL_SPATIALREF)
VLS_XDR_LIST_PAIR(logfile_list, logfile_list, VL_LOGINFO)
VLS_XDR_LIST_PAIR(vl_layer_locks_list, vl_layer_locks_list, VL_LAYER_LOCKS)
VLS_XDR_LIST_PAIR(vl_table_lock_list, vl_table_lock_list, VL_TABLE_LOCK)
VLS_XDR_LIST_PAIR(vl_version_lock_list, vl_version_lock_list, VL_VERSION_LOCK)
VLS_XDR_LIST_PAIR(object_lock_list, object_lock_list, VL_OBJECTLOCKINFO)
VLS_XDR_LIST_PAIR(vl_instance_layer_lock_list, vl_instance_lock_list, VL_INSTANCE_LOCK)
VLS_XDR_LIST_PAIR(vl_instance_table_lock_list, vl_instance_table_lock_list, VL_INSTANCE_TABLE_LOCK)
VLS_XDR_LIST_PAIR(vl_instance_state_lock_list, vl_instance_state_lock_list, VL_INSTANCE_STATE_LOCK)
VLS_XDR_LIST_PAIR(vl_instance_version_lock_list, vl_instance_version_lock_list,
                  VL_INSTANCE_VERSION_LOCK)
VLS_XDR_LIST_PAIR(vl_instance_user_list, vl_instance_user_list, VL_INSTANCE_USER)
VLS_XDR_LIST_PAIR(vl_instance_stats_lock_list, vl_instance_stats_lock_list, VL_INSTANCE_STATS)
VLS_XDR_LIST_PAIR(version_list, version_list, VL_VERSIONINFO)

/* The caller keeps a 16-bit count: the reader narrows, the writer widens. */
int XDR_read_registered_column_list(XDR *xdrs, int16_t *count, VL_COLUMNINFO *array);
int XDR_write_registered_column_list(XDR *xdrs, int16_t count, const VL_COLUMNINFO *array);

#ifdef __cplusplus
}
#endif

#endif
