/* The row record that streams fill and read on both sides of a
 * connection, its column types and its value records. */
#ifndef VLM_ROW_H
#define VLM_ROW_H

#include "vlm_error.h"
#include "vlm_query_records.h"
#include "vlm_raster_records.h"
#include "vlm_table_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Column types (VL_COLUMN_DEF.vlm_type, VL_COLUMNINFO's type). Tables take
 * 1 to 7 from every worker, 10 to 15 from release 90000 on, and at most one
 * of the geometry column types 20 to 31; 8 and 9 are the types of layer
 * and raster columns, which their own requests add. */
typedef int32_t VL_COLUMN_TYPE;
#define VL_INT16_TYPE              1
#define VL_INT32_TYPE              2
#define VL_FLOAT32_TYPE            3
#define VL_FLOAT64_TYPE            4
#define VL_STRING_TYPE             5
#define VL_BLOB_TYPE               6
#define VL_DATE_TYPE               7
#define VL_SHAPE_TYPE              8
#define VL_RASTER_TYPE             9
#define VL_XML_TYPE                10
#define VL_INT64_TYPE              11
#define VL_UUID_TYPE               12
#define VL_CLOB_TYPE               13
#define VL_NSTRING_TYPE            14
#define VL_NCLOB_TYPE              15
#define VL_POINT_TYPE              20
#define VL_CURVE_TYPE              21
#define VL_LINESTRING_TYPE         22
#define VL_SURFACE_TYPE            23
#define VL_POLYGON_TYPE            24
#define VL_GEOMETRYCOLLECTION_TYPE 25
#define VL_MULTISURFACE_TYPE       26
#define VL_MULTICURVE_TYPE         27
#define VL_MULTIPOINT_TYPE         28
#define VL_MULTILINESTRING_TYPE    29
#define VL_MULTIPOLYGON_TYPE       30
#define VL_GEOMETRY_TYPE           31

/* Indicators of a column's value. */
#define VL_IND_NULL  1 /* the value is NULL */
#define VL_IND_VALUE 2 /* a value is present and travels */
#define VL_IND_KEEP  3 /* shape columns: nothing travels, the reader keeps its value */

/* Smallest text storage: a text of 4096 characters and its NUL, the most
 * a channel string carries. */
#define VLS_ROW_STRING_ROOM 4097

/* Large objects travel in segments of at most this many bytes. */
#define VLS_BLOB_SEGMENT_SIZE 60000

/* A large-object value (BLOB, CLOB, NCLOB). */
typedef struct VL_BLOB_INFO {
  int32_t blob_length;
  unsigned char *blob_buffer; /* heap memory (malloc) */
} VL_BLOB_INFO;

/* The raster value of a row: its band records. */
typedef struct VL_ROW_RASTER {
  int32_t band_capacity; /* records the band array holds */
  int32_t num_bands;
  VL_RASBANDINFO *bands; /* owned, heap memory */
} VL_ROW_RASTER;

/* One row. Each column's value pointer points at its own storage, or into
 * a received row buffer until that buffer is reset or refilled. Value
 * storage by type: 1 int16_t; 2 int32_t; 3 float; 4 double; 5 char[size
 * + 1], at least VLS_ROW_STRING_ROOM; 6, 13, 15 VL_BLOB_INFO; 7 struct tm;
 * 8 VL_SHAPE; 9 VL_ROW_RASTER; 10 VL_XMLDOC; 11 int64_t; 12 char[40];
 * 14 uint16_t[size * 2 + 2]. */
typedef struct Row_Pointers {
  int16_t num_columns;
  VL_COLUMN_DEF *columns; /* not owned */
  int16_t num_params;
  VL_INPUT_DESC *param_defs;    /* not owned */
  VL_INPUT_VALUE *param_values; /* owned by the parameter operations */
  int16_t *indicators;          /* owned */
  void **values;                /* owned array */
  void **storage;               /* owned array of owned blocks */
  int16_t num_row_ids;
  int32_t *row_ids;      /* not owned */
  int32_t *entity_flags; /* not owned, or NULL; per column */
} Row_Pointers;

/* Bytes of own storage a column type takes for a column of `size`; 0 for
 * a type outside 1-15. */
int32_t VLS_row_value_size(VL_COLUMN_TYPE type, int32_t size);
/* Frees what the row held, then allocates its indicators (all 0), value
 * pointers and zeroed storage for every column; large-object columns get
 * a zeroed block of `blob_size` bytes when it is above 0. 0, -65, -999,
 * -107 (a column type outside 1-15; nothing stays allocated). */
VL_ERROR_CODE VLS_allocate_row_pointers(Row_Pointers *row, int32_t blob_size);
/* Frees the arrays, each column's storage and what it owns; the arrays
 * become NULL. */
void VLS_free_row_pointers(Row_Pointers *row);

/* Frees the old parameter arrays, then allocates per parameter a zeroed
 * value block sized as the row storage of its type (types 1-5, 7, 11, 12,
 * 14) and a zeroed indicator. 0 (nothing for a count of 0), -65, -999,
 * -107 (nothing stays allocated). */
VL_ERROR_CODE VLS_allocate_parameter_pointers(Row_Pointers *row);
void VLS_free_parameter_pointers(Row_Pointers *row);

#ifdef __cplusplus
}
#endif

#endif
