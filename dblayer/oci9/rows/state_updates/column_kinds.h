// The kinds of column a versioned update treats apart.
#pragma once

#include <stdint.h>

#include "vlm_row.h"

// A large value, read and written whole.
inline bool db_is_lob_column_type(int32_t type)
{
  return type == VL_BLOB_TYPE || type == VL_CLOB_TYPE || type == VL_NCLOB_TYPE;
}

// A shape, raster or XML column: the table holds an id standing for it.
inline bool db_is_id_held_column_type(int32_t type)
{
  return type == VL_SHAPE_TYPE || type == VL_RASTER_TYPE || type == VL_XML_TYPE;
}
