/* The object types of the schema MDSYS as the object calls present them:
 * each object with its parallel null-indicator structure (OCI_IND_NULL or
 * OCI_IND_NOTNULL per attribute, after the object's own atomic indicator).
 * The collections SDO_ELEM_INFO_ARRAY and SDO_ORDINATE_ARRAY hold
 * OCINumber elements, SDO_DIM_ARRAY holds SDO_DIM_ELEMENT objects. */
#ifndef VLM_MDSYS_TYPES_H
#define VLM_MDSYS_TYPES_H

#include "oci.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef OCIArray SDO_ELEM_INFO_ARRAY;
typedef OCIArray SDO_ORDINATE_ARRAY;
typedef OCIArray SDO_DIM_ARRAY;

typedef struct sdo_point_type {
  OCINumber x;
  OCINumber y;
  OCINumber z;
} sdo_point_type;

typedef struct sdo_point_type_ind {
  OCIInd _atomic;
  OCIInd x;
  OCIInd y;
  OCIInd z;
} sdo_point_type_ind;

typedef struct SDO_GEOMETRY {
  OCINumber sdo_gtype;
  OCINumber sdo_srid;
  sdo_point_type sdo_point;
  SDO_ELEM_INFO_ARRAY *sdo_elem_info;
  SDO_ORDINATE_ARRAY *sdo_ordinates;
} SDO_GEOMETRY;

typedef struct SDO_GEOMETRY_ind {
  OCIInd _atomic;
  OCIInd sdo_gtype;
  OCIInd sdo_srid;
  sdo_point_type_ind sdo_point;
  OCIInd sdo_elem_info;
  OCIInd sdo_ordinates;
} SDO_GEOMETRY_ind;

typedef struct SDO_DIM_ELEMENT {
  OCIString *sdo_dimname;
  OCINumber sdo_lb;
  OCINumber sdo_ub;
  OCINumber sdo_tolerance;
} SDO_DIM_ELEMENT;

typedef struct SDO_DIM_ELEMENT_ind {
  OCIInd _atomic;
  OCIInd sdo_dimname;
  OCIInd sdo_lb;
  OCIInd sdo_ub;
  OCIInd sdo_tolerance;
} SDO_DIM_ELEMENT_ind;

#ifdef __cplusplus
}
#endif

#endif
