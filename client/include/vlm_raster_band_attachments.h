/* What a raster band record (VL_RASBANDINFO) carries beside its scalar
 * fields: statistics with a histogram, a colour map, a transform list and
 * TDB metadata. A record read from the worker knows which it has (its
 * flags) but holds none: a getter fetches a missing one once through the
 * record's connection and keeps it. A setter replaces or removes one and
 * marks it in the update mask, which VL_rasterband_alter sends. What a
 * getter hands out is a copy the caller frees with the matching free
 * operation. Each VL_x calls VL_x_API; every VL_ operation but the four
 * free operations gives -5 while the process has no connection, then -243
 * for a null or untagged record. The has_ operations give 1 or 0 (0 when
 * either test fails). A fetch's failure (-10, -13, -311, -312, -377, -404
 * or the worker's status) is the getter's result; -296 when a fetch is
 * needed and the record has no connection. */
#ifndef VLM_RASTER_BAND_ATTACHMENTS_H
#define VLM_RASTER_BAND_ATTACHMENTS_H

#include "vlm_error.h"
#include "vlm_raster_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The band flag of a transform list, beside those of vlm_raster_records.h. */
#define VL_RASBAND_TRANSFORMS 0x1000

/* Bits of update_mask beside those of vlm_raster_records.h: the values
 * and histogram of the statistics, the transform list, the metadata. */
#define VL_RASBAND_CHANGED_STATISTICS_BLOCK 0x04
#define VL_RASBAND_CHANGED_TRANSFORMS       0x08
#define VL_RASBAND_CHANGED_METADATA         0x10

/* Bin functions of the statistics. */
#define VL_BIN_FUNCTION_NONE      0 /* removes the statistics */
#define VL_BIN_FUNCTION_AUTOMATIC 1
#define VL_BIN_FUNCTION_NO_BINS   2
#define VL_BIN_FUNCTION_EXPLICIT  5

/* 1 with statistics whose bin function was not changed since the read. */
int32_t VL_rasbandinfo_has_stats(const VL_RASBANDINFO *band);
int32_t VL_rasbandinfo_has_stats_API(const VL_RASBANDINFO *band);
/* -65 a null value; -296 without a connection (even with statistics
 * held); -284 no statistics or a changed bin function; then the value,
 * fetched first when none is held. */
VL_ERROR_CODE VL_rasbandinfo_get_stats_min(VL_RASBANDINFO *band, double *min);
VL_ERROR_CODE VL_rasbandinfo_get_stats_min_API(VL_RASBANDINFO *band, double *min);
VL_ERROR_CODE VL_rasbandinfo_get_stats_max(VL_RASBANDINFO *band, double *max);
VL_ERROR_CODE VL_rasbandinfo_get_stats_max_API(VL_RASBANDINFO *band, double *max);
VL_ERROR_CODE VL_rasbandinfo_get_stats_mean(VL_RASBANDINFO *band, double *mean);
VL_ERROR_CODE VL_rasbandinfo_get_stats_mean_API(VL_RASBANDINFO *band, double *mean);
VL_ERROR_CODE VL_rasbandinfo_get_stats_stddev(VL_RASBANDINFO *band, double *stddev);
VL_ERROR_CODE VL_rasbandinfo_get_stats_stddev_API(VL_RASBANDINFO *band, double *stddev);
/* As the value getters; with 2 bins or more, one block holds the
 * histogram (num_bins values) and behind it the break values (num_bins -
 * 1) when the band has them; else both outputs are NULL. Free the block
 * with VL_rasbandinfo_free_stats_histogram. */
VL_ERROR_CODE VL_rasbandinfo_get_stats_histogram(VL_RASBANDINFO *band, int32_t *bin_function,
                                                 int32_t *num_bins, double **bin_table,
                                                 double **histogram);
VL_ERROR_CODE VL_rasbandinfo_get_stats_histogram_API(VL_RASBANDINFO *band, int32_t *bin_function,
                                                     int32_t *num_bins, double **bin_table,
                                                     double **histogram);
