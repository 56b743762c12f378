/* Annotation records: the text label that may hang on a shape, with its
 * leader line, placement shape and alignment block. */
#ifndef VLM_ANNO_H
#define VLM_ANNO_H

#include "gk_types.h"
#include "vlm_error.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Justification codes. */
#define VL_ANNO_UPPER_LEFT    1
#define VL_ANNO_UPPER_CENTER  2
#define VL_ANNO_UPPER_RIGHT   3
#define VL_ANNO_CENTER_LEFT   4
#define VL_ANNO_CENTER_CENTER 5
#define VL_ANNO_CENTER_RIGHT  6
#define VL_ANNO_LOWER_LEFT    7
#define VL_ANNO_LOWER_CENTER  8
#define VL_ANNO_LOWER_RIGHT   9

#define VL_ANNO_TEXT_SIZE 256

/* Alignment block (104 bytes); only `alignment` has a meaning here, the
 * rest is carried along whole. */
typedef struct VL_ANNO_ALIGNMENT {
  int32_t reserved;
  int32_t alignment; /* 0..4 */
  char areas[2][40];
  double values[2];
} VL_ANNO_ALIGNMENT;

/* Annotation record. Tag "AnO" while valid, "aNo" after free. */
typedef struct VL_ANNO {
  char tag[4];
  int32_t level;
  int32_t symbol;
  int32_t justification;
  double height;
  double gap_ratio;
  double x_offset;
  double y_offset;
  char text[VL_ANNO_TEXT_SIZE];
  GkShape *leader_line;              /* owned, or NULL */
  GkShape *placement;                /* owned, or NULL */
  VL_ANNO_ALIGNMENT *alignment_info; /* owned, or NULL */
} VL_ANNO;

/* Sizes that the record and what it owns take in the native form. */
#define VLS_ANNO_RECORD_SIZE    316
#define VLS_ANNO_ALIGNMENT_SIZE 104
#define VLS_ANNO_SHAPE_SIZE     124
#define VLS_ANNO_COORDREF_SIZE  128

/* A new record into *cell: 0, -65 for a NULL cell, -999 out of memory. */
VL_ERROR_CODE VLS_anno_create(VL_ANNO **cell);
/* Zeroes the record, sets justification 7 and the tag. 0. */
VL_ERROR_CODE VLS_initialize_anno(VL_ANNO *anno);
/* Frees the shapes, the alignment block and the record; NULL is ignored. */
void VLS_anno_free(VL_ANNO *anno);
/* 0, or -71 for NULL or a record without the tag. */
VL_ERROR_CODE VLS_anno_info_ok(const VL_ANNO *anno);
/* Copies fields, text, alignment, leader and placement into an existing
 * valid target. 0, -71, -999, or a mapped geometry status (the target is
 * then partly updated). */
VL_ERROR_CODE VLS_anno_copy(const VL_ANNO *source, VL_ANNO *target);
/* Bytes held by the record and what it owns; 0 for an invalid record. */
int32_t VLS_anno_size(const VL_ANNO *anno);
/* Copies the shape in as leader line or placement; a nil shape removes it.
 * 0; -71 invalid record; -134 NULL shape; -138 when the coordinate
 * reference differs from that of the other shape; mapped geometry status. */
VL_ERROR_CODE VLS_anno_set_leader(VL_ANNO *anno, const GkShape *shape);
VL_ERROR_CODE VLS_anno_set_placement(VL_ANNO *anno, const GkShape *shape);
/* A zeroed block into *cell: 0 or -999 (the cell then holds NULL). */
VL_ERROR_CODE VLS_anno_alignment_alloc(VL_ANNO_ALIGNMENT **cell);
/* Frees the block and clears the cell; a NULL cell or block is ignored. */
void VLS_anno_alignment_free(VL_ANNO_ALIGNMENT **cell);

#ifdef __cplusplus
}
#endif

#endif
