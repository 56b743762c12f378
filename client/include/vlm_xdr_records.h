/* Records on an XDR socket transport, one record per value, each through
 * its own filter; the frame and results are those of vlm_xdr_values.h. */
#ifndef VLM_XDR_RECORDS_H
#define VLM_XDR_RECORDS_H

#include "vlm_instance_records.h"
#include "vlm_wire.h"
#include "vlm_wire_tables.h"

#include <rpc/xdr.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VLS_XDR_RECORD_PAIR(NAME, TYPE)                                                             \
  int XDR_read_##NAME(XDR *xdrs, TYPE *record);                                                    \
  int XDR_write_##NAME(XDR *xdrs, const TYPE *record);

VLS_XDR_RECORD_PAIR(message, VL_MESSAGE)
VLS_XDR_RECORD_PAIR(request, VL_REQUEST)
VLS_XDR_RECORD_PAIR(vl_si_stats, VL_SI_STATS)
VLS_XDR_RECORD_PAIR(vl_layer_stats, VL_LAYER_STATS)
VLS_XDR_RECORD_PAIR(vl_instance_config, VL_INSTANCE_CONFIG)
VLS_XDR_RECORD_PAIR(vl_instance_config_83, VL_INSTANCE_CONFIG)
VLS_XDR_RECORD_PAIR(vl_instance_config_801, VL_INSTANCE_CONFIG)
VLS_XDR_RECORD_PAIR(vl_instance_status, VL_INSTANCE_STATUS)
VLS_XDR_RECORD_PAIR(vl_instance_status_83, VL_INSTANCE_STATUS)
VLS_XDR_RECORD_PAIR(vl_instance_stats, VL_INSTANCE_STATS)
VLS_XDR_RECORD_PAIR(vl_instance_user, VL_INSTANCE_USER)
VLS_XDR_RECORD_PAIR(vl_instance_lock, VL_INSTANCE_LOCK)
VLS_XDR_RECORD_PAIR(vl_instance_state_lock, VL_INSTANCE_STATE_LOCK)
VLS_XDR_RECORD_PAIR(vl_instance_table_lock, VL_INSTANCE_TABLE_LOCK)
VLS_XDR_RECORD_PAIR(vl_instance_version_lock, VL_INSTANCE_VERSION_LOCK)
VLS_XDR_RECORD_PAIR(registration, VL_REGINFO)
VLS_XDR_RECORD_PAIR(metadata, VL_METADATAINFO)
VLS_XDR_RECORD_PAIR(metadata_811, VL_METADATAINFO)
VLS_XDR_RECORD_PAIR(logfile, VL_LOGINFO)
VLS_XDR_RECORD_PAIR(spatialref, VL_SPATIALREF)
VLS_XDR_RECORD_PAIR(spatialref_83, VL_SPATIALREF)
VLS_XDR_RECORD_PAIR(object_lock, VL_OBJECTLOCKINFO)
VLS_XDR_RECORD_PAIR(registered_column, VL_COLUMNINFO)
VLS_XDR_RECORD_PAIR(serverInfo, VL_SERVERINFO)
VLS_XDR_RECORD_PAIR(serverInfo_TechPrv, VL_SERVERINFO)

/* Only read from the oldest peers. */
int XDR_read_vl_instance_config_30(XDR *xdrs, VL_INSTANCE_CONFIG *config);

/* The server configuration in the form of `release`: the older form below
 * 89002, else the current one. */
#define XDR_SERVERINFO_CURRENT_RELEASE 89002
int XDR_read_serverConfig(XDR *xdrs, int32_t release, VL_SERVERINFO *info);
int XDR_write_serverConfig(XDR *xdrs, int32_t release, const VL_SERVERINFO *info);

#ifdef __cplusplus
}
#endif

#endif
