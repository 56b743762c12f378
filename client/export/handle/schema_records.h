// The layer and XML column records the export handle holds: resets,
// copies and releases of what they own.
#ifndef VLM_EXPORT_SCHEMA_RECORDS_H
#define VLM_EXPORT_SCHEMA_RECORDS_H

#include "vlm_error.h"
#include "vlm_layerinfo.h"
#include "vlm_shape.h"
#include "vlm_xml_records.h"

namespace vlmx_records
{

// Tag, empty envelope, minimum id 1, precision unset; no coordinate
// reference.
void reset_layer(VL_LAYERINFO *layer);
// target becomes a copy of source with a coordinate reference of its own;
// the one it had is freed. 0 or -13.
VL_ERROR_CODE copy_layer(const VL_LAYERINFO &source, VL_LAYERINFO *target);
void release_layer(VL_LAYERINFO *layer);

// The record's shape, in the layer's coordinate reference, with an
// annotation and a CAD record when the layer's flags have them. Made and
// freed without the client's connection check, so files are read and
// written by programs without a connection. 0, -13 or a mapped geometry
// status.
VL_ERROR_CODE make_shape(const VL_COORDREF *coordref, int32_t eflags, VL_SHAPE **shape);
void free_shape(VL_SHAPE *shape);

// A reset record, or null when memory runs out.
VL_XMLCOLUMNINFO *new_xml_column();
VL_XMLINDEXINFO *new_xml_index();
void reset_xml_tag(VL_XMLTAGINFO *tag);
void free_xml_column(VL_XMLCOLUMNINFO *column);

} // namespace vlmx_records

#endif