/* Frees the block through `histogram`; NULL does nothing. */
void VL_rasbandinfo_free_stats_histogram(double *bin_table, double *histogram);
void VL_rasbandinfo_free_stats_histogram_API(double *bin_table, double *histogram);
/* Bin function 0 removes the statistics. Else the combination must be
 * 1 with num_bins 0 or below, 2 with exactly 0, 5 with 2 or more and
 * num_bins - 1 break values, or another function with 2 or more and no
 * table (-66 otherwise); the statistics held so far keep their values and
 * histogram and are to be computed again by the worker. */
VL_ERROR_CODE VL_rasbandinfo_set_bin_function(VL_RASBANDINFO *band, int32_t bin_function,
                                              int32_t num_bins, const double *bin_table);
VL_ERROR_CODE VL_rasbandinfo_set_bin_function_API(VL_RASBANDINFO *band, int32_t bin_function,
                                                  int32_t num_bins, const double *bin_table);
/* Statistics the program computed, without the connection test: they are
 * held and marked for the alter request. -13 no memory. */
VL_ERROR_CODE VLS_rasbandinfo_set_stats_min(VL_RASBANDINFO *band, double min);
VL_ERROR_CODE VLS_rasbandinfo_set_stats_max(VL_RASBANDINFO *band, double max);
VL_ERROR_CODE VLS_rasbandinfo_set_stats_mean(VL_RASBANDINFO *band, double mean);
VL_ERROR_CODE VLS_rasbandinfo_set_stats_stddev(VL_RASBANDINFO *band, double stddev);
/* -65 a null histogram; -66 bin function 5 with fewer than 2 bins or no
 * break values, another bin function 0; -13 no memory (nothing changed). */
VL_ERROR_CODE VLS_rasbandinfo_set_stats_histogram(VL_RASBANDINFO *band, int32_t bin_function,
                                                  int32_t num_bins, const double *bin_table,
                                                  const double *histogram);

/* 1 with a colour map. */
int32_t VL_rasbandinfo_has_colormap(const VL_RASBANDINFO *band);
int32_t VL_rasbandinfo_has_colormap_API(const VL_RASBANDINFO *band);
/* -65 a null output; -309 no colour map; then a copy of the entries
 * (components x count entries of 1 or 2 bytes, vlm_raster_blocks.h),
 * fetched first when none is held. Free it with
 * VL_rasbandinfo_free_colormap. */
VL_ERROR_CODE VL_rasbandinfo_get_colormap(VL_RASBANDINFO *band, int32_t *colormap_type,
                                          int32_t *data_type, int32_t *count, void **data);
VL_ERROR_CODE VL_rasbandinfo_get_colormap_API(VL_RASBANDINFO *band, int32_t *colormap_type,
                                              int32_t *data_type, int32_t *count, void **data);
void VL_rasbandinfo_free_colormap(void *data);
void VL_rasbandinfo_free_colormap_API(void *data);
/* Type 0 removes the colour map. Else -66 a count below 1 or a data type
 * other than 0 and 1; -65 null data; -13 no memory. */
VL_ERROR_CODE VL_rasbandinfo_set_colormap(VL_RASBANDINFO *band, int32_t colormap_type,
                                          int32_t data_type, int32_t count, const void *data);
VL_ERROR_CODE VL_rasbandinfo_set_colormap_API(VL_RASBANDINFO *band, int32_t colormap_type,
                                              int32_t data_type, int32_t count, const void *data);
/* The same without the connection test, for readers of stored bands. */
VL_ERROR_CODE VLS_rasbandinfo_set_colormap(VL_RASBANDINFO *band, int32_t colormap_type,
                                           int32_t data_type, int32_t count, const void *data);

