// The handle check of each builder object: its tag, else its own code.
#include "connection/querybuilder/builder_common.h"

#include "vlm_query_builder_api.h"

namespace
{

template <typename T> VL_ERROR_CODE check(const T *object, const char *tag, VL_ERROR_CODE code)
{
  return builder::tagged(object, tag) ? 0 : code;
}

} // namespace

extern "C" {

VL_ERROR_CODE VLS_querycolumn_ok(const VL_QUERYCOLUMN *column)
{
  return check(column, VL_QUERYCOLUMN_TAG, -379);
}

VL_ERROR_CODE VLS_queryselect_ok(const VL_QUERYSELECT *select)
{
  return check(select, VL_QUERYSELECT_TAG, -381);
}

VL_ERROR_CODE VLS_shapesource_ok(const VL_SHAPESOURCE *shapesource)
{
  return check(shapesource, VL_SHAPESOURCE_TAG, -382);
}

VL_ERROR_CODE VLS_spatialconstraint_ok(const VL_SPATIALCONSTRAINT *constraint)
{
  return check(constraint, VL_SPATIALCONSTRAINT_TAG, -383);
}

VL_ERROR_CODE VLS_querytable_ok(const VL_QUERYTABLE *table)
{
  return check(table, VL_QUERYTABLE_TAG, -387);
}

VL_ERROR_CODE VLS_queryfrom_ok(const VL_QUERYFROM *from)
{
  return check(from, VL_QUERYFROM_TAG, -388);
}

VL_ERROR_CODE VLS_xmlconstraint_ok(const VL_XMLCONSTRAINT *constraint)
{
  return check(constraint, VL_XMLCONSTRAINT_TAG, -389);
}

VL_ERROR_CODE VLS_attributeconstraint_ok(const VL_ATTRIBUTECONSTRAINT *constraint)
{
  return check(constraint, VL_ATTRIBUTECONSTRAINT_TAG, -390);
}

VL_ERROR_CODE VLS_querywhere_ok(const VL_QUERYWHERE *where)
{
  return check(where, VL_QUERYWHERE_TAG, -391);
}

} // extern "C"
