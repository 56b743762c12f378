/* The query builder's objects (vlm_query_builder.h): select objects and
 * their columns, from objects and their tables and joins, attribute, XML
 * and spatial constraints with their shape sources, where objects; and
 * the query information operations that take copies of the three parts.
 * Client memory only: no request, no lock. Each VL_x calls VL_x_API.
 *
 * Every operation but the frees answers -5 while the process holds no
 * connection, then checks its handles in argument order (the codes of the
 * VLS_*_ok checks), then its other arguments. A create stores a new
 * tagged object in its out pointer (-65 for none; -13). A free does
 * nothing for a handle that fails its check; otherwise it marks the tag
 * freed and releases the object and all it owns. Objects copied into
 * another object are copied whole: the caller may change or free them
 * afterwards. Bind values of attribute constraints are referenced only. */
#ifndef VLM_QUERY_BUILDER_API_H
#define VLM_QUERY_BUILDER_API_H

#include "vlm_error.h"
#include "vlm_query_builder.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 0 for a live object of the type, else the type's code. */
VL_ERROR_CODE VLS_querycolumn_ok(const VL_QUERYCOLUMN *column);                     /* -379 */
VL_ERROR_CODE VLS_queryselect_ok(const VL_QUERYSELECT *select);                     /* -381 */
VL_ERROR_CODE VLS_shapesource_ok(const VL_SHAPESOURCE *shapesource);                /* -382 */
VL_ERROR_CODE VLS_spatialconstraint_ok(const VL_SPATIALCONSTRAINT *con);            /* -383 */
VL_ERROR_CODE VLS_querytable_ok(const VL_QUERYTABLE *table);                        /* -387 */
VL_ERROR_CODE VLS_queryfrom_ok(const VL_QUERYFROM *from);                           /* -388 */
VL_ERROR_CODE VLS_xmlconstraint_ok(const VL_XMLCONSTRAINT *constraint);             /* -389 */
VL_ERROR_CODE VLS_attributeconstraint_ok(const VL_ATTRIBUTECONSTRAINT *constraint); /* -390 */
VL_ERROR_CODE VLS_querywhere_ok(const VL_QUERYWHERE *where);                        /* -391 */

/* Query columns: a name of any length (-65 for none). */
VL_ERROR_CODE VL_querycolumn_create(VL_QUERYCOLUMN **column);
VL_ERROR_CODE VL_querycolumn_create_API(VL_QUERYCOLUMN **column);
void VL_querycolumn_free(VL_QUERYCOLUMN *column);
void VL_querycolumn_free_API(VL_QUERYCOLUMN *column);
VL_ERROR_CODE VL_querycolumn_set_name(VL_QUERYCOLUMN *column, const char *name);
VL_ERROR_CODE VL_querycolumn_set_name_API(VL_QUERYCOLUMN *column, const char *name);

/* Select objects: a copy of each column added (-66 for a column without
 * a name); a name may come more than once. */
VL_ERROR_CODE VL_queryselect_create(VL_QUERYSELECT **select);
VL_ERROR_CODE VL_queryselect_create_API(VL_QUERYSELECT **select);
void VL_queryselect_free(VL_QUERYSELECT *select);
void VL_queryselect_free_API(VL_QUERYSELECT *select);
VL_ERROR_CODE VL_queryselect_add_column(VL_QUERYSELECT *select, const VL_QUERYCOLUMN *column);
VL_ERROR_CODE VL_queryselect_add_column_API(VL_QUERYSELECT *select, const VL_QUERYCOLUMN *column);

/* Query tables: a name of 1-225 characters, an alias of 1-31 (NULL
 * empties it); -66 otherwise. */
