/* The compressed feature form of a shape: difference-coded points as
 * variable-length integers, then optional Z values, measures, annotation
 * and CAD data, behind an 8-byte header.
 *
 * varLONG and varINT64: sign and magnitude, least significant group first;
 * the first byte holds a continuation bit, the sign bit and 6 bits, every
 * further byte a continuation bit and 7 bits. */
#ifndef VLM_COMPRESSED_FEATURE_H
#define VLM_COMPRESSED_FEATURE_H

#include "vlm_error.h"
#include "vlm_shape.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Entity flags of a layer that compression reads. */
#define VL_ENTITY_Z          0x10000
#define VL_ENTITY_MEASURES   0x80000
#define VL_ENTITY_ANNOTATION 0x200000
#define VL_ENTITY_CAD        0x400000

/* Header flags (byte 5). */
#define VLS_COMP_Z          0x1
#define VLS_COMP_MEASURES   0x2
#define VLS_COMP_ANNOTATION 0x4
#define VLS_COMP_CAD        0x8
#define VLS_COMP_HIGH_FLAGS 0x10

#define VLS_COMP_HEADER_SIZE  8
#define VLS_VARLONG_MAX_SIZE  5
#define VLS_VARINT64_MAX_SIZE 10

/* The position after the written bytes. INT32_MIN and INT64_MIN are
 * written with the magnitude 2^31 and 2^63, and read back as themselves. */
unsigned char *VLS_encode_varLONG(int32_t value, unsigned char *destination);
unsigned char *VLS_encode_varINT64(int64_t value, unsigned char *destination);
/* The position after the value; reads at most the longest form. A value
 * that does not end within it, or does not fit, reads as 0. */
const unsigned char *VLS_decode_varLONG(const unsigned char *source, int32_t *value);
const unsigned char *VLS_decode_varINT64(const unsigned char *source, int64_t *value);
/* Bytes that n values take; 0 when n <= 0. */
int32_t VLS_size_varLONG_array(const int32_t *values, int32_t n);
int32_t VLS_size_varINT64_array(const int64_t *values, int32_t n);

/* Sizes the buffer for npoints under eflags; with alloc_points 1 the point
 * arrays first. 0, -999, or a mapped geometry status. */
VL_ERROR_CODE VLS_comp_feature_alloc(VL_SHAPE *shape, int32_t npoints, int32_t eflags,
                                     int32_t alloc_points);
/* Makes the buffer hold at least size bytes. 0 or -999. */
VL_ERROR_CODE VLS_comp_feature_alloc_by_size(VL_SHAPE *shape, int32_t eflags, int32_t size);
/* Frees the arrays, the buffer, the annotation and the CAD data. */
void VLS_comp_feature_free(VL_SHAPE *shape);

/* Writes the compressed form of the shape into its buffer, growing it as
 * needed. The shape's points stay as they are. 0 or -999. */
VL_ERROR_CODE VLS_feature_compress(VL_SHAPE *shape, int32_t eflags);
/* Restores the points (and, unless geometry_only, annotation and CAD data)
 * from the buffer, for the shape's point count. Every length is checked
 * against the buffer: -27 for a buffer that is malformed or too short;
 * -999; a mapped geometry status. */
VL_ERROR_CODE VLS_feature_uncompress(int32_t geometry_only, VL_SHAPE *shape);
/* Recomputes area, length and envelope, which the form does not carry. */
VL_ERROR_CODE VLS_calc_notransmit_fields(VL_SHAPE *shape);

/* L + 8: the bytes to send or store; 0 without a buffer. */
int32_t VLS_get_compressed_buffer_size(const VL_SHAPE *shape);
/* The tail holding the annotation and CAD blocks; start NULL and length 0
 * when there is neither. -27 for a malformed buffer. */
VL_ERROR_CODE VLS_get_compressed_anno_cad(const VL_SHAPE *shape, const unsigned char **start,
                                          int32_t *length);
/* The CAD block, its varLONG length first, to the end of the buffer. */
VL_ERROR_CODE VLS_get_cad_buffer(const VL_SHAPE *shape, const unsigned char **start,
                                 int32_t *length);

int VLS_comp_feature_has_anno(const VL_SHAPE *shape);
int VLS_comp_feature_has_cad(const VL_SHAPE *shape);
int VLS_comp_feature_entity_has_cad(const VL_SHAPE *shape);
int VLS_comp_feature_has_3D(const VL_SHAPE *shape);
int VLS_comp_feature_has_measure(const VL_SHAPE *shape);

#ifdef __cplusplus
}
#endif

#endif
