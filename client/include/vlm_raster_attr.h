/* Set-up of raster band and raster attribute records that the stream
 * operations fill from fetched rows; the data callback of a raster to be
 * loaded; the initial values of a raster constraint. */
#ifndef VLM_RASTER_ATTR_H
#define VLM_RASTER_ATTR_H

#include "vlm_error.h"
#include "vlm_raster_attr_api.h"
#include "vlm_raster_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the tag "BnD" and empties the extent (minimum 2^63, maximum 0);
 * the other fields stay. 0. */
VL_ERROR_CODE VLS_initialize_rasbandinfo(VL_RASBANDINFO *band);
/* Prepares a read-mode record for the next row: raster and column ids,
 * sizes, pixel type, callback, connection and the loaded mark zeroed;
 * compression all bits and maximum level -1; the band list (one block)
 * freed; extent emptied; origins zeroed. The modes, flags, colour map,
 * interpolation and raster record stay. NULL does nothing. */
void VLS_rasterattr_clear(VL_RASTERATTR *attribute);

/* Writes the tag "FtR", all bands (-1) and interleave 2 into a zeroed
 * record. 0. */
VL_ERROR_CODE VLS_initialize_rasconstraint(VL_RASCONSTRAINT *constraint);

#ifdef __cplusplus
}
#endif

#endif
