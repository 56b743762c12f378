// Copies between layer records, each with a coordinate reference of its own
// whose text buffer holds DB_LAYER_COORDSYS_TEXT_SIZE bytes.
#pragma once

#include <stdint.h>

#include "vlm_layerinfo.h"

// Derives the three rounding steps and half units from the units.
void db_coordref_derive_steps(VL_COORDREF *coordref);
// Gives a record a coordinate reference when it has none, and its
// coordinate reference a text buffer when it has none: 0; -12; the mapped
// status of a failed creation (the record then has none).
int32_t db_layer_record_ensure_coordref(VL_LAYERINFO *record);
// Copies every field but the tag, the privileges and the coordinate
// reference object; the coordinate reference's origins, units, srid,
// precision flags and text go into to's own, with the rounding steps of its
// units. The coordinate system object and the derived-from-range flags of
// to's coordinate reference stay.
void db_layer_record_copy(VL_LAYERINFO *to, const VL_LAYERINFO *from);
