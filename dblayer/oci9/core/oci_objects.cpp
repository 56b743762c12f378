#include "core/oci_objects.h"

#include <cstdio>
#include <cstring>

#include "core/instance.h"
#include "core/ora_errors.h"

int32_t db_oci_get_tdo(DB_INSTANCE *instance, const char *type_name, OCIType **tdo)
{
  OCIDescribe *describe = nullptr;
  sword result = OCIHandleAlloc(instance->env, reinterpret_cast<void **>(&describe),
                                OCI_HTYPE_DESCRIBE, 0, nullptr);
  if (result != OCI_SUCCESS)
    return result;
  result = OCIDescribeAny(instance->svc, instance->err, const_cast<char *>(type_name),
                          static_cast<ub4>(std::strlen(type_name)), OCI_OTYPE_NAME, OCI_DEFAULT,
                          OCI_PTYPE_TYPE, describe);
  OCIParam *param = nullptr;
  OCIRef *ref = nullptr;
  if (result == OCI_SUCCESS) {
    result =
        OCIAttrGet(describe, OCI_HTYPE_DESCRIBE, &param, nullptr, OCI_ATTR_PARAM, instance->err);
  }
  if (result == OCI_SUCCESS) {
    result = OCIAttrGet(param, OCI_DTYPE_PARAM, &ref, nullptr, OCI_ATTR_REF_TDO, instance->err);
  }
  if (result == OCI_SUCCESS) {
    result = OCIObjectPin(instance->env, instance->err, ref, nullptr, OCI_PIN_ANY,
                          OCI_DURATION_SESSION, OCI_LOCK_NONE, reinterpret_cast<void **>(tdo));
  }
  if (SessionTrace *trace = instance->session_trace; trace && trace->level > 0)
    ++trace->desc_misses;
  OCIHandleFree(describe, OCI_HTYPE_DESCRIBE);
  return result;
}

int32_t db_oci_new_object(DB_INSTANCE *instance, OCIType *tdo, OCITypeCode type_code, void **object)
{
  return OCIObjectNew(instance->env, instance->err, instance->svc, type_code, tdo, nullptr,
                      OCI_DURATION_SESSION, 1, object);
}

int32_t db_oci_free_object(DB_INSTANCE *instance, void *object)
{
  return OCIObjectFree(instance->env, instance->err, object, OCI_OBJECTFREE_FORCE);
}

int32_t db_oci_unpin_object(DB_INSTANCE *instance, void *object)
{
  if (OCIObjectUnpin(instance->env, instance->err, object) == OCI_SUCCESS)
    return 0;
  const DB_ORA_ERROR error = db_oci_get_trans_error(instance);
  VLS_print_vlmerr(instance->log, 0, "OCIObjectUnpin::(%d)\nError: %s\n", error.code, error.text);
  return error.code;
}

int32_t db_oci_NUMBER_from_int(DB_INSTANCE *instance, int32_t value, int32_t is_signed,
                               OCINumber *number)
{
  if (is_signed) {
    return OCINumberFromInt(instance->err, &value, sizeof value, OCI_NUMBER_SIGNED, number);
  }
  const uint32_t bits = static_cast<uint32_t>(value);
  return OCINumberFromInt(instance->err, &bits, sizeof bits, OCI_NUMBER_UNSIGNED, number);
}

int32_t db_oci_NUMBER_to_int(DB_INSTANCE *instance, const OCINumber *number, int32_t is_signed,
                             int32_t *value)
{
  return OCINumberToInt(instance->err, number, sizeof *value,
                        is_signed ? OCI_NUMBER_SIGNED : OCI_NUMBER_UNSIGNED, value);
}

int32_t db_oci_NUMBER_from_float(DB_INSTANCE *instance, float value, OCINumber *number)
{
  return OCINumberFromReal(instance->err, &value, sizeof value, number);
}

int32_t db_oci_NUMBER_to_float(DB_INSTANCE *instance, const OCINumber *number, float *value)
{
  return OCINumberToReal(instance->err, number, sizeof *value, value);
}

int32_t db_oci_NUMBER_from_double(DB_INSTANCE *instance, double value, OCINumber *number)
{
  return OCINumberFromReal(instance->err, &value, sizeof value, number);
}

int32_t db_oci_NUMBER_to_double(DB_INSTANCE *instance, const OCINumber *number, double *value)
{
  return OCINumberToReal(instance->err, number, sizeof *value, value);
}

