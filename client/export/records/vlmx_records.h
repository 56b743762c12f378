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

/* Checks the shape against the layer's entity flags and compresses it
 * with the flags both have. */
VL_ERROR_CODE VLS_vlmxfile_compress_shape(VL_VLMXINFO *handle, VL_SHAPE *shape);
/* The shape block from the shape's compressed feature. 0 or -1. */
VL_ERROR_CODE VLXVOL_xdr_write_FEATURE(VL_VLMXINFO *handle, VL_SHAPE *shape);
/* The shape block into the shape's compressed buffer (grown when short);
 * its size, 0 when the block holds no buffer. -1 for a short read or a
 * 2.1.1 file; -156 for a size or count out of bounds; -13. */
VL_ERROR_CODE VLXVOL_xdr_read_FEATURE(VL_VLMXINFO *handle, VL_SHAPE *shape,
                                      int32_t *compressed_size);

#ifdef __cplusplus
}
#endif

#endif
