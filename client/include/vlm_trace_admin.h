/* API trace formatters of releases, errors, the server and instance
 * records, locks, log files, locators, states, versions and metadata. Common
 * forms as in vlm_trace_values.h; the value form writes a header line and the
 * record's field lines. */
#ifndef VLM_TRACE_ADMIN_H
#define VLM_TRACE_ADMIN_H

#include "vlm_error.h"
#include "vlm_instance_records.h"
#include "vlm_layerinfo.h"
#include "vlm_loginfo.h"
#include "vlm_release.h"
#include "vlm_table_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void VLS_apitrace_release(const char *name, const VL_RELEASE *value, int32_t flags);
void VLS_apitrace_error(const char *name, const VL_ERROR *value, int32_t flags);
void VLS_apitrace_svrinfo(const char *name, const VL_SERVERINFO *value, int32_t flags);
void VLS_apitrace_instance_config(const char *name, const VL_INSTANCE_CONFIG *value, int32_t flags);
void VLS_apitrace_instance_stats(const char *name, const VL_INSTANCE_STATS *value, int32_t flags);
void VLS_apitrace_instance_status(const char *name, const VL_INSTANCE_STATUS *value, int32_t flags);
void VLS_apitrace_instance_user(const char *name, const VL_INSTANCE_USER *value, int32_t flags);
void VLS_apitrace_instance_lock(const char *name, const VL_INSTANCE_LOCK *value, int32_t flags);
void VLS_apitrace_instance_state_lock(const char *name, const VL_INSTANCE_STATE_LOCK *value,
                                      int32_t flags);
void VLS_apitrace_instance_table_lock(const char *name, const VL_INSTANCE_TABLE_LOCK *value,
                                      int32_t flags);
void VLS_apitrace_instance_version_lock(const char *name, const VL_INSTANCE_VERSION_LOCK *value,
                                        int32_t flags);
void VLS_apitrace_layer_locks(const char *name, const VL_LAYER_LOCKS *value, int32_t flags);
void VLS_apitrace_table_locks(const char *name, const VL_TABLE_LOCK *value, int32_t flags);
void VLS_apitrace_version_locks(const char *name, const VL_VERSION_LOCK *value, int32_t flags);
void VLS_apitrace_objectlockinfo(const char *name, const VL_OBJECTLOCKINFO *value, int32_t flags);
void VLS_apitrace_logfile(const char *name, const VL_LOGINFO *value, int32_t flags);
void VLS_apitrace_locatorinfo(const char *name, const VL_LOCATORINFO *value, int32_t flags);
void VLS_apitrace_stateinfo(const char *name, const VL_STATEINFO *value, int32_t flags);
void VLS_apitrace_version_info(const char *name, const VL_VERSIONINFO *value, int32_t flags);
void VLS_apitrace_metadatainfo(const char *name, const VL_METADATAINFO *value, int32_t flags);

#ifdef __cplusplus
}
#endif

#endif