VL_ERROR_CODE VL_querytable_create(VL_QUERYTABLE **table);
VL_ERROR_CODE VL_querytable_create_API(VL_QUERYTABLE **table);
void VL_querytable_free(VL_QUERYTABLE *table);
void VL_querytable_free_API(VL_QUERYTABLE *table);
VL_ERROR_CODE VL_querytable_set_name(VL_QUERYTABLE *table, const char *name);
VL_ERROR_CODE VL_querytable_set_name_API(VL_QUERYTABLE *table, const char *name);
VL_ERROR_CODE VL_querytable_set_alias(VL_QUERYTABLE *table, const char *alias);
VL_ERROR_CODE VL_querytable_set_alias_API(VL_QUERYTABLE *table, const char *alias);
/* A new copy of the table. -387; -65; -13. */
VL_ERROR_CODE VLS_querytable_duplicate(const VL_QUERYTABLE *source, VL_QUERYTABLE **copy);

/* From objects. Tables alone make a plain list (join mode 2); a table, a
 * join type, a second table and a join condition make a join element
 * (mode 1), and the next table opens the next element. Join types and
 * condition types are 1 (-66 otherwise). -385 mixing the two modes, -384
 * a table where a join condition is due, -386 a join type or condition
 * without its tables. */
VL_ERROR_CODE VL_queryfrom_create(VL_QUERYFROM **from);
VL_ERROR_CODE VL_queryfrom_create_API(VL_QUERYFROM **from);
void VL_queryfrom_free(VL_QUERYFROM *from);
void VL_queryfrom_free_API(VL_QUERYFROM *from);
VL_ERROR_CODE VL_queryfrom_add_table(VL_QUERYFROM *from, const VL_QUERYTABLE *table);
VL_ERROR_CODE VL_queryfrom_add_table_API(VL_QUERYFROM *from, const VL_QUERYTABLE *table);
VL_ERROR_CODE VL_queryfrom_add_join_type(VL_QUERYFROM *from, int32_t join_type);
VL_ERROR_CODE VL_queryfrom_add_join_type_API(VL_QUERYFROM *from, int32_t join_type);
VL_ERROR_CODE VL_queryfrom_add_attribute_join_constraint(VL_QUERYFROM *from, int32_t constraint,
                                                         const char *constraint_spec);
VL_ERROR_CODE VL_queryfrom_add_attribute_join_constraint_API(VL_QUERYFROM *from, int32_t constraint,
                                                             const char *constraint_spec);

/* Attribute constraints: a where text (-65 none, -66 empty) and its
 * parameter markers. A bind at `position` (from 1; -66) of type 1-5, 7,
 * 11, 12 or 14 (-53) refers to the caller's value and indicator (-65 for
 * none), growing the markers to `position`. */
VL_ERROR_CODE VL_attributeconstraint_create(VL_ATTRIBUTECONSTRAINT **attr_constraint);
VL_ERROR_CODE VL_attributeconstraint_create_API(VL_ATTRIBUTECONSTRAINT **attr_constraint);
void VL_attributeconstraint_free(VL_ATTRIBUTECONSTRAINT *attr_constraint);
void VL_attributeconstraint_free_API(VL_ATTRIBUTECONSTRAINT *attr_constraint);
VL_ERROR_CODE VL_attributeconstraint_set_where_clause(VL_ATTRIBUTECONSTRAINT *attr_constraint,
                                                      const char *where_clause);
VL_ERROR_CODE VL_attributeconstraint_set_where_clause_API(VL_ATTRIBUTECONSTRAINT *attr_constraint,
                                                          const char *where_clause);
VL_ERROR_CODE VL_attributeconstraint_set_dynamic_bind(VL_ATTRIBUTECONSTRAINT *attr_constraint,
                                                      int16_t position, int32_t vlm_type,
                                                      int32_t length, void *data,
                                                      int16_t *indicator);
VL_ERROR_CODE VL_attributeconstraint_set_dynamic_bind_API(VL_ATTRIBUTECONSTRAINT *attr_constraint,
                                                          int16_t position, int32_t vlm_type,
                                                          int32_t length, void *data,
                                                          int16_t *indicator);

/* XML constraints: the column (table 1-225, column 1-31 characters) and
 * an XPath expression (-65 none, -66 empty). */
