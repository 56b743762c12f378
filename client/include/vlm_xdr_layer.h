/* Layers on an XDR socket transport: the layer record, then in the same
 * record the coordinate reference the layer holds (both sides must hold
 * one). After reading, each coordinate reference gets the resets of its
 * form (vlm_xdr_coordref.h); the 8.3 and 3.0 reads also set the layer's
 * Z/M extent empty. Lists carry up to XDR_MAX_LAYER_LIST layers, then
 * their coordinate references in order; a reader takes the caller's room
 * in *count. Results as in vlm_xdr_values.h. */
#ifndef VLM_XDR_LAYER_H
#define VLM_XDR_LAYER_H

#include "vlm_layerinfo.h"

#include <rpc/xdr.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define XDR_MAX_LAYER_LIST 5000

#define VLS_XDR_LAYER_DECLARE(SUFFIX)                                                               \
  int XDR_read_layer##SUFFIX(XDR *xdrs, VL_LAYERINFO *layer);                                      \
  int XDR_write_layer##SUFFIX(XDR *xdrs, const VL_LAYERINFO *layer);                               \
  int XDR_read_layer_list##SUFFIX(XDR *xdrs, int32_t *count, VL_LAYERINFO *layers);                \
  int XDR_write_layer_list##SUFFIX(XDR *xdrs, int32_t count, const VL_LAYERINFO *layers);

VLS_XDR_LAYER_DECLARE()
VLS_XDR_LAYER_DECLARE(_83)
VLS_XDR_LAYER_DECLARE(_30)

#ifdef __cplusplus
}
#endif

#endif