int32_t db_oci_STRING_from_text(DB_INSTANCE *instance, const char *text, OCIString **string)
{
  return OCIStringAssignText(instance->env, instance->err, reinterpret_cast<const OraText *>(text),
                             static_cast<ub4>(std::strlen(text)), string);
}

int32_t db_oci_STRING_to_text(DB_INSTANCE *instance, char *text, int32_t size,
                              const OCIString *string)
{
  const OraText *value = string ? OCIStringPtr(instance->env, string) : nullptr;
  if (!value || size < 1)
    return -66;
  std::snprintf(text, static_cast<std::size_t>(size), "%s", reinterpret_cast<const char *>(value));
  return 0;
}

int32_t db_oci_append_column_to_type(DB_INSTANCE *instance, OCINumber number, OCIColl *collection)
{
  const OCIInd present = OCI_IND_NOTNULL;
  return OCICollAppend(instance->env, instance->err, &number, &present, collection);
}

int32_t db_oci_append_null_to_type(DB_INSTANCE *instance, OCINumber number, OCIColl *collection)
{
  const OCIInd null = OCI_IND_NULL;
  return OCICollAppend(instance->env, instance->err, &number, &null, collection);
}

int32_t db_oci_append_str_column_to_type(DB_INSTANCE *instance, const void *element,
                                         OCIColl *collection)
{
  return OCICollAppend(instance->env, instance->err, element, nullptr, collection);
}

int32_t db_oci_trim_elements(DB_INSTANCE *instance, OCIColl *collection)
{
  sb4 size = 0;
  if (sword result = OCICollSize(instance->env, instance->err, collection, &size);
      result != OCI_SUCCESS) {
    return result;
  }
  return size > 0 ? OCICollTrim(instance->env, instance->err, size, collection) : OCI_SUCCESS;
}

int32_t db_oci_get_collection_size(DB_INSTANCE *instance, const OCIColl *collection, int32_t *size)
{
  return OCICollSize(instance->env, instance->err, collection, size);
}

int32_t db_oci_get_element(DB_INSTANCE *instance, const OCIColl *collection, int32_t index,
                           int32_t *exists, void **element, int32_t *is_null)
{
  boolean found = 0;
  void *indicator = nullptr;
  const sword result =
      OCICollGetElem(instance->env, instance->err, collection, index, &found, element, &indicator);
  *exists = found ? 1 : 0;
  *is_null = indicator && *static_cast<OCIInd *>(indicator) == OCI_IND_NULL ? 1 : 0;
  return result;
}

int32_t db_oci_get_element_array(DB_INSTANCE *instance, const OCIColl *collection, int32_t index,
                                 int32_t *exists, void **element, int32_t *is_null)
{
  return db_oci_get_element(instance, collection, index, exists, element, is_null);
}

int32_t db_oci_geom_is_null(const SDO_GEOMETRY_ind *indicator)
{
  return indicator->_atomic == OCI_IND_NULL ? 1 : 0;
}

int32_t db_oci_get_geom_info(DB_INSTANCE *instance, DB_GEOMETRY_READ *state, SDO_GEOMETRY *object,
                             SDO_GEOMETRY_ind *indicator)
{
  state->object = object;
  state->indicator = indicator;
  state->point_only = 0;
  state->elem_info_count = 0;
  state->ordinate_count = 0;
  state->srid = 0;
  if (db_oci_geom_is_null(indicator))
    return DB_NULL_GEOMETRY;
  const bool has_point = indicator->sdo_point._atomic != OCI_IND_NULL;
  const bool has_elem_info = indicator->sdo_elem_info != OCI_IND_NULL;
  int32_t result = 0;
  if (!has_elem_info) {
    state->point_only = has_point ? 1 : 0;
  } else {
    result = db_oci_get_collection_size(instance, object->sdo_elem_info, &state->elem_info_count);
    if (result != OCI_SUCCESS)
      return result;
    if (indicator->sdo_ordinates != OCI_IND_NULL) {
      result = db_oci_get_collection_size(instance, object->sdo_ordinates, &state->ordinate_count);
      if (result != OCI_SUCCESS)
        return result;
    }
  }
  if (indicator->sdo_srid != OCI_IND_NULL) {
    int32_t srid = 0;
    db_oci_NUMBER_to_int(instance, &object->sdo_srid, 0, &srid);
    state->srid = static_cast<uint32_t>(srid);
  }
  if (!has_elem_info && !has_point)
    return DB_NULL_GEOMETRY;
  if (state->elem_info_count == 0 && state->ordinate_count == 0 && !has_point)
    return DB_NULL_GEOMETRY;
  return result;
}
