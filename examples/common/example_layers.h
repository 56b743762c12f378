/* What the examples do with layers: a coordinate reference over an
 * extent, a layer in the system's binary storage with one grid, and a
 * query narrowed to the shapes whose envelopes meet a window. */
#ifndef EXAMPLES_EXAMPLE_LAYERS_H
#define EXAMPLES_EXAMPLE_LAYERS_H

#include "vlm_connection.h"
#include "vlm_coordref_api.h"
#include "vlm_error.h"
#include "vlm_shape_api.h"
#include "vlm_stream.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A coordinate reference over `extent` at the default precision; NULL
 * after a failure. */
VL_ERROR_CODE extent_coordref(const VL_ENVELOPE *extent, VL_COORDREF **coordref);

/* A shape of that coordinate reference, to be freed with VL_shape_free and
 * free_extent_coordref: made or both NULL. */
VL_ERROR_CODE extent_shape(const VL_ENVELOPE *extent, VL_COORDREF **coordref, VL_SHAPE **shape);
void free_extent_shape(VL_COORDREF *coordref, VL_SHAPE *shape);

/* The layer of table.column over `extent`: the shape types (VL_ENTITY_*),
 * the binary storage, grid cells of `grid`, room for `features` shapes of
 * `points` points each. */
VL_ERROR_CODE make_binary_layer(VL_CONNECTION *connection, const char *table, const char *column,
                                const VL_ENVELOPE *extent, int32_t shape_types, double grid,
                                int32_t features, int32_t points);

/* Narrows the query prepared on `stream` to the rows of table.column whose
 * shapes' envelopes meet `window`, searched through the layer's index
 * first (SM_ENVP, VL_SPATIAL_FIRST). The window stays the caller's. */
VL_ERROR_CODE constrain_to_window(VL_STREAM *stream, const char *table, const char *column,
                                  VL_SHAPE *window);

#ifdef __cplusplus
}
#endif

#endif
