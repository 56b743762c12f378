/* The raster attribute record: what a stream writes into a raster cell
 * (input mode) or fills from a fetched row (read mode). Unless noted a call
 * answers -5 while the process holds no connection, -297 for a null or
 * untagged record, then -296 for the wrong mode (a read-mode getter also
 * needs the record's connection), then its own checks. Read-mode values are
 * derived from the band records once, checked for agreement across them
 * (-296 when they disagree) and kept in the record. */
#ifndef VLM_RASTER_ATTR_API_H
#define VLM_RASTER_ATTR_API_H

#include "vlm_error.h"
#include "vlm_raster_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Flags of the record. */
#define VL_RASTERATTR_ORIGIN_SET 0x2
#define VL_RASTERATTR_AUTO_LEVEL 0x4

/* -65 a null out-parameter (before -5); -13 no memory. */
VL_ERROR_CODE VL_rasterattr_create(VL_RASTERATTR **attr, int32_t input_mode);
VL_ERROR_CODE VL_rasterattr_create_API(VL_RASTERATTR **attr, int32_t input_mode);
/* Frees what the record owns and the record; NULL does nothing. */
void VL_rasterattr_free(VL_RASTERATTR *attr);
void VL_rasterattr_free_API(VL_RASTERATTR *attr);
/* Copying is not offered: -1 for two live records, nothing changes. */
VL_ERROR_CODE VL_rasterattr_duplicate(const VL_RASTERATTR *source, VL_RASTERATTR *target);
VL_ERROR_CODE VL_rasterattr_duplicate_API(const VL_RASTERATTR *source, VL_RASTERATTR *target);

/* Input-mode setters. -66 a size below 1, a pixel type not of the ten
 * codes, a compression code above 63, a quality above 255 or a bit rate
 * outside 0 .. 16, an unknown property name, pyramid settings that do not
 * fit together or a level below -1. */
VL_ERROR_CODE VL_rasterattr_set_image_size(VL_RASTERATTR *attr, int32_t band_width,
                                           int32_t band_height, int32_t num_bands);
VL_ERROR_CODE VL_rasterattr_set_image_size_API(VL_RASTERATTR *attr, int32_t band_width,
                                               int32_t band_height, int32_t num_bands);
VL_ERROR_CODE VL_rasterattr_set_tile_size(VL_RASTERATTR *attr, int32_t tile_width,
                                          int32_t tile_height);
VL_ERROR_CODE VL_rasterattr_set_tile_size_API(VL_RASTERATTR *attr, int32_t tile_width,
                                              int32_t tile_height);
VL_ERROR_CODE VL_rasterattr_set_pixel_type(VL_RASTERATTR *attr, int32_t pixel_type);
VL_ERROR_CODE VL_rasterattr_set_pixel_type_API(VL_RASTERATTR *attr, int32_t pixel_type);
/* The code becomes the whole compression word (the property is 0). */
VL_ERROR_CODE VL_rasterattr_set_compression_type(VL_RASTERATTR *attr, int32_t compression);
VL_ERROR_CODE VL_rasterattr_set_compression_type_API(VL_RASTERATTR *attr, int32_t compression);
/* "quality": value is a uint32_t; "bitrate": a double, kept as minus the
 * thousandths of a bit per pixel. */
VL_ERROR_CODE VL_rasterattr_set_compression_property(VL_RASTERATTR *attr, const char *name,
                                                     const void *value);
VL_ERROR_CODE VL_rasterattr_set_compression_property_API(VL_RASTERATTR *attr, const char *name,
                                                         const void *value);
VL_ERROR_CODE VL_rasterattr_set_callback(VL_RASTERATTR *attr, VL_RASTER_DATA_CALLBACK callback,
                                         void *callback_data);
VL_ERROR_CODE VL_rasterattr_set_callback_API(VL_RASTERATTR *attr, VL_RASTER_DATA_CALLBACK callback,
                                             void *callback_data);
/* -65 a null envelope; the values are copied unchecked. */
VL_ERROR_CODE VL_rasterattr_set_extent(VL_RASTERATTR *attr, const VL_ENVELOPE *envelope);
VL_ERROR_CODE VL_rasterattr_set_extent_API(VL_RASTERATTR *attr, const VL_ENVELOPE *envelope);
VL_ERROR_CODE VL_rasterattr_set_mosaic_mode(VL_RASTERATTR *attr, int32_t mode);
VL_ERROR_CODE VL_rasterattr_set_mosaic_mode_API(VL_RASTERATTR *attr, int32_t mode);
VL_ERROR_CODE VL_rasterattr_set_mask_mode(VL_RASTERATTR *attr, int32_t mode);
VL_ERROR_CODE VL_rasterattr_set_mask_mode_API(VL_RASTERATTR *attr, int32_t mode);
VL_ERROR_CODE VLS_rasterattr_set_import_mode(VL_RASTERATTR *attr, int32_t mode);
/* Level -1 is automatic; level 0 goes with interpolation 0 only, other
 * levels need one; level 1 cannot skip level one. */
