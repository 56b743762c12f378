// The process-wide mutex held around the creation of an OCI environment,
// made by the first open of a separate worker process.
#pragma once

#include "vlm_mutex.h"

// The mutex, or null when no open has made it.
VLS_MUTEX *db_oci_env_mutex();
// Makes the mutex once; 0 or the status of VLS_Mutex_Create.
int32_t db_oci_env_mutex_create();
