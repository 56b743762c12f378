// The public query builder operations, each passing the call to its
// implementation.
#include "vlm_query_builder_api.h"

extern "C" {

VL_ERROR_CODE VL_querycolumn_create(VL_QUERYCOLUMN **column)
{
  return VL_querycolumn_create_API(column);
}

void VL_querycolumn_free(VL_QUERYCOLUMN *column)
{
  VL_querycolumn_free_API(column);
}

VL_ERROR_CODE VL_querycolumn_set_name(VL_QUERYCOLUMN *column, const char *name)
{
  return VL_querycolumn_set_name_API(column, name);
}

VL_ERROR_CODE VL_queryselect_create(VL_QUERYSELECT **select)
{
  return VL_queryselect_create_API(select);
}

void VL_queryselect_free(VL_QUERYSELECT *select)
{
  VL_queryselect_free_API(select);
}

VL_ERROR_CODE VL_queryselect_add_column(VL_QUERYSELECT *select, const VL_QUERYCOLUMN *column)
{
  return VL_queryselect_add_column_API(select, column);
}

VL_ERROR_CODE VL_querytable_create(VL_QUERYTABLE **table)
{
  return VL_querytable_create_API(table);
}

void VL_querytable_free(VL_QUERYTABLE *table)
{
  VL_querytable_free_API(table);
}

VL_ERROR_CODE VL_querytable_set_name(VL_QUERYTABLE *table, const char *name)
{
  return VL_querytable_set_name_API(table, name);
}

VL_ERROR_CODE VL_querytable_set_alias(VL_QUERYTABLE *table, const char *alias)
{
  return VL_querytable_set_alias_API(table, alias);
}

VL_ERROR_CODE VL_queryfrom_create(VL_QUERYFROM **from)
{
  return VL_queryfrom_create_API(from);
}

void VL_queryfrom_free(VL_QUERYFROM *from)
{
  VL_queryfrom_free_API(from);
}

VL_ERROR_CODE VL_queryfrom_add_table(VL_QUERYFROM *from, const VL_QUERYTABLE *table)
{
  return VL_queryfrom_add_table_API(from, table);
}

VL_ERROR_CODE VL_queryfrom_add_join_type(VL_QUERYFROM *from, int32_t join_type)
{
  return VL_queryfrom_add_join_type_API(from, join_type);
}

VL_ERROR_CODE VL_queryfrom_add_attribute_join_constraint(VL_QUERYFROM *from, int32_t constraint,
                                                         const char *constraint_spec)
{
  return VL_queryfrom_add_attribute_join_constraint_API(from, constraint, constraint_spec);
}

VL_ERROR_CODE VL_attributeconstraint_create(VL_ATTRIBUTECONSTRAINT **attr_constraint)
{
  return VL_attributeconstraint_create_API(attr_constraint);
}

void VL_attributeconstraint_free(VL_ATTRIBUTECONSTRAINT *attr_constraint)
{
  VL_attributeconstraint_free_API(attr_constraint);
}

VL_ERROR_CODE VL_attributeconstraint_set_where_clause(VL_ATTRIBUTECONSTRAINT *attr_constraint,
                                                      const char *where_clause)
{
  return VL_attributeconstraint_set_where_clause_API(attr_constraint, where_clause);
}

VL_ERROR_CODE VL_attributeconstraint_set_dynamic_bind(VL_ATTRIBUTECONSTRAINT *attr_constraint,
                                                      int16_t position, int32_t vlm_type,
                                                      int32_t length, void *data,
                                                      int16_t *indicator)
{
  return VL_attributeconstraint_set_dynamic_bind_API(attr_constraint, position, vlm_type, length,
                                                     data, indicator);
}

VL_ERROR_CODE VL_xmlconstraint_create(VL_XMLCONSTRAINT **constraint)
{
  return VL_xmlconstraint_create_API(constraint);
}

void VL_xmlconstraint_free(VL_XMLCONSTRAINT *constraint)
{
  VL_xmlconstraint_free_API(constraint);
}

VL_ERROR_CODE VL_xmlconstraint_set_xml_column(VL_XMLCONSTRAINT *constraint, const char *table,
                                              const char *column)
{
  return VL_xmlconstraint_set_xml_column_API(constraint, table, column);
}

VL_ERROR_CODE VL_xmlconstraint_set_xpath_constraint(VL_XMLCONSTRAINT *constraint,
                                                    const char *xpath_expr)
{
  return VL_xmlconstraint_set_xpath_constraint_API(constraint, xpath_expr);
}

VL_ERROR_CODE VL_shapesource_create(VL_SHAPESOURCE **shapesource)
{
  return VL_shapesource_create_API(shapesource);
}

void VL_shapesource_free(VL_SHAPESOURCE *shapesource)
{
  VL_shapesource_free_API(shapesource);
}

VL_ERROR_CODE VL_shapesource_set_column(VL_SHAPESOURCE *shapesource, const char *table,
                                        const char *column)
{
  return VL_shapesource_set_column_API(shapesource, table, column);
}

VL_ERROR_CODE VL_shapesource_set_id(VL_SHAPESOURCE *shapesource, const char *table,
                                    const char *column, int32_t shape_id)
{
  return VL_shapesource_set_id_API(shapesource, table, column, shape_id);
}

VL_ERROR_CODE VL_shapesource_set_envelope(VL_SHAPESOURCE *shapesource, const VL_ENVELOPE *envelope)
{
  return VL_shapesource_set_envelope_API(shapesource, envelope);
}

VL_ERROR_CODE VL_shapesource_set_shape(VL_SHAPESOURCE *shapesource, const struct VL_SHAPE *shape)
{
  return VL_shapesource_set_shape_API(shapesource, shape);
}

VL_ERROR_CODE VL_spatialconstraint_create(VL_SPATIALCONSTRAINT **constraint)
{
  return VL_spatialconstraint_create_API(constraint);
}

void VL_spatialconstraint_free(VL_SPATIALCONSTRAINT *constraint)
{
  VL_spatialconstraint_free_API(constraint);
}

VL_ERROR_CODE VL_spatialconstraint_set_entity_type(VL_SPATIALCONSTRAINT *constraint,
                                                   int32_t entity_type)
{
  return VL_spatialconstraint_set_entity_type_API(constraint, entity_type);
}

VL_ERROR_CODE VL_spatialconstraint_set_shapesource(VL_SPATIALCONSTRAINT *constraint,
                                                   const VL_SHAPESOURCE *primary_shapesrc)
{
  return VL_spatialconstraint_set_shapesource_API(constraint, primary_shapesrc);
}

VL_ERROR_CODE VL_spatialconstraint_set_predicate(VL_SPATIALCONSTRAINT *constraint,
                                                 int32_t predicate, const char *predicate_spec,
                                                 const VL_SHAPESOURCE *secondary_shapesrc)
{
  return VL_spatialconstraint_set_predicate_API(constraint, predicate, predicate_spec,
                                                secondary_shapesrc);
}

VL_ERROR_CODE VL_querywhere_create(VL_QUERYWHERE **where)
{
  return VL_querywhere_create_API(where);
}

void VL_querywhere_free(VL_QUERYWHERE *where)
{
  VL_querywhere_free_API(where);
}

VL_ERROR_CODE
VL_querywhere_set_attribute_constraint(VL_QUERYWHERE *where,
                                       const VL_ATTRIBUTECONSTRAINT *attribute_constraint)
{
  return VL_querywhere_set_attribute_constraint_API(where, attribute_constraint);
}

VL_ERROR_CODE VL_querywhere_set_spatial_constraint(VL_QUERYWHERE *where,
                                                   const VL_SPATIALCONSTRAINT *spatial_constraint)
{
  return VL_querywhere_set_spatial_constraint_API(where, spatial_constraint);
}

VL_ERROR_CODE VL_querywhere_set_xml_constraint(VL_QUERYWHERE *where,
                                               const VL_XMLCONSTRAINT *xml_constraint)
{
  return VL_querywhere_set_xml_constraint_API(where, xml_constraint);
}

VL_ERROR_CODE VL_querywhere_set_raster_constraint(VL_QUERYWHERE *where,
                                                  struct VL_RASCONSTRAINT *raster_constraint)
{
  return VL_querywhere_set_raster_constraint_API(where, raster_constraint);
}

VL_ERROR_CODE VL_queryinfo_set_select(VL_QUERYINFO *query_info, const VL_QUERYSELECT *select)
{
  return VL_queryinfo_set_select_API(query_info, select);
}

VL_ERROR_CODE VL_queryinfo_set_from(VL_QUERYINFO *query_info, const VL_QUERYFROM *from)
{
  return VL_queryinfo_set_from_API(query_info, from);
}

VL_ERROR_CODE VL_queryinfo_set_where(VL_QUERYINFO *query_info, const VL_QUERYWHERE *where)
{
  return VL_queryinfo_set_where_API(query_info, where);
}

} // extern "C"