/* 1 with a transform list. */
int32_t VL_rasbandinfo_has_transform_list(const VL_RASBANDINFO *band);
int32_t VL_rasbandinfo_has_transform_list_API(const VL_RASBANDINFO *band);
/* -65 a null output; -296 without a connection; -378 no transform list;
 * then a copy of the 2 x count slots (empty slots stay NULL), fetched
 * first when none is held. Free it with VL_rasbandinfo_free_transform_list. */
VL_ERROR_CODE VL_rasbandinfo_get_transform_list(VL_RASBANDINFO *band,
                                                VL_TRANSFORMINFO ***transform_list,
                                                int32_t *count);
VL_ERROR_CODE VL_rasbandinfo_get_transform_list_API(VL_RASBANDINFO *band,
                                                    VL_TRANSFORMINFO ***transform_list,
                                                    int32_t *count);
/* Frees the 2 x count slots with what their records own; NULL does nothing. */
void VL_rasbandinfo_free_transform_list(VL_TRANSFORMINFO **transform_list, int32_t count);
void VL_rasbandinfo_free_transform_list_API(VL_TRANSFORMINFO **transform_list, int32_t count);
/* A NULL list with count 0 removes the list. Else -66 a count below 1,
 * -65 a NULL list, -376 a slot that is not a live record, -13 no memory;
 * the record keeps copies of the 2 x count slots. */
VL_ERROR_CODE VL_rasbandinfo_set_transform_list(VL_RASBANDINFO *band,
                                                VL_TRANSFORMINFO **transform_list, int32_t count);
VL_ERROR_CODE VL_rasbandinfo_set_transform_list_API(VL_RASBANDINFO *band,
                                                    VL_TRANSFORMINFO **transform_list,
                                                    int32_t count);

/* 1 with TDB metadata. */
int32_t VL_rasbandinfo_has_tdb_metadata(const VL_RASBANDINFO *band);
int32_t VL_rasbandinfo_has_tdb_metadata_API(const VL_RASBANDINFO *band);
/* -65 a null output; -403 no metadata; then a copy of the data and its
 * length (NULL and 0 for none), fetched first when none is held. Free it
 * with VL_rasbandinfo_free_tdb_metadata. */
VL_ERROR_CODE VL_rasbandinfo_get_tdb_metadata(VL_RASBANDINFO *band, void **metadata,
                                              int32_t *length);
VL_ERROR_CODE VL_rasbandinfo_get_tdb_metadata_API(VL_RASBANDINFO *band, void **metadata,
                                                  int32_t *length);
void VL_rasbandinfo_free_tdb_metadata(void *metadata);
void VL_rasbandinfo_free_tdb_metadata_API(void *metadata);
/* NULL with length 0 removes the metadata. Else -66 a length below 1,
 * -65 NULL data, -13 no memory. */
VL_ERROR_CODE VL_rasbandinfo_set_tdb_metadata(VL_RASBANDINFO *band, const void *metadata,
                                              int32_t length);
VL_ERROR_CODE VL_rasbandinfo_set_tdb_metadata_API(VL_RASBANDINFO *band, const void *metadata,
                                                  int32_t length);

/* Releases the attachments the record holds; its flags and mask stay. */
void VLS_rasbandinfo_release_attachments(VL_RASBANDINFO *band);

/* The fetches of a record's attachments from the worker through its
 * connection (request 249 by kind; 209 and 210 for statistics and colour
 * maps of workers below 90000): 0 at once when the attachment is held;
 * -296 without a connection; else the request's status, the attachment
 * held on 0. A block that does not rebuild gives -311 (statistics), -312
 * (colour map), -377 (transform list) or -404 (metadata). */
VL_ERROR_CODE VLS_rasterband_get_stats(VL_RASBANDINFO *band);
VL_ERROR_CODE VLS_rasterband_get_colormap(VL_RASBANDINFO *band);
VL_ERROR_CODE VLS_rasterband_get_transform_list(VL_RASBANDINFO *band);
VL_ERROR_CODE VLS_rasterband_get_tdb_metadata(VL_RASBANDINFO *band);

#ifdef __cplusplus
}
#endif

#endif
