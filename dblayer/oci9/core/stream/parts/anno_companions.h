// The annotation and CAD companion columns of a stream whose layer keeps
// its shapes as SDO_GEOMETRY: "VL_ANNO_CAD_DATA" (a BLOB of the shape's
// annotation and CAD data) and "VL_ANNO_TEXT" (the annotation text).
#pragma once

#include <stdint.h>

struct DB_ANNO_COMPANIONS {
  int32_t on;
  int32_t cad_index;  // the column count
  int32_t text_index; // the column count + 1 (annotation layers); -1 none
  int16_t extended_count;
  char **extended_names; // the columns and the companions, owned
  // What the row copy found in the current shape's compressed buffer.
  const unsigned char *cad_tail;
  int32_t cad_length; // of the CAD value: the tail and 8 bytes
  const char *anno_text;
  unsigned char *cad_value; // owned
  int32_t cad_capacity;
  unsigned char *scratch; // owned copy of a tail being checked
  int32_t scratch_capacity;
};
