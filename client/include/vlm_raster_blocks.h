/* A raster band's statistics, colour map and metadata in memory and as
 * the big-endian blocks in which they travel and are stored. Every block
 * begins with its total length (4 bytes); every number in it is
 * big-endian and every double an IEEE 754 double, most significant byte
 * first.
 *
 *   statistics: length, min, max, mean, stddev (doubles), bin function,
 *               bin count n, with bin function 5 the n - 1 break values,
 *               then the n histogram values
 *   colour map: length, type, data type, count, then the entries
 *               (components x count; 2-byte entries with data type 1)
 *   metadata:   length (data length + 5), the byte 0, the data */
#ifndef VLM_RASTER_BLOCKS_H
#define VLM_RASTER_BLOCKS_H

#include "vlm_error.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Band object kinds of the blocks. */
#define VLS_BAND_OBJECT_STATISTICS 2
#define VLS_BAND_OBJECT_COLORMAP   3
#define VLS_BAND_OBJECT_TRANSFORMS 4
#define VLS_BAND_OBJECT_METADATA   5

/* The bin function whose break values travel with the histogram. */
#define VLS_BIN_FUNCTION_EXPLICIT 5

typedef struct VL_RASSTATS_S {
  double min;
  double max;
  double mean;
  double stddev;
  int32_t bin_function;
  int32_t num_bins;
  double *bin_table; /* num_bins - 1 break values with bin function 5, else NULL */
  double *histogram; /* num_bins values */
} VL_RASSTATS;

#define VLS_COLORMAP_RGB   1
#define VLS_COLORMAP_RGBA  2
#define VLS_COLORMAP_BYTE  0
#define VLS_COLORMAP_SHORT 1

typedef struct VL_RASCOLORMAP_S {
  int32_t colormap_type; /* 2 RGBA: 4 components per colour; else 3 */
  int32_t data_type;     /* 0 bytes, 1 host-order 16-bit entries */
  int32_t count;         /* entries per component */
  void *entries;         /* components x count entries */
} VL_RASCOLORMAP;

/* Writers: 0; -65 a null argument, a record without a histogram (or
 * without break values for bin function 5) or without entries; -66 counts
 * out of range (a negative bin count, bin function 5 without bins, a
 * colour map count below 1 or a data type other than 0 and 1, a block
 * beyond 2 GiB); -999 no memory. *block (malloc, the caller frees it) and
 * *length are NULL and 0 on failure. */
VL_ERROR_CODE VLS_rasterband_stats_serialize(const VL_RASSTATS *stats, void **block,
                                             int32_t *length);
VL_ERROR_CODE VLS_rasterband_colormap_serialize(const VL_RASCOLORMAP *colormap, void **block,
                                                int32_t *length);
VL_ERROR_CODE VLS_rasterband_metadata_serialize(const void *data, int32_t data_length, void **block,
                                                int32_t *length);

/* Readers of `length` bytes: a new record, or NULL when the block's stated
 * length is above `length`, its contents do not end exactly at `length`,
 * its counts are out of range, or memory runs out. Free the records with
 * the matching free operation. */
VL_RASSTATS *VLS_rasterband_stats_deserialize(const void *block, int32_t length);
VL_RASCOLORMAP *VLS_rasterband_colormap_deserialize(const void *block, int32_t length);
/* Points `*data` at the metadata inside the block and sets its length.
 * 0; -65 a null argument; -1 a block whose stated length is not `length`
 * or below 5. */
VL_ERROR_CODE VLS_rasterband_metadata_data(const void *block, int32_t length, const void **data,
                                           int32_t *data_length);

/* Bytes of a colour map's entries: components x count x entry width. */
int64_t VLS_rasterband_colormap_bytes(const VL_RASCOLORMAP *colormap);

void VLS_rasterband_stats_free(VL_RASSTATS *stats);
void VLS_rasterband_colormap_free(VL_RASCOLORMAP *colormap);

/* The stated length of any band block; 0 for NULL. */
uint32_t VLS_rasterband_get_serialized_length(const void *block);

#ifdef __cplusplus
}
#endif

#endif
