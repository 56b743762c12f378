// The values of a coordinate reference that a spatial reference row holds,
// as they are bound.
#pragma once

#include <stdint.h>

#include <string>

#include "core/db_sda.h"
#include "vlm_layerinfo.h"

struct SridValues {
  double falsex, falsey, xyunits, falsez, zunits, falsem, munits;
  int32_t object_flags;
  std::string srtext; // "UNKNOWN" for a reference without text

  explicit SridValues(const VL_COORDREF &coordref);
};

// Binds ":falsex" to ":munits" and ":object_flags", then ":srtext" unless
// without_text; the statement layer's status.
int32_t db_srid_bind_values(DB_SDA *sda, SridValues *values, bool without_text);
// The highest srid plus one (1 for an empty table) into *srid. 0; -51
// recorded; the prepare's status.
int32_t db_srid_next(DB_INSTANCE *instance, int32_t *srid);
