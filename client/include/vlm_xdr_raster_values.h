/* Raster records and XML tags on an XDR socket transport; the frame and
 * results are those of vlm_xdr_values.h.
 *
 * Raster column: the record, then a long (1 when a coordinate reference
 * follows) and the coordinate reference in the same record; the reader
 * creates, reuses or frees its own to match. Lists: up to
 * XDR_MAX_RECORD_LIST records, then each one's flag and coordinate
 * reference; the reader takes the caller's room in *count.
 * Raster bands: the 8.3 names use the same form; lists up to
 * XDR_MAX_RASTERBAND_LIST.
 * Raster constraint: the reader allocates the record and its band list
 * (free both).
 * XML tags: count records known to both sides, no count on the wire. */
#ifndef VLM_XDR_RASTER_VALUES_H
#define VLM_XDR_RASTER_VALUES_H

#include "vlm_raster_records.h"

#include <rpc/xdr.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define XDR_MAX_RASTERBAND_LIST 20000

#define VLS_XDR_RASTER_PAIR(NAME, TYPE)                                                            \
  int XDR_read_##NAME(XDR *xdrs, TYPE *record);                                                    \
  int XDR_write_##NAME(XDR *xdrs, const TYPE *record);
#define VLS_XDR_RASTER_LIST(NAME, TYPE)                                                            \
  int XDR_read_##NAME(XDR *xdrs, int32_t *count, TYPE *array);                                     \
  int XDR_write_##NAME(XDR *xdrs, int32_t count, const TYPE *array);

VLS_XDR_RASTER_PAIR(rastercolumn, VL_RASCOLINFO)
VLS_XDR_RASTER_PAIR(rastercolumn_83, VL_RASCOLINFO)
VLS_XDR_RASTER_LIST(rastercolumn_list, VL_RASCOLINFO)
VLS_XDR_RASTER_LIST(rastercolumn_list_83, VL_RASCOLINFO)
VLS_XDR_RASTER_PAIR(rasterband, VL_RASBANDINFO)
VLS_XDR_RASTER_PAIR(rasterband_83, VL_RASBANDINFO)
VLS_XDR_RASTER_LIST(rasterband_list, VL_RASBANDINFO)
VLS_XDR_RASTER_LIST(rasterband_list_83, VL_RASBANDINFO)
VLS_XDR_RASTER_PAIR(raster, VL_RASTERINFO)
VLS_XDR_RASTER_PAIR(rasterattr, VL_RASTERATTR)
VLS_XDR_RASTER_PAIR(rasterattr_82, VL_RASTERATTR)

int XDR_read_rasconstraint(XDR *xdrs, VL_RASCONSTRAINT **constraint);
int XDR_write_rasconstraint(XDR *xdrs, const VL_RASCONSTRAINT *constraint);

int XDR_read_xml_tag_array(XDR *xdrs, VL_XMLTAGINFO *array, int32_t count);
int XDR_write_xml_tag_array(XDR *xdrs, const VL_XMLTAGINFO *array, int32_t count);

#ifdef __cplusplus
}
#endif

#endif