VL_ERROR_CODE VL_rasterattr_set_pyramid_info(VL_RASTERATTR *attr, int32_t max_level,
                                             int32_t skip_level1, int32_t interpolation);
VL_ERROR_CODE VL_rasterattr_set_pyramid_info_API(VL_RASTERATTR *attr, int32_t max_level,
                                                 int32_t skip_level1, int32_t interpolation);
/* "maxLevel", "interpolation", "autoLevel"; value an int32_t (-66 null). */
VL_ERROR_CODE VL_rasterattr_set_pyramid_property(VL_RASTERATTR *attr, const char *name,
                                                 const int32_t *value);
VL_ERROR_CODE VL_rasterattr_set_pyramid_property_API(VL_RASTERATTR *attr, const char *name,
                                                     const int32_t *value);
/* The point the tile grid is aligned on; sets VL_RASTERATTR_ORIGIN_SET. */
VL_ERROR_CODE VL_rasterattr_set_image_origin(VL_RASTERATTR *attr, double x, double y);
VL_ERROR_CODE VL_rasterattr_set_image_origin_API(VL_RASTERATTR *attr, double x, double y);
/* No connection test. */
VL_ERROR_CODE VLS_rasterattr_set_block_origin(VL_RASTERATTR *attr, double x, double y);
/* Either mode. -66 type 0 or a count below 1, -65 null entries. */
VL_ERROR_CODE VL_rasterattr_set_colormap(VL_RASTERATTR *attr, int32_t colormap_type,
                                         int32_t data_type, int32_t num_entries,
                                         const void *entries);
VL_ERROR_CODE VL_rasterattr_set_colormap_API(VL_RASTERATTR *attr, int32_t colormap_type,
                                             int32_t data_type, int32_t num_entries,
                                             const void *entries);

/* Read-mode getters; -65 a null out-parameter. The record's own raster
 * record and band records are handed out, not copies. */
VL_ERROR_CODE VL_rasterattr_get_raster_info(VL_RASTERATTR *attr, VL_RASTERINFO **raster_info);
VL_ERROR_CODE VL_rasterattr_get_raster_info_API(VL_RASTERATTR *attr, VL_RASTERINFO **raster_info);
VL_ERROR_CODE VL_rasterattr_get_image_size(VL_RASTERATTR *attr, int32_t *band_width,
                                           int32_t *band_height, int32_t *num_bands);
VL_ERROR_CODE VL_rasterattr_get_image_size_API(VL_RASTERATTR *attr, int32_t *band_width,
                                               int32_t *band_height, int32_t *num_bands);
VL_ERROR_CODE VL_rasterattr_get_tile_size(VL_RASTERATTR *attr, int32_t *tile_width,
                                          int32_t *tile_height);
VL_ERROR_CODE VL_rasterattr_get_tile_size_API(VL_RASTERATTR *attr, int32_t *tile_width,
                                              int32_t *tile_height);
VL_ERROR_CODE VL_rasterattr_get_pixel_type(VL_RASTERATTR *attr, int32_t *pixel_type);
VL_ERROR_CODE VL_rasterattr_get_pixel_type_API(VL_RASTERATTR *attr, int32_t *pixel_type);
/* -316 a code above 3. */
VL_ERROR_CODE VL_rasterattr_get_compression_type(VL_RASTERATTR *attr, int32_t *compression);
VL_ERROR_CODE VL_rasterattr_get_compression_type_API(VL_RASTERATTR *attr, int32_t *compression);
/* Asks the worker. "quality" (int32_t) of a JPEG or JPEG 2000 raster,
 * "bitrate" (double) of a JPEG 2000 one; -1 for any other pairing or a
 * worker before release 90000. */
VL_ERROR_CODE VL_rasterattr_get_compression_property(VL_RASTERATTR *attr, const char *name,
                                                     void *value);
VL_ERROR_CODE VL_rasterattr_get_compression_property_API(VL_RASTERATTR *attr, const char *name,
                                                         void *value);
/* -278 with the empty extent for a raster without one. */
VL_ERROR_CODE VL_rasterattr_get_extent(VL_RASTERATTR *attr, VL_ENVELOPE *envelope);
VL_ERROR_CODE VL_rasterattr_get_extent_API(VL_RASTERATTR *attr, VL_ENVELOPE *envelope);
VL_ERROR_CODE VL_rasterattr_get_tile_origin(VL_RASTERATTR *attr, double *x, double *y);
VL_ERROR_CODE VL_rasterattr_get_tile_origin_API(VL_RASTERATTR *attr, double *x, double *y);
/* No connection test. */
VL_ERROR_CODE VLS_rasterattr_get_block_origin(VL_RASTERATTR *attr, double *x, double *y);
/* VL_RASTERATTR_ORIGIN_SET when an image origin was set; 0 otherwise or
 * for a bad record. */
