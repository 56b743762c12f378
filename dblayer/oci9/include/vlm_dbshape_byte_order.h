/* Shape buffers (the stored binary form with its general type codes, point
 * ids and curve records) turned in place between host byte order and the
 * opposite order. */
#ifndef VLM_DBSHAPE_BYTE_ORDER_H
#define VLM_DBSHAPE_BYTE_ORDER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Directions: the buffer arrives in the opposite byte order (each count is
 * swapped, then read), or in host order (each count is read, then
 * swapped). */
#define DB_SWAP_FROM_OPPOSITE_ORDER 1
#define DB_SWAP_FROM_HOST_ORDER     0

/* What a record body carries, for the body routines. */
#define DB_SWAP_HAS_M   2
#define DB_SWAP_HAS_Z   4
#define DB_SWAP_HAS_IDS 8

/* Swaps the whole buffer of `size` bytes: its type code, then the body its
 * family has (only the type code for a nil or unknown type). 0; -27 when a
 * count is negative or runs past the end, the values before it swapped. */
int32_t SwapShapefileBuffer(uint8_t *buffer, int32_t size, int32_t direction);

/* The body behind the type code, of `size` bytes; 0 or -27 as above. A
 * point: x, y, z, measure, id as the flags say. */
int32_t SwapPoint(uint8_t *body, int32_t size, int32_t flags);
/* Box, count, points, z block, measure block, ids. */
int32_t SwapMultipoint(uint8_t *body, int32_t size, int32_t flags, int32_t direction);
/* Box, part and point counts, part starts, points, z block, measure block,
 * ids, and with `curves` set the curve count and records. */
int32_t SwapMultipart(uint8_t *body, int32_t size, int32_t flags, int32_t curves,
                      int32_t direction);

/* Reverse the bytes of each of `count` consecutive 16-, 32-, 32- or 64-bit
 * values. */
void SwapShort(void *values, int32_t count);
void SwapInt(void *values, int32_t count);
void SwapFloat(void *values, int32_t count);
void SwapDouble(void *values, int32_t count);
/* Swaps the 24-byte body of one curve record at *cursor (segment type,
 * centre x, centre y, bits) and advances the cursor past it. */
void SwapBytes(uint8_t **cursor);

#ifdef __cplusplus
}
#endif

#endif
