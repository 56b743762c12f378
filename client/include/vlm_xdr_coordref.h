/* Coordinate references on an XDR socket transport, in the current, 8.3
 * and 3.0 forms. After reading, the derived flags are 0 and the tag is
 * "CrS"; the 8.3 read also clears the precision flags, the 3.0 read the
 * spatial reference id and the precision flags. A record read again
 * replaces its text; results as in vlm_xdr_values.h. */
#ifndef VLM_XDR_COORDREF_H
#define VLM_XDR_COORDREF_H

#include "gk_types.h"

#include <rpc/xdr.h>

#ifdef __cplusplus
extern "C" {
#endif

int XDR_read_coordref(XDR *xdrs, VL_COORDREF *coordref);
int XDR_write_coordref(XDR *xdrs, const VL_COORDREF *coordref);
int XDR_read_coordref_83(XDR *xdrs, VL_COORDREF *coordref);
int XDR_write_coordref_83(XDR *xdrs, const VL_COORDREF *coordref);
int XDR_read_coordref_30(XDR *xdrs, VL_COORDREF *coordref);
int XDR_write_coordref_30(XDR *xdrs, const VL_COORDREF *coordref);

#ifdef __cplusplus
}
#endif

#endif