int32_t VLS_rasterattr_is_origin_set(const VL_RASTERATTR *attr);
VL_ERROR_CODE VL_rasterattr_get_pyramid_info(VL_RASTERATTR *attr, int32_t *max_level,
                                             int32_t *skip_level1, int32_t *interpolation);
VL_ERROR_CODE VL_rasterattr_get_pyramid_info_API(VL_RASTERATTR *attr, int32_t *max_level,
                                                 int32_t *skip_level1, int32_t *interpolation);
VL_ERROR_CODE VL_rasterattr_get_max_level(VL_RASTERATTR *attr, int32_t *max_level,
                                          int32_t *skip_level1);
VL_ERROR_CODE VL_rasterattr_get_max_level_API(VL_RASTERATTR *attr, int32_t *max_level,
                                              int32_t *skip_level1);
VL_ERROR_CODE VL_rasterattr_get_pyramid_property(VL_RASTERATTR *attr, const char *name,
                                                 int32_t *value);
VL_ERROR_CODE VL_rasterattr_get_pyramid_property_API(VL_RASTERATTR *attr, const char *name,
                                                     int32_t *value);
/* The image at a pyramid level (-66 below 0, or for an image one pixel
 * across or without a tile size): its size, where its first pixel lies in
 * its first tile, and the band count. */
VL_ERROR_CODE VL_rasterattr_get_image_size_by_level(VL_RASTERATTR *attr, int32_t *width,
                                                    int32_t *height, int32_t *offset_x,
                                                    int32_t *offset_y, int32_t *num_bands,
                                                    int32_t level);
VL_ERROR_CODE VL_rasterattr_get_image_size_by_level_API(VL_RASTERATTR *attr, int32_t *width,
                                                        int32_t *height, int32_t *offset_x,
                                                        int32_t *offset_y, int32_t *num_bands,
                                                        int32_t level);
VL_ERROR_CODE VL_rasterattr_get_extent_by_level(VL_RASTERATTR *attr, VL_ENVELOPE *envelope,
                                                double *offset_x, double *offset_y, int32_t level);
VL_ERROR_CODE VL_rasterattr_get_extent_by_level_API(VL_RASTERATTR *attr, VL_ENVELOPE *envelope,
                                                    double *offset_x, double *offset_y,
                                                    int32_t level);
VL_ERROR_CODE VL_rasterattr_get_rascol_id(VL_RASTERATTR *attr, int32_t *rascol_id);
VL_ERROR_CODE VL_rasterattr_get_rascol_id_API(VL_RASTERATTR *attr, int32_t *rascol_id);
VL_ERROR_CODE VL_rasterattr_get_raster_id(VL_RASTERATTR *attr, int32_t *raster_id);
VL_ERROR_CODE VL_rasterattr_get_raster_id_API(VL_RASTERATTR *attr, int32_t *raster_id);
VL_ERROR_CODE VL_rasterattr_get_num_bands(VL_RASTERATTR *attr, int32_t *num_bands);
VL_ERROR_CODE VL_rasterattr_get_num_bands_API(VL_RASTERATTR *attr, int32_t *num_bands);
/* Band numbers count from 1 (-66 outside 1 .. bands). */
VL_ERROR_CODE VL_rasterattr_get_rasterband_info(VL_RASTERATTR *attr, VL_RASBANDINFO **band,
                                                int32_t band_number);
VL_ERROR_CODE VL_rasterattr_get_rasterband_info_API(VL_RASTERATTR *attr, VL_RASBANDINFO **band,
                                                    int32_t band_number);
VL_ERROR_CODE VL_rasterattr_get_rasterband_info_list(VL_RASTERATTR *attr,
                                                     VL_RASBANDINFO ***band_list, int32_t *count);
VL_ERROR_CODE VL_rasterattr_get_rasterband_info_list_API(VL_RASTERATTR *attr,
                                                         VL_RASBANDINFO ***band_list,
                                                         int32_t *count);

/* Internal: the tag test (-297); a zeroed record made ready for its mode
 * (-13 when its raster record cannot be had); the bands of the record's
 * raster fetched through its connection. */
VL_ERROR_CODE VLS_rasterattr_ok(const VL_RASTERATTR *attr);
VL_ERROR_CODE VLS_initialize_rasterattr(VL_RASTERATTR *attr, int32_t input_mode);
VL_ERROR_CODE VLS_rasterattr_get_bands(VL_RASTERATTR *attr);

#ifdef __cplusplus
}
#endif

#endif
