/* Records of export files: the shared steps of their writers and readers
 * (the whole-record operations are public, vlm_vlmxfile.h). */
#ifndef VLM_EXPORT_VLMX_RECORDS_H
#define VLM_EXPORT_VLMX_RECORDS_H

#include "export/handle/vlmx_handle.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A date column set to a date whose fields are all 0 becomes null. */
VL_ERROR_CODE VLS_vlmxfile_null_empty_dates(VL_VLMXINFO *handle);
int32_t VLS_vlmxfile_has_date_column(int32_t count, const VL_COLUMN_DEF *columns);

#ifdef __cplusplus
}
#endif

#endif
