/* Annotation records for client programs: the text, its size, justification,
 * level, symbol and offset, the leader line and placement shapes and the
 * alignment block. Every operation but the free and the two alignment
 * operations answers -5 while the process holds no connection and -71 for
 * a record that is not an annotation. Each VL_x calls its implementation
 * VL_x_API. */
#ifndef VLM_ANNO_API_H
#define VLM_ANNO_API_H

#include "gk_types.h"
#include "vlm_anno.h"
#include "vlm_error.h"
#include "vlm_shape.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Longest text VL_anno_set_text takes. */
#define VL_ANNO_MAX_TEXT_LENGTH 254

/* A new record (justification 7). -65; -13 (the cell holds NULL). */
VL_ERROR_CODE VL_anno_create(VL_ANNO **anno);
VL_ERROR_CODE VL_anno_create_API(VL_ANNO **anno);
/* Frees an annotation record with its shapes and alignment block; NULL and
 * records without the tag "AnO" are left alone. */
void VL_anno_free(VL_ANNO *anno);
void VL_anno_free_API(VL_ANNO *anno);
/* Makes tgt_anno a deep copy of src_anno. -13. */
VL_ERROR_CODE VL_anno_duplicate(const VL_ANNO *src_anno, VL_ANNO *tgt_anno);
VL_ERROR_CODE VL_anno_duplicate_API(const VL_ANNO *src_anno, VL_ANNO *tgt_anno);

/* Getters: -65 for a NULL out-parameter (nothing is stored). Setters: -66
 * for a value outside its rule (nothing changes). */
VL_ERROR_CODE VL_anno_get_text_size(const VL_ANNO *anno, LFLOAT *height, LFLOAT *gap_ratio);
VL_ERROR_CODE VL_anno_get_text_size_API(const VL_ANNO *anno, LFLOAT *height, LFLOAT *gap_ratio);
/* Neither value below 0. */
VL_ERROR_CODE VL_anno_set_text_size(VL_ANNO *anno, LFLOAT height, LFLOAT gap_ratio);
VL_ERROR_CODE VL_anno_set_text_size_API(VL_ANNO *anno, LFLOAT height, LFLOAT gap_ratio);
VL_ERROR_CODE VL_anno_get_justification(const VL_ANNO *anno, int32_t *justification);
VL_ERROR_CODE VL_anno_get_justification_API(const VL_ANNO *anno, int32_t *justification);
/* 1 (VL_ANNO_UPPER_LEFT) to 9 (VL_ANNO_LOWER_RIGHT). */
VL_ERROR_CODE VL_anno_set_justification(VL_ANNO *anno, int32_t justification);
VL_ERROR_CODE VL_anno_set_justification_API(VL_ANNO *anno, int32_t justification);
VL_ERROR_CODE VL_anno_get_level(const VL_ANNO *anno, int32_t *level);
VL_ERROR_CODE VL_anno_get_level_API(const VL_ANNO *anno, int32_t *level);
/* Not below 0. */
VL_ERROR_CODE VL_anno_set_level(VL_ANNO *anno, int32_t level);
VL_ERROR_CODE VL_anno_set_level_API(VL_ANNO *anno, int32_t level);
VL_ERROR_CODE VL_anno_get_offset(const VL_ANNO *anno, LFLOAT *x_offset, LFLOAT *y_offset);
VL_ERROR_CODE VL_anno_get_offset_API(const VL_ANNO *anno, LFLOAT *x_offset, LFLOAT *y_offset);
VL_ERROR_CODE VL_anno_set_offset(VL_ANNO *anno, LFLOAT x_offset, LFLOAT y_offset);
VL_ERROR_CODE VL_anno_set_offset_API(VL_ANNO *anno, LFLOAT x_offset, LFLOAT y_offset);
VL_ERROR_CODE VL_anno_get_symbol(const VL_ANNO *anno, int32_t *symbol);
VL_ERROR_CODE VL_anno_get_symbol_API(const VL_ANNO *anno, int32_t *symbol);
VL_ERROR_CODE VL_anno_set_symbol(VL_ANNO *anno, int32_t symbol);
VL_ERROR_CODE VL_anno_set_symbol_API(VL_ANNO *anno, int32_t symbol);
/* The text with its NUL; VL_ANNO_TEXT_SIZE bytes always suffice. */
VL_ERROR_CODE VL_anno_get_text(const VL_ANNO *anno, char *text);
VL_ERROR_CODE VL_anno_get_text_API(const VL_ANNO *anno, char *text);
/* At most VL_ANNO_MAX_TEXT_LENGTH characters. */
VL_ERROR_CODE VL_anno_set_text(VL_ANNO *anno, const char *text);
VL_ERROR_CODE VL_anno_set_text_API(VL_ANNO *anno, const char *text);

/* The leader line or placement into the caller's shape, which becomes nil
 * when the record has none. -134 for a NULL or invalid shape, -157 for a
 * read-only one. */
VL_ERROR_CODE VL_anno_get_leader(const VL_ANNO *anno, VL_SHAPE *leader);
VL_ERROR_CODE VL_anno_get_leader_API(const VL_ANNO *anno, VL_SHAPE *leader);
VL_ERROR_CODE VL_anno_get_placement(const VL_ANNO *anno, VL_SHAPE *placement);
VL_ERROR_CODE VL_anno_get_placement_API(const VL_ANNO *anno, VL_SHAPE *placement);
/* A copy of the caller's shape as leader line or placement; a nil shape
 * removes it. -134; -138 when the other of the two is present with another
 * coordinate reference. */
VL_ERROR_CODE VL_anno_set_leader(VL_ANNO *anno, const VL_SHAPE *leader);
VL_ERROR_CODE VL_anno_set_leader_API(VL_ANNO *anno, const VL_SHAPE *leader);
VL_ERROR_CODE VL_anno_set_placement(VL_ANNO *anno, const VL_SHAPE *placement);
VL_ERROR_CODE VL_anno_set_placement_API(VL_ANNO *anno, const VL_SHAPE *placement);

/* The alignment code 0 to 4; no connection is needed. Setting attaches a
 * zeroed block first, so a refused code (-66) leaves a block with 0.
 * -71; -13. */
VL_ERROR_CODE VL_anno_set_alignment(VL_ANNO *annotation, int32_t alignment);
VL_ERROR_CODE VL_anno_set_alignment_API(VL_ANNO *annotation, int32_t alignment);
/* 0 when the record has no block. -71; -66 for a NULL out-parameter. */
VL_ERROR_CODE VL_anno_get_alignment(const VL_ANNO *annotation, int32_t *alignment);
VL_ERROR_CODE VL_anno_get_alignment_API(const VL_ANNO *annotation, int32_t *alignment);

#ifdef __cplusplus
}
#endif

#endif
