/* Two-dimensional well-known binary: points, line strings, polygons and
   their multi forms. */
#ifndef GK_WKB_H
#define GK_WKB_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Writes little-endian well-known binary; -2039 when the buffer is short. */
GK_ERROR_CODE GkShapeToWkb(GkShape *shape, int32_t bufferSize, int32_t *size, uint8_t *buffer);
GK_ERROR_CODE GkShapeGetWkbSize(const GkShape *shape, int32_t *size);
/* Reads `length` bytes of well-known binary; type receives the outer type. */
GK_ERROR_CODE GkShapeFromWkb(const uint8_t *wkb, int32_t length, int32_t *type, GkShape *shape);

#ifdef __cplusplus
}
#endif

#endif
