/* Growable bit sets: bit k lives in word k / 32 under the mask
 * 1 << (k % 32). Bits past `bits` in the last word carry no meaning. */
#ifndef VLM_BITMAP_H
#define VLM_BITMAP_H

#include "vlm_errlog.h"
#include "vlm_error.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
  int32_t bits;   /* usable bits, 1 or more */
  int32_t words;  /* 32-bit words: bits rounded up to 32, divided by 32 */
  uint32_t *data; /* the words */
} VLS_Bitmap;

/* A set of `bits` bits, all 1 for a non-zero `value`, else all 0; NULL when
 * bits is below 1 or memory runs out. */
VLS_Bitmap *VLS_Bitmap_Create(int32_t bits, int32_t value);
/* Frees the set; NULL is ignored. */
void VLS_Bitmap_Destroy(VLS_Bitmap *bitmap);
/* Sets every word to all ones (non-zero value) or to zero. */
void VLS_Bitmap_Clear(VLS_Bitmap *bitmap, int32_t value);
/* The masked word (non-zero) when the bit is set, 0 when clear. A bit
 * outside 0..bits-1 writes a line to `log` and gives 0. */
uint32_t VLS_Bitmap_Test(const VLS_Bitmap *bitmap, int32_t bit, VLS_ERROR_LOG *log);
/* Sets (non-zero value) or clears the bit: 0, or -1 for a bit out of range. */
int32_t VLS_Bitmap_Set(VLS_Bitmap *bitmap, int32_t bit, int32_t value);
int32_t VLS_Bitmap_MaxBits(const VLS_Bitmap *bitmap);
/* The first bit at or after `start` whose value is `value` (0 or 1), or -1. */
int32_t VLS_Bitmap_Scan(const VLS_Bitmap *bitmap, int32_t start, int32_t value);
/* Changes the size to `bits`; new bits take `fill`. 0; -66 for a negative
 * size; -13 when memory runs out (the set unchanged). A size of 0 destroys
 * the set: the handle is gone afterwards. */
VL_ERROR_CODE VLS_Bitmap_ReSize(VLS_Bitmap *bitmap, int32_t bits, int32_t fill);

#ifdef __cplusplus
}
#endif

#endif
