// Oracle objects through OCI's object interface: type descriptors, object
// instances, NUMBER and STRING values, collections and the header of an
// SDO_GEOMETRY. Results are OCI's (0 on success) unless said otherwise.
#pragma once

#include <stdint.h>

#include "mdsys_types.h"
#include "oci.h"
#include "vlm_dbinstance.h"

constexpr int32_t DB_NULL_GEOMETRY = -999;

// What the shape code reads of an SDO_GEOMETRY.
struct DB_GEOMETRY_READ {
  SDO_GEOMETRY *object;
  SDO_GEOMETRY_ind *indicator;
  int32_t elem_info_count;
  int32_t ordinate_count;
  int32_t point_only; // the shape is held in sdo_point alone
  uint32_t srid;      // 0 for a null sdo_srid
};

// The pinned descriptor of a named type ("MDSYS.SDO_GEOMETRY").
int32_t db_oci_get_tdo(DB_INSTANCE *instance, const char *type_name, OCIType **tdo);
int32_t db_oci_new_object(DB_INSTANCE *instance, OCIType *tdo, OCITypeCode type_code,
                          void **object);
int32_t db_oci_free_object(DB_INSTANCE *instance, void *object);
// 0, or the ORA number of a failure (logged).
int32_t db_oci_unpin_object(DB_INSTANCE *instance, void *object);

// NUMBER of 4-byte integers (signed when is_signed is set, else the bits
// read as unsigned) and of 4- and 8-byte floats.
int32_t db_oci_NUMBER_from_int(DB_INSTANCE *instance, int32_t value, int32_t is_signed,
                               OCINumber *number);
int32_t db_oci_NUMBER_to_int(DB_INSTANCE *instance, const OCINumber *number, int32_t is_signed,
                             int32_t *value);
int32_t db_oci_NUMBER_from_float(DB_INSTANCE *instance, float value, OCINumber *number);
int32_t db_oci_NUMBER_to_float(DB_INSTANCE *instance, const OCINumber *number, float *value);
int32_t db_oci_NUMBER_from_double(DB_INSTANCE *instance, double value, OCINumber *number);
int32_t db_oci_NUMBER_to_double(DB_INSTANCE *instance, const OCINumber *number, double *value);
// Assigns the whole text to a STRING (made when *string is null).
int32_t db_oci_STRING_from_text(DB_INSTANCE *instance, const char *text, OCIString **string);
// Copies a STRING's text into text of `size` bytes, cut to fit; 0, or -66
// for a null string.
int32_t db_oci_STRING_to_text(DB_INSTANCE *instance, char *text, int32_t size,
                              const OCIString *string);

// Collections of NUMBER.
int32_t db_oci_append_column_to_type(DB_INSTANCE *instance, OCINumber number, OCIColl *collection);
int32_t db_oci_append_null_to_type(DB_INSTANCE *instance, OCINumber number, OCIColl *collection);
int32_t db_oci_append_str_column_to_type(DB_INSTANCE *instance, const void *element,
                                         OCIColl *collection);
// Empties a collection for reuse.
int32_t db_oci_trim_elements(DB_INSTANCE *instance, OCIColl *collection);
int32_t db_oci_get_collection_size(DB_INSTANCE *instance, const OCIColl *collection, int32_t *size);
// Element `index` (from 0); *is_null 1 when its indicator is null.
int32_t db_oci_get_element(DB_INSTANCE *instance, const OCIColl *collection, int32_t index,
                           int32_t *exists, void **element, int32_t *is_null);
int32_t db_oci_get_element_array(DB_INSTANCE *instance, const OCIColl *collection, int32_t index,
                                 int32_t *exists, void **element, int32_t *is_null);

int32_t db_oci_geom_is_null(const SDO_GEOMETRY_ind *indicator);
// Reads the header of a geometry into the reading state: 0;
// DB_NULL_GEOMETRY for a null shape; or a failed collection size.
int32_t db_oci_get_geom_info(DB_INSTANCE *instance, DB_GEOMETRY_READ *state, SDO_GEOMETRY *object,
                             SDO_GEOMETRY_ind *indicator);
