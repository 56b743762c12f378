// The upgrade of an older schema's registered tables.
#include "vlm_dbtable_info.h"

extern "C" VL_ERROR_CODE DBS_upgrade(DB_INSTANCE *, int32_t, VL_RELEASE)
{
  return -83;
}
