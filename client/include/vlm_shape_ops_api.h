/* Shape operations for client programs: generation, editing, access, kind
 * tests and the text, well-known binary and stored binary forms. Every
 * operation runs on the client, answers -5 while the process holds no
 * connection (the kind tests answer 0), -134 for a missing shape, and the
 * geometry library's status mapped to a client status. Targets are shapes
 * made with VL_shape_create; a generated or read target loses its
 * annotation and CAD data, a built one takes the source's annotation and
 * loses its CAD data. Editing in place is refused with -84 while the shape
 * holds a CAD record. Each VL_x calls its implementation VL_x_API. */
#ifndef VLM_SHAPE_OPS_API_H
#define VLM_SHAPE_OPS_API_H

#include "gk_edit.h"
#include "gk_types.h"
#include "vlm_error.h"
#include "vlm_shape.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t VL_BUILD_MODE;
#define VL_Build_Polygons_From_All_Rings              0
#define VL_Build_CounterClockwise_Polygons            1
#define VL_Build_Polygons_From_CounterClockwise_Rings 2
#define VL_Build_Polygons_From_Clockwise_Rings        3
#define VL_Build_SimpleLines                          4

/* The order of an area's points; any other code acts as the default. */
typedef int32_t VL_ROTATION_TYPE;
#define VL_DEFAULT_ROTATION    0
#define VL_LEFT_HAND_ROTATION  1
#define VL_RIGHT_HAND_ROTATION 2

/* Generation. part_offsets may be NULL for one part; z and measure are
 * NULL for shapes without them. */