VL_ERROR_CODE VL_xmlconstraint_create(VL_XMLCONSTRAINT **constraint);
VL_ERROR_CODE VL_xmlconstraint_create_API(VL_XMLCONSTRAINT **constraint);
void VL_xmlconstraint_free(VL_XMLCONSTRAINT *constraint);
void VL_xmlconstraint_free_API(VL_XMLCONSTRAINT *constraint);
VL_ERROR_CODE VL_xmlconstraint_set_xml_column(VL_XMLCONSTRAINT *constraint, const char *table,
                                              const char *column);
VL_ERROR_CODE VL_xmlconstraint_set_xml_column_API(VL_XMLCONSTRAINT *constraint, const char *table,
                                                  const char *column);
VL_ERROR_CODE VL_xmlconstraint_set_xpath_constraint(VL_XMLCONSTRAINT *constraint,
                                                    const char *xpath_expr);
VL_ERROR_CODE VL_xmlconstraint_set_xpath_constraint_API(VL_XMLCONSTRAINT *constraint,
                                                        const char *xpath_expr);

/* Shape sources: a table column (table up to 159, column up to 31
 * characters; -66), a stored row (a row id from 0), an envelope, or one
 * copy of a shape (a second gives -380). Each setter sets the source type
 * and its own fields; the others keep what earlier setters stored. */
VL_ERROR_CODE VL_shapesource_create(VL_SHAPESOURCE **shapesource);
VL_ERROR_CODE VL_shapesource_create_API(VL_SHAPESOURCE **shapesource);
void VL_shapesource_free(VL_SHAPESOURCE *shapesource);
void VL_shapesource_free_API(VL_SHAPESOURCE *shapesource);
VL_ERROR_CODE VL_shapesource_set_column(VL_SHAPESOURCE *shapesource, const char *table,
                                        const char *column);
VL_ERROR_CODE VL_shapesource_set_column_API(VL_SHAPESOURCE *shapesource, const char *table,
                                            const char *column);
VL_ERROR_CODE VL_shapesource_set_id(VL_SHAPESOURCE *shapesource, const char *table,
                                    const char *column, int32_t shape_id);
VL_ERROR_CODE VL_shapesource_set_id_API(VL_SHAPESOURCE *shapesource, const char *table,
                                        const char *column, int32_t shape_id);
VL_ERROR_CODE VL_shapesource_set_envelope(VL_SHAPESOURCE *shapesource, const VL_ENVELOPE *envelope);
VL_ERROR_CODE VL_shapesource_set_envelope_API(VL_SHAPESOURCE *shapesource,
                                              const VL_ENVELOPE *envelope);
VL_ERROR_CODE VL_shapesource_set_shape(VL_SHAPESOURCE *shapesource, const struct VL_SHAPE *shape);
VL_ERROR_CODE VL_shapesource_set_shape_API(VL_SHAPESOURCE *shapesource,
                                           const struct VL_SHAPE *shape);
/* Makes *destination a whole copy of `source` (kept shapes included); a
 * null source frees *destination and empties it. 0; -13; a mapped
 * geometry status. */
VL_ERROR_CODE VLS_shapesource_copy(const VL_SHAPESOURCE *source, VL_SHAPESOURCE **destination);

/* Spatial constraints: an entity-type mask (bits of 0x4001f, one of 0x1f
 * at least; -31), the primary shape source, and a search method (0-13, 15,
 * 16; -30) with its predicate text (needed by 16; -65) and secondary shape
 * source. */
VL_ERROR_CODE VL_spatialconstraint_create(VL_SPATIALCONSTRAINT **constraint);
VL_ERROR_CODE VL_spatialconstraint_create_API(VL_SPATIALCONSTRAINT **constraint);
void VL_spatialconstraint_free(VL_SPATIALCONSTRAINT *constraint);
void VL_spatialconstraint_free_API(VL_SPATIALCONSTRAINT *constraint);
VL_ERROR_CODE VL_spatialconstraint_set_entity_type(VL_SPATIALCONSTRAINT *constraint,
                                                   int32_t entity_type);
VL_ERROR_CODE VL_spatialconstraint_set_entity_type_API(VL_SPATIALCONSTRAINT *constraint,
                                                       int32_t entity_type);
