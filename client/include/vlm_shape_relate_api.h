/* Shape operations between two shapes and constructions from one: relation
 * tests, relation records and expressions, overlays, clipping, buffers,
 * hulls, label points, distances, measures along lines, conversion to
 * another kind and coordinate filtering. Every operation runs on the
 * client, answers -5 while the process holds no connection (the tests
 * answer 0), -134 for a missing shape, and the geometry library's status
 * mapped to a client status. A target derived from one source takes the
 * source's annotation and loses its CAD data; the result of two shapes
 * loses both. Each VL_x calls its implementation VL_x_API. */
#ifndef VLM_SHAPE_RELATE_API_H
#define VLM_SHAPE_RELATE_API_H

#include "gk_types.h"
#include "vlm_error.h"
#include "vlm_shape.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Relation tests: 1 or 0 as the geometry library answers; 0 for a NULL
 * shape and while no connection exists. VL_shape_is_equal of two NULL
 * shapes is 1. */
int32_t VL_shape_is_touching(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape);
int32_t VL_shape_is_touching_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape);
int32_t VL_shape_is_within(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape);
int32_t VL_shape_is_within_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape);
int32_t VL_shape_is_containing(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape);
int32_t VL_shape_is_containing_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape);
int32_t VL_shape_is_crossing(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape);
int32_t VL_shape_is_crossing_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape);
int32_t VL_shape_is_overlapping(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape);
int32_t VL_shape_is_overlapping_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape);
int32_t VL_shape_is_disjoint(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape);
int32_t VL_shape_is_disjoint_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape);
int32_t VL_shape_is_equal(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape);
int32_t VL_shape_is_equal_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape);

/* The relation bits of two shapes. */
VL_ERROR_CODE VL_shape_find_relation(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape,
                                     int32_t *mask);
VL_ERROR_CODE VL_shape_find_relation_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape,
                                         int32_t *mask);
/* The relation record of two shapes; its kinds are set also when finding
 * the relation fails. -65 for a NULL record. */
VL_ERROR_CODE VL_shape_find_CBM_relation(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape,
                                         VL_CBM_INFO *info);
VL_ERROR_CODE VL_shape_find_CBM_relation_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape,
                                             VL_CBM_INFO *info);
/* Whether the relation expression (such as "G1 TOUCH G2") holds for the
 * recorded relation. An expression that does not compile gives -217 and
 * leaves testresult as it was; -65 for a NULL record or result. */
VL_ERROR_CODE VL_shape_evaluate_CBM(const VL_CBM_INFO *info, const char *scltext,
                                    int32_t *testresult);
VL_ERROR_CODE VL_shape_evaluate_CBM_API(const VL_CBM_INFO *info, const char *scltext,
                                        int32_t *testresult);

/* Overlays. The arrays are new, of *num_shapes (*num_common_shapes)
 * shapes, NULL for none; free them with VL_shape_free_array. -65 for a
 * NULL array cell, checked first. */
VL_ERROR_CODE VL_shape_intersect(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape,
                                 int32_t *num_shapes, VL_SHAPE ***new_shapes);
VL_ERROR_CODE VL_shape_intersect_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape,
                                     int32_t *num_shapes, VL_SHAPE ***new_shapes);
VL_ERROR_CODE VL_shape_union(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape,
                             VL_SHAPE *result_shape);
VL_ERROR_CODE VL_shape_union_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape,
                                 VL_SHAPE *result_shape);
VL_ERROR_CODE VL_shape_difference(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape,
                                  VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_difference_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape,
                                      VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_symmetrical_difference(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape,
                                              VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_symmetrical_difference_API(VL_SHAPE *primary_shape,
                                                  VL_SHAPE *secondary_shape, VL_SHAPE *tgt_shape);
/* The shared pieces as a new array, what lies only in one shape as its
 * remainder; the remainders lose their annotation and CAD data. */
VL_ERROR_CODE VL_shape_overlay(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape,
                               int32_t *num_common_shapes, VL_SHAPE *primary_remainder,
                               VL_SHAPE ***common_shapes, VL_SHAPE *secondary_remainder);
VL_ERROR_CODE VL_shape_overlay_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape,
                                   int32_t *num_common_shapes, VL_SHAPE *primary_remainder,
                                   VL_SHAPE ***common_shapes, VL_SHAPE *secondary_remainder);
VL_ERROR_CODE VL_shape_clip(VL_SHAPE *src_shape, const VL_ENVELOPE *window, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_clip_API(VL_SHAPE *src_shape, const VL_ENVELOPE *window,
                                VL_SHAPE *tgt_shape);

/* Constructions and distance. */
VL_ERROR_CODE VL_shape_generate_buffer(const VL_SHAPE *src_shape, LFLOAT distance, int32_t max_pts,
                                       VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_generate_buffer_API(const VL_SHAPE *src_shape, LFLOAT distance,
                                           int32_t max_pts, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_generate_convex_hull(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_generate_convex_hull_API(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_generate_label_point(VL_SHAPE *shape, VL_POINT *pt);
VL_ERROR_CODE VL_shape_generate_label_point_API(VL_SHAPE *shape, VL_POINT *pt);
VL_ERROR_CODE VL_shape_calculate_distance(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape,
                                          LFLOAT *distance, int32_t inside_test);
VL_ERROR_CODE VL_shape_calculate_distance_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape,
                                              LFLOAT *distance, int32_t inside_test);

/* Measures along a line and coordinate filtering. */
VL_ERROR_CODE VL_shape_find_along(const VL_SHAPE *shape, LFLOAT measure, int32_t *num_shapes,
                                  VL_SHAPE ***new_shapes);
VL_ERROR_CODE VL_shape_find_along_API(const VL_SHAPE *shape, LFLOAT measure, int32_t *num_shapes,
                                      VL_SHAPE ***new_shapes);
VL_ERROR_CODE VL_shape_find_between(const VL_SHAPE *shape, LFLOAT from_measure,
                                    LFLOAT to_measure, int32_t *num_shapes,
                                    VL_SHAPE ***new_shapes);
VL_ERROR_CODE VL_shape_find_between_API(const VL_SHAPE *shape, LFLOAT from_measure,
                                        LFLOAT to_measure, int32_t *num_shapes,
                                        VL_SHAPE ***new_shapes);
VL_ERROR_CODE VL_shape_interpolate_by_measures(const VL_SHAPE *src_shape, LFLOAT delta,
                                               VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_interpolate_by_measures_API(const VL_SHAPE *src_shape, LFLOAT delta,
                                                   VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_filter_coordinates(const VL_SHAPE *src_shape, LFLOAT distance,
                                          VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_filter_coordinates_API(const VL_SHAPE *src_shape, LFLOAT distance,
                                              VL_SHAPE *tgt_shape);

/* Conversion to another kind. */
VL_ERROR_CODE VL_shape_as_point(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_as_point_API(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_as_line(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_as_line_API(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_as_simple_line(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_as_simple_line_API(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_as_polygon(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_as_polygon_API(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape);

/* A client array of count shapes copied from the geometry library's array,
 * which is freed; *out is NULL for a count below 1. 0, -13 or a mapped
 * status. */
VL_ERROR_CODE VLS_shape_array_from_geometry(int32_t count, GkShape **library_array,
                                            VL_SHAPE ***out);

#ifdef __cplusplus
}
#endif

#endif
