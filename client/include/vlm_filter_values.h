/* Search-filter arrays in native and XDR form, with the filter shapes.
 *
 * Native: a 2-byte count; each filter's 512-byte image (the 3.0 form over
 * sockets: its first 504 bytes) followed, for SM_CBM, by the compiled
 * relation as a string; then, for each shape filter in order, its shape
 * (current form, or 8.3 for the 8.3 and 3.0 forms: 32-bit coordinates)
 * and the shape's coordinate reference in the filter form's form.
 *
 * XDR: a short count; per filter its table, column and type; an id filter
 * its id and table; a shape filter its shape record and point arrays, then
 * its coordinate reference as a record of its own; then method, truth and
 * for SM_CBM the compiled relation.
 *
 * The reader allocates one block of count filters followed by count
 * VL_CBM_OBJECT_SIZE-byte relation slots, and for each shape filter a
 * VL_SHAPE with its point arrays and coordinate reference; free them with
 * VLS_free_filter_array. NULL for a count below 1. A shape's point arrays
 * grow with the points that arrive, so a forged point count allocates no
 * more than the input brings. A failed read frees what it allocated.
 *
 * Results: 0; -1 when a transfer or item fails, a peer value does not fit
 * or a filter type is unknown; -999 when an allocation fails; a mapped
 * geometry status when a coordinate reference cannot be created. */
#ifndef VLM_FILTER_VALUES_H
#define VLM_FILTER_VALUES_H

#include "vlm_cmem.h"
#include "vlm_filter.h"
#include "vlm_shape.h"
#include "vlm_shm.h"
#include "vlm_socket_transport.h"

#include <rpc/xdr.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VLS_FILTER_30_IMAGE_SIZE 504

#define VLS_FILTER_VALUES_DECLARE(P, IO)                                                           \
  int P##write_filter_array(IO *io, int16_t count, const VL_FILTER *array);                        \
  int P##read_filter_array(IO *io, int16_t *count, VL_FILTER **array);                             \
  int P##write_filter_array_83(IO *io, int16_t count, const VL_FILTER *array);                     \
  int P##read_filter_array_83(IO *io, int16_t *count, VL_FILTER **array);                          \
  int P##write_filter_array_30(IO *io, int16_t count, const VL_FILTER *array);                     \
  int P##read_filter_array_30(IO *io, int16_t *count, VL_FILTER **array);

VLS_FILTER_VALUES_DECLARE(SO_, SO_IO)
VLS_FILTER_VALUES_DECLARE(CMEM_, CMEM_IO)
VLS_FILTER_VALUES_DECLARE(SHM_, SHM_IO)
VLS_FILTER_VALUES_DECLARE(XDR_, XDR)

/* One shape record with its point arrays, skipping the rest of the
 * record; the shape's old arrays are freed, its coordinate reference
 * stays, its capacity becomes the point count. */
int XDR_read_shape(XDR *xdrs, GkShape *shape);
int XDR_read_shape_83(XDR *xdrs, GkShape *shape);

/* Frees the shapes of the shape filters and the array. NULL does nothing. */
void VLS_free_filter_array(int16_t count, VL_FILTER *array);

#ifdef __cplusplus
}
#endif

#endif
