/* A shape in its compressed feature form on a channel: fid, point count,
 * shape kind, the compressed size s (0 without a buffer), the s buffer
 * bytes, then the annotation text when the buffer says it has one.
 *
 * The reader reuses the shape's buffer when s fits its capacity and grows
 * it otherwise; an s from 1 to 7 (shorter than the header) or above
 * VLS_COMPRESSED_MAX_SIZE is refused before any allocation. Without an
 * annotation in the buffer an existing annotation's text is emptied.
 * Results: 0; -1 when a transfer fails or a peer value is out of bounds;
 * -999 when an allocation fails. */
#ifndef VLM_COMPRESSED_FEATURE_VALUES_H
#define VLM_COMPRESSED_FEATURE_VALUES_H

#include "vlm_cmem.h"
#include "vlm_shape.h"
#include "vlm_shm.h"
#include "vlm_socket_transport.h"

#include <rpc/xdr.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VLS_COMPRESSED_MAX_SIZE (64 * 1024 * 1024)

#define VLS_COMPRESSED_FEATURE_DECLARE(P, IO)                                                       \
  int P##write_compressed_feature(IO *io, const VL_SHAPE *shape);                                  \
  int P##read_compressed_feature(IO *io, VL_SHAPE *shape);

VLS_COMPRESSED_FEATURE_DECLARE(SO_, SO_IO)
VLS_COMPRESSED_FEATURE_DECLARE(CMEM_, CMEM_IO)
VLS_COMPRESSED_FEATURE_DECLARE(SHM_, SHM_IO)
VLS_COMPRESSED_FEATURE_DECLARE(XDR_, XDR)

#ifdef __cplusplus
}
#endif

#endif