VL_ERROR_CODE VL_spatialconstraint_set_shapesource(VL_SPATIALCONSTRAINT *constraint,
                                                   const VL_SHAPESOURCE *primary_shapesrc);
VL_ERROR_CODE VL_spatialconstraint_set_shapesource_API(VL_SPATIALCONSTRAINT *constraint,
                                                       const VL_SHAPESOURCE *primary_shapesrc);
VL_ERROR_CODE VL_spatialconstraint_set_predicate(VL_SPATIALCONSTRAINT *constraint,
                                                 int32_t predicate, const char *predicate_spec,
                                                 const VL_SHAPESOURCE *secondary_shapesrc);
VL_ERROR_CODE VL_spatialconstraint_set_predicate_API(VL_SPATIALCONSTRAINT *constraint,
                                                     int32_t predicate, const char *predicate_spec,
                                                     const VL_SHAPESOURCE *secondary_shapesrc);

/* Where objects: one attribute and one spatial constraint (a second
 * replaces the first), XML constraints one per table and column (-66 for
 * one without an expression). Raster constraints are not implemented
 * yet (-83). */
VL_ERROR_CODE VL_querywhere_create(VL_QUERYWHERE **where);
VL_ERROR_CODE VL_querywhere_create_API(VL_QUERYWHERE **where);
void VL_querywhere_free(VL_QUERYWHERE *where);
void VL_querywhere_free_API(VL_QUERYWHERE *where);
VL_ERROR_CODE
VL_querywhere_set_attribute_constraint(VL_QUERYWHERE *where,
                                       const VL_ATTRIBUTECONSTRAINT *attribute_constraint);
VL_ERROR_CODE
VL_querywhere_set_attribute_constraint_API(VL_QUERYWHERE *where,
                                           const VL_ATTRIBUTECONSTRAINT *attribute_constraint);
VL_ERROR_CODE VL_querywhere_set_spatial_constraint(VL_QUERYWHERE *where,
                                                   const VL_SPATIALCONSTRAINT *spatial_constraint);
VL_ERROR_CODE
VL_querywhere_set_spatial_constraint_API(VL_QUERYWHERE *where,
                                         const VL_SPATIALCONSTRAINT *spatial_constraint);
VL_ERROR_CODE VL_querywhere_set_xml_constraint(VL_QUERYWHERE *where,
                                               const VL_XMLCONSTRAINT *xml_constraint);
VL_ERROR_CODE VL_querywhere_set_xml_constraint_API(VL_QUERYWHERE *where,
                                                   const VL_XMLCONSTRAINT *xml_constraint);
VL_ERROR_CODE VL_querywhere_set_raster_constraint(VL_QUERYWHERE *where,
                                                  struct VL_RASCONSTRAINT *raster_constraint);
VL_ERROR_CODE VL_querywhere_set_raster_constraint_API(VL_QUERYWHERE *where,
                                                      struct VL_RASCONSTRAINT *raster_constraint);

/* The query information record's select, from and where parts become
 * copies of the objects (-259 for the record, then the object's check);
 * NULL empties the part. The record keeps them; they are not sent. */
VL_ERROR_CODE VL_queryinfo_set_select(VL_QUERYINFO *query_info, const VL_QUERYSELECT *select);
VL_ERROR_CODE VL_queryinfo_set_select_API(VL_QUERYINFO *query_info, const VL_QUERYSELECT *select);
VL_ERROR_CODE VL_queryinfo_set_from(VL_QUERYINFO *query_info, const VL_QUERYFROM *from);
VL_ERROR_CODE VL_queryinfo_set_from_API(VL_QUERYINFO *query_info, const VL_QUERYFROM *from);
VL_ERROR_CODE VL_queryinfo_set_where(VL_QUERYINFO *query_info, const VL_QUERYWHERE *where);
VL_ERROR_CODE VL_queryinfo_set_where_API(VL_QUERYINFO *query_info, const VL_QUERYWHERE *where);

#ifdef __cplusplus
}
#endif

#endif