VL_ERROR_CODE VL_shape_generate_point(int32_t num_pts, const VL_POINT *point_array, const LFLOAT *z,
                                      const LFLOAT *measure, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_generate_point_API(int32_t num_pts, const VL_POINT *point_array,
                                          const LFLOAT *z, const LFLOAT *measure,
                                          VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_generate_line(int32_t num_pts, int32_t num_parts,
                                     const int32_t *part_offsets, const VL_POINT *point_array,
                                     const LFLOAT *z, const LFLOAT *measure, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_generate_line_API(int32_t num_pts, int32_t num_parts,
                                         const int32_t *part_offsets, const VL_POINT *point_array,
                                         const LFLOAT *z, const LFLOAT *measure,
                                         VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_generate_simple_line(int32_t num_pts, int32_t num_parts,
                                            const int32_t *part_offsets,
                                            const VL_POINT *point_array, const LFLOAT *z,
                                            const LFLOAT *measure, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_generate_simple_line_API(int32_t num_pts, int32_t num_parts,
                                                const int32_t *part_offsets,
                                                const VL_POINT *point_array, const LFLOAT *z,
                                                const LFLOAT *measure, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_generate_polygon(int32_t num_pts, int32_t num_parts,
                                        const int32_t *part_offsets, const VL_POINT *point_array,
                                        const LFLOAT *z, const LFLOAT *measure,
                                        VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_generate_polygon_API(int32_t num_pts, int32_t num_parts,
                                            const int32_t *part_offsets,
                                            const VL_POINT *point_array, const LFLOAT *z,
                                            const LFLOAT *measure, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_generate_rectangle(const VL_ENVELOPE *rect, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_generate_rectangle_API(const VL_ENVELOPE *rect, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_generate_circle(VL_POINT center, LFLOAT radius, int32_t num_pts,
                                       VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_generate_circle_API(VL_POINT center, LFLOAT radius, int32_t num_pts,
                                           VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_generate_ellipse(VL_POINT center, LFLOAT semi_major_axis,
                                        LFLOAT semi_minor_axis, LFLOAT angle, int32_t num_pts,
                                        VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_generate_ellipse_API(VL_POINT center, LFLOAT semi_major_axis,
                                            LFLOAT semi_minor_axis, LFLOAT angle, int32_t num_pts,
                                            VL_SHAPE *tgt_shape);
/* Part part_num (from 1) of the source. */
VL_ERROR_CODE VL_shape_generate_from_part(const VL_SHAPE *src_shape, int32_t part_num,
                                          VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_generate_from_part_API(const VL_SHAPE *src_shape, int32_t part_num,
                                              VL_SHAPE *tgt_shape);
/* Lines or areas built from the source's segments. */
VL_ERROR_CODE VL_shape_build(const VL_SHAPE *src_shape, VL_BUILD_MODE mode, int32_t dissolve,
                             int32_t match_mask, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_build_API(const VL_SHAPE *src_shape, VL_BUILD_MODE mode, int32_t dissolve,
                                 int32_t match_mask, VL_SHAPE *tgt_shape);

/* Parts and islands; part numbers from 1. */
VL_ERROR_CODE VL_shape_add_part(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_add_part_API(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_insert_part(const VL_SHAPE *src_shape, int32_t part_num,
                                   VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_insert_part_API(const VL_SHAPE *src_shape, int32_t part_num,
                                       VL_SHAPE *tgt_shape);
/* The target takes the source's annotation too. */
VL_ERROR_CODE VL_shape_replace_part(const VL_SHAPE *src_shape, int32_t part_num,
                                    VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_replace_part_API(const VL_SHAPE *src_shape, int32_t part_num,
                                        VL_SHAPE *tgt_shape);
VL_ERROR_CODE VL_shape_delete_part(VL_SHAPE *shape, int32_t part_num);
VL_ERROR_CODE VL_shape_delete_part_API(VL_SHAPE *shape, int32_t part_num);
VL_ERROR_CODE VL_shape_add_island(VL_SHAPE *shape, const VL_VLMPOINT *pointlist, int32_t num_pts);
VL_ERROR_CODE VL_shape_add_island_API(VL_SHAPE *shape, const VL_VLMPOINT *pointlist,
                                      int32_t num_pts);
VL_ERROR_CODE VL_shape_delete_island(VL_SHAPE *shape, const VL_POINT *pt);
VL_ERROR_CODE VL_shape_delete_island_API(VL_SHAPE *shape, const VL_POINT *pt);

/* Vertices and paths. */
VL_ERROR_CODE VL_shape_delete_point(VL_SHAPE *shape, const VL_VLMPOINT *pt);
VL_ERROR_CODE VL_shape_delete_point_API(VL_SHAPE *shape, const VL_VLMPOINT *pt);
VL_ERROR_CODE VL_shape_move_point(VL_SHAPE *shape, const VL_VLMPOINT *from_pt,
                                  const VL_VLMPOINT *to_pt);
VL_ERROR_CODE VL_shape_move_point_API(VL_SHAPE *shape, const VL_VLMPOINT *from_pt,
                                      const VL_VLMPOINT *to_pt);
VL_ERROR_CODE VL_shape_delete_path(VL_SHAPE *shape, const VL_VLMPOINT *firstpt,
                                   const VL_VLMPOINT *midpt, const VL_VLMPOINT *lastpt);
VL_ERROR_CODE VL_shape_delete_path_API(VL_SHAPE *shape, const VL_VLMPOINT *firstpt,
                                       const VL_VLMPOINT *midpt, const VL_VLMPOINT *lastpt);
/* midpt may be NULL. */
VL_ERROR_CODE VL_shape_change_path(VL_SHAPE *shape, const VL_VLMPOINT *firstpt,
                                   const VL_VLMPOINT *midpt, const VL_VLMPOINT *lastpt,
                                   const VL_VLMPOINT *pointlist, int32_t num_pts);
VL_ERROR_CODE VL_shape_change_path_API(VL_SHAPE *shape, const VL_VLMPOINT *firstpt,
                                       const VL_VLMPOINT *midpt, const VL_VLMPOINT *lastpt,
                                       const VL_VLMPOINT *pointlist, int32_t num_pts);
VL_ERROR_CODE VL_shape_replace_path_with_arc(VL_SHAPE *shape, const VL_VLMPOINT *first_pt,
                                             const VL_VLMPOINT *mid_pt, const VL_VLMPOINT *last_pt,
                                             LFLOAT radius, int32_t arc_segs);
VL_ERROR_CODE VL_shape_replace_path_with_arc_API(VL_SHAPE *shape, const VL_VLMPOINT *first_pt,
                                                 const VL_VLMPOINT *mid_pt,
                                                 const VL_VLMPOINT *last_pt, LFLOAT radius,
                                                 int32_t arc_segs);
VL_ERROR_CODE VL_shape_extend_line(VL_SHAPE *shape, const VL_VLMPOINT *endpoint,
                                   const VL_VLMPOINT *points, int32_t num_pts);
VL_ERROR_CODE VL_shape_extend_line_API(VL_SHAPE *shape, const VL_VLMPOINT *endpoint,
                                       const VL_VLMPOINT *points, int32_t num_pts);

/* Access. part_num 0 asks for the whole shape. */
VL_ERROR_CODE VL_shape_get_all_points(const VL_SHAPE *shape, VL_ROTATION_TYPE rotation,
                                      int32_t *part_offsets, int32_t *subpart_offsets,
                                      VL_POINT *point_array, LFLOAT *z, LFLOAT *measure);
VL_ERROR_CODE VL_shape_get_all_points_API(const VL_SHAPE *shape, VL_ROTATION_TYPE rotation,
                                          int32_t *part_offsets, int32_t *subpart_offsets,
                                          VL_POINT *point_array, LFLOAT *z, LFLOAT *measure);
VL_ERROR_CODE VL_shape_get_points(const VL_SHAPE *shape, int32_t part_num,
                                  VL_ROTATION_TYPE rotation, int32_t *subpart_offsets,
                                  VL_POINT *point_array, LFLOAT *z, LFLOAT *measure);
VL_ERROR_CODE VL_shape_get_points_API(const VL_SHAPE *shape, int32_t part_num,
                                      VL_ROTATION_TYPE rotation, int32_t *subpart_offsets,
                                      VL_POINT *point_array, LFLOAT *z, LFLOAT *measure);
/* num_subparts may be NULL. */
VL_ERROR_CODE VL_shape_get_num_parts(const VL_SHAPE *shape, int32_t *num_parts,
                                     int32_t *num_subparts);
VL_ERROR_CODE VL_shape_get_num_parts_API(const VL_SHAPE *shape, int32_t *num_parts,
                                         int32_t *num_subparts);
VL_ERROR_CODE VL_shape_get_num_subparts(const VL_SHAPE *shape, int32_t part_num,
                                        int32_t *num_subparts);
VL_ERROR_CODE VL_shape_get_num_subparts_API(const VL_SHAPE *shape, int32_t part_num,
                                            int32_t *num_subparts);
VL_ERROR_CODE VL_shape_get_num_points(const VL_SHAPE *shape, int32_t part_num, int32_t subpart_num,
                                      int32_t *num_pts);
VL_ERROR_CODE VL_shape_get_num_points_API(const VL_SHAPE *shape, int32_t part_num,
                                          int32_t subpart_num, int32_t *num_pts);
VL_ERROR_CODE VL_shape_get_extent(VL_SHAPE *shape, int32_t part_num, VL_ENVELOPE *extent);
VL_ERROR_CODE VL_shape_get_extent_API(VL_SHAPE *shape, int32_t part_num, VL_ENVELOPE *extent);
VL_ERROR_CODE VL_shape_get_area(VL_SHAPE *shape, int32_t part_num, LFLOAT *area);
VL_ERROR_CODE VL_shape_get_area_API(VL_SHAPE *shape, int32_t part_num, LFLOAT *area);
VL_ERROR_CODE VL_shape_get_length(VL_SHAPE *shape, int32_t part_num, LFLOAT *length);
VL_ERROR_CODE VL_shape_get_length_API(VL_SHAPE *shape, int32_t part_num, LFLOAT *length);
VL_ERROR_CODE VL_shape_get_3D_length(VL_SHAPE *shape, int32_t part_num, LFLOAT *length);
VL_ERROR_CODE VL_shape_get_3D_length_API(VL_SHAPE *shape, int32_t part_num, LFLOAT *length);
VL_ERROR_CODE VL_shape_get_Mrange(VL_SHAPE *shape, int32_t part_num, LFLOAT *mmin, LFLOAT *mmax);
VL_ERROR_CODE VL_shape_get_Mrange_API(VL_SHAPE *shape, int32_t part_num, LFLOAT *mmin,
                                      LFLOAT *mmax);
VL_ERROR_CODE VL_shape_get_Zrange(VL_SHAPE *shape, int32_t part_num, LFLOAT *zmin, LFLOAT *zmax);
VL_ERROR_CODE VL_shape_get_Zrange_API(VL_SHAPE *shape, int32_t part_num, LFLOAT *zmin,
                                      LFLOAT *zmax);
/* The kind code (GK_SHAPE_KIND). -65 for a NULL out-parameter. */
VL_ERROR_CODE VL_shape_get_type(const VL_SHAPE *shape, int32_t *shape_type);
VL_ERROR_CODE VL_shape_get_type_API(const VL_SHAPE *shape, int32_t *shape_type);

/* Kind tests: 1 or 0; 0 for NULL and while no connection exists. */
int32_t VL_shape_is_nil(const VL_SHAPE *shape);
int32_t VL_shape_is_nil_API(const VL_SHAPE *shape);
int32_t VL_shape_is_point(const VL_SHAPE *shape);
int32_t VL_shape_is_point_API(const VL_SHAPE *shape);
int32_t VL_shape_is_line(const VL_SHAPE *shape);
int32_t VL_shape_is_line_API(const VL_SHAPE *shape);
int32_t VL_shape_is_simple_line(const VL_SHAPE *shape);
int32_t VL_shape_is_simple_line_API(const VL_SHAPE *shape);
int32_t VL_shape_is_polygon(const VL_SHAPE *shape);
int32_t VL_shape_is_polygon_API(const VL_SHAPE *shape);
int32_t VL_shape_is_multipart(const VL_SHAPE *shape);
int32_t VL_shape_is_multipart_API(const VL_SHAPE *shape);
int32_t VL_shape_is_3D(const VL_SHAPE *shape);
int32_t VL_shape_is_3D_API(const VL_SHAPE *shape);
int32_t VL_shape_is_measured(const VL_SHAPE *shape);
int32_t VL_shape_is_measured_API(const VL_SHAPE *shape);

/* Forms. The sizes a shape needs in each form (-65 for a NULL size);
 * writers take a buffer of alloc_size bytes; readers replace the target's
 * contents. The well-known binary and stored binary readers take the bytes
 * of one whole shape and read no further than the counts in them declare:
 * a count whose bytes would pass 2^31 - 1 is refused. */
VL_ERROR_CODE VL_shape_get_text_size(const VL_SHAPE *shape, int32_t *size);
VL_ERROR_CODE VL_shape_get_text_size_API(const VL_SHAPE *shape, int32_t *size);
VL_ERROR_CODE VL_shape_as_text(const VL_SHAPE *shape, int32_t alloc_size, char *text_shape);
VL_ERROR_CODE VL_shape_as_text_API(const VL_SHAPE *shape, int32_t alloc_size, char *text_shape);
VL_ERROR_CODE VL_shape_generate_from_text(const char *text_shape, VL_SHAPE *shape);
VL_ERROR_CODE VL_shape_generate_from_text_API(const char *text_shape, VL_SHAPE *shape);
VL_ERROR_CODE VL_shape_get_WKB_size(const VL_SHAPE *shape, int32_t *size);
VL_ERROR_CODE VL_shape_get_WKB_size_API(const VL_SHAPE *shape, int32_t *size);
VL_ERROR_CODE VL_shape_as_WKB(VL_SHAPE *shape, int32_t alloc_size, int32_t *binary_size,
                              char *WKB_type);
VL_ERROR_CODE VL_shape_as_WKB_API(VL_SHAPE *shape, int32_t alloc_size, int32_t *binary_size,
                                  char *WKB_type);
VL_ERROR_CODE VL_shape_generate_from_WKB(const char *WKB_type, VL_SHAPE *shape);
VL_ERROR_CODE VL_shape_generate_from_WKB_API(const char *WKB_type, VL_SHAPE *shape);
/* The same from a buffer of byte_count bytes, of which nothing past its end
 * is read whatever its counts say: the reader for bytes from outside. -66
 * for a negative byte_count. */
VL_ERROR_CODE VL_shape_generate_from_WKB_bytes(const char *WKB_type, int32_t byte_count,
                                               VL_SHAPE *shape);
VL_ERROR_CODE VL_shape_generate_from_WKB_bytes_API(const char *WKB_type, int32_t byte_count,
                                                   VL_SHAPE *shape);
VL_ERROR_CODE VL_shape_get_binary_size(const VL_SHAPE *shape, int32_t *size);
VL_ERROR_CODE VL_shape_get_binary_size_API(const VL_SHAPE *shape, int32_t *size);
/* The stored binary form in host byte order. */
VL_ERROR_CODE VL_shape_as_binary(VL_SHAPE *shape, int32_t alloc_size, int32_t *binary_size,
                                 char *binary_type);
VL_ERROR_CODE VL_shape_as_binary_API(VL_SHAPE *shape, int32_t alloc_size, int32_t *binary_size,
                                     char *binary_type);
VL_ERROR_CODE VL_shape_generate_from_binary(const char *binary_type, VL_SHAPE *shape);
VL_ERROR_CODE VL_shape_generate_from_binary_API(const char *binary_type, VL_SHAPE *shape);
VL_ERROR_CODE VL_shape_generate_from_binary_bytes(const char *binary_type, int32_t byte_count,
                                                  VL_SHAPE *shape);
VL_ERROR_CODE VL_shape_generate_from_binary_bytes_API(const char *binary_type, int32_t byte_count,
                                                      VL_SHAPE *shape);

#ifdef __cplusplus
}
#endif

#endif
