/* API trace formatters of small values, columns, tables, registrations,
 * layers, spatial indexes, geometry, rasters and XML tags. Common forms as
 * in vlm_trace_values.h; the value form writes a header line and the
 * record's field lines. */
#ifndef VLM_TRACE_SCHEMA_H
#define VLM_TRACE_SCHEMA_H

#include "gk_edit.h"
#include "kpproj.h"
#include "vlm_construct_values.h"
#include "vlm_fileinfo.h"
#include "vlm_layerinfo.h"
#include "vlm_lob_info.h"
#include "vlm_raster_records.h"
#include "vlm_raster_tile.h"
#include "vlm_reginfo.h"
#include "vlm_row.h"
#include "vlm_shape.h"
#include "vlm_shape_tables.h"
#include "vlm_spatialref.h"
#include "vlm_table_records.h"
#include "vlm_xml_records.h"
#include "vlm_xmldoc.h"

#include <stdint.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

void VLS_apitrace_date(const char *name, const struct tm *value, int32_t flags);
void VLS_apitrace_envelope(const char *name, const VL_ENVELOPE *value, int32_t flags);
void VLS_apitrace_point(const char *name, const VL_POINT *value, int32_t flags);
void VLS_apitrace_vlmpoint(const char *name, const VL_VLMPOINT *value, int32_t flags);
void VLS_apitrace_snapped_point(const char *name, const VL_SNAPPED_POINT *value, int32_t flags);
void VLS_apitrace_Zrange(const char *name, const VL_ZMEXTENT *value, int32_t flags);
void VLS_apitrace_Mrange(const char *name, const VL_ZMEXTENT *value, int32_t flags);
void VLS_apitrace_input_desc(const char *name, const VL_INPUT_DESC *value, int32_t flags);
void VLS_apitrace_stats(const char *name, const VL_STATS *value, int32_t flags);
/* Large-object values and XML documents: their text up to the first NUL,
 * never past their length. */
void VLS_apitrace_blob_info(const char *name, const VL_BLOB_INFO *value, int32_t flags);
void VLS_apitrace_clob_info(const char *name, const VL_CLOB_INFO *value, int32_t flags);
void VLS_apitrace_xmldoc(const char *name, const VL_XMLDOC *value, int32_t flags);

void VLS_apitrace_column_def(const char *name, const VL_COLUMN_DEF *value, int32_t flags);
void VLS_apitrace_columninfo(const char *name, const VL_COLUMNINFO *value, int32_t flags);
void VLS_apitrace_reginfo(const char *name, const VL_REGINFO *value, int32_t flags);
/* `list` holds `count` entries of a 160-character table name and a 32-bit
 * count (164 bytes each). */
void VLS_apitrace_tdbtable_timestamp_list(const char *name, const void *list, int32_t count,
                                          int32_t flags);
/* Each column definition follows as an input value named "column_defs[i]". */
void VLS_apitrace_fileinfo(const char *name, const VL_FILEINFO *value, int32_t flags);
void VLS_apitrace_layerinfo(const char *name, const VL_LAYERINFO *value, int32_t flags);
void VLS_apitrace_layer_stats(const char *name, const VL_LAYER_STATS *value, int32_t flags);
void VLS_apitrace_si_stats(const char *name, const VL_SI_STATS *value, int32_t flags);
void VLS_apitrace_spatialref(const char *name, const VL_SPATIALREF *value, int32_t flags);

/* Values read through the geometry and projection libraries; a failing call
 * writes its error line. */
void VLS_apitrace_coordref(const char *name, const VL_COORDREF *value, int32_t flags);
void VLS_apitrace_coordsys(const char *name, KP_COORDSYS value, int32_t flags);
void VLS_apitrace_geogtran(const char *name, KP_GEOGTRAN value, int32_t flags);
void VLS_apitrace_shape(const char *name, VL_SHAPE *value, int32_t flags);
void VLS_apitrace_anno(const char *name, const VL_ANNO *value, int32_t flags);
void VLS_apitrace_cbm_info(const char *name, const VL_CBM_INFO *value, int32_t flags);
/* The table's extent shows in plane units of its coordinate reference;
 * without a reference the extent line stands alone. */
void VLS_apitrace_stable(const char *name, const VL_STABLE *value, int32_t flags);
void VLS_apitrace_ptable(const char *name, const VL_PTABLE *value, int32_t flags);
void VLS_apitrace_transforminfo(const char *name, const VL_TRANSFORMINFO *value, int32_t flags);

void VLS_apitrace_rastercolumn(const char *name, const VL_RASCOLINFO *value, int32_t flags);
void VLS_apitrace_rasterinfo(const char *name, const VL_RASTERINFO *value, int32_t flags);
void VLS_apitrace_rasterband(const char *name, const VL_RASBANDINFO *value, int32_t flags);
void VLS_apitrace_rasterattr(const char *name, const VL_RASTERATTR *value, int32_t flags);
void VLS_apitrace_rastertile(const char *name, const VL_RASTILEINFO *value, int32_t flags);
void VLS_apitrace_rasterconstraint(const char *name, const VL_RASCONSTRAINT *value, int32_t flags);
void VLS_apitrace_xmltaginfo(const char *name, const VL_XMLTAGINFO *value, int32_t flags);
/* The column's index and the index's tags are shown by their addresses. */
void VLS_apitrace_xmlcolumninfo(const char *name, const VL_XMLCOLUMNINFO *value, int32_t flags);
void VLS_apitrace_xmlindexinfo(const char *name, const VL_XMLINDEXINFO *value, int32_t flags);

#ifdef __cplusplus
}
#endif

#endif
