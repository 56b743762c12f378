// The connection's scan of VLM.VERSIONS (DB_version_scan).
#pragma once

#include "vlm_dbinstance.h"

struct VersionScanCursor;

// Ends the connection's scan and frees it (at the instance's close).
void db_version_scan_free(DB_INSTANCE *instance);
