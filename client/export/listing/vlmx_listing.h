/* Listings of export-file contents: the header with its layer, coordinate
 * reference, raster and XML columns and column schema, and the attribute
 * values of a record. They write to the process-wide listing stream (the
 * standard error until one is set), or to the stream they are given. */
#ifndef VLM_EXPORT_VLMX_LISTING_H
#define VLM_EXPORT_VLMX_LISTING_H

#include "export/handle/vlmx_handle.h"

#include "vlm_export_rasters.h"

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A null stream sets the standard error. */
void VLS_list_set_file_ptr(FILE *stream);
/* The listing stream, the standard error when none is set. */
FILE *VLS_list_file_ptr(void);

void VLS_vlmxfile_list_version(FILE *stream, const VL_VLMXRELEASE *image);
void VLS_list_layer_info(const VL_LAYERINFO *layer);
/* entity flags pick the z (0x10000) and measure (0x80000) parts, 0 both;
 * detail 1 adds half units and rounds, 2 the lines of missing parts. */
void VLS_list_coord_ref(const VL_COORDREF *coordref, int32_t entity_flags, int32_t detail);
void VLS_list_colnames(int32_t count, char *const *names);
void VLS_list_attr_schema(const VL_COLUMN_DEF *column);
VL_ERROR_CODE VLS_list_attr_schema_list(int32_t count, const VL_COLUMN_DEF *columns);
void VLS_list_attr_data(int32_t type, const void *value);
VL_ERROR_CODE VLS_list_attr_data_record(int32_t count, const VL_COLUMN_DEF *columns,
                                        void *const *values, const int16_t *indicators);
/* One shape with its points; the layer's flags pick the z and measure
 * lines. */
void VLS_list_feature(VL_SHAPE *shape, const VL_LAYERINFO *layer);
void VLS_list_layer_stats(const VL_VLMXSTATS *stats, uint32_t nulls);
void VLS_list_rastercolumn_info(FILE *stream, const VL_RASCOLINFO *column, const char *indent);
/* A raster (with `detail` its derived description), a raster with its
 * bands, the bands alone, the tile statistics of a raster and the
 * statistics of a raster column. */
void VLS_list_rasterattr(FILE *stream, const VL_RASTERATTR *attr, int32_t detail,
                         const char *indent);
void VLS_list_raster_attribute(FILE *stream, VL_RASTERATTR *attr, const char *indent);
void VLS_list_rasterband_list(FILE *stream, VL_RASBANDINFO *const *bands, int32_t count,
                              const char *indent);
void VLS_list_rasterattr_stats(FILE *stream, const VLS_RASATTRSTATS *stats, const char *indent);
void VLS_list_rastercolumn_stats(FILE *stream, const VLS_RASCOLSTATS *stats, const char *indent);
void VLS_list_xmlcolumn_info(FILE *stream, const VL_XMLCOLUMNINFO *column, const char *indent);
void VLS_list_xmlindex(FILE *stream, const VL_XMLINDEXINFO *index, const char *indent);
void VL_list_xmltags(FILE *stream, const VL_XMLTAGINFO *tags, int32_t count, int32_t full,
                     const char *indent);
void VL_list_xmltag(FILE *stream, const VL_XMLTAGINFO *tag, const char *indent);
void VLS_list_xmldoc(FILE *stream, const VL_XMLDOC *document, int32_t indent_width,
                     const char *prefix);
const char *VLS_get_xml_index_type_str(int32_t type);
const char *VLS_get_xml_tag_data_type_str(int32_t type);

#ifdef __cplusplus
}
#endif

#endif
