/* The relation language: the compiler (gk_compare.h) and the code run
   against the relation of two shapes. */
#ifndef GK_OPS_RELATION_H
#define GK_OPS_RELATION_H

#include <stdint.h>

#include "gk_compare.h"
#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Relation bits of two shapes; 0x8000 says the relation was computed. */
typedef uint32_t GK_RELATION_WORD;

/* Cells of the relation matrix: the dimension (-1 empty, 0, 1, 2) of the
   intersection of a part of G1 (rows) with a part of G2. */
enum {
  GK_CELL_BB = 0, GK_CELL_BI, GK_CELL_BE,
  GK_CELL_IB, GK_CELL_II, GK_CELL_IE,
  GK_CELL_EB, GK_CELL_EI, GK_CELL_EE,
  GK_RELATION_CELLS
};

/* 1 when the code holds for two shapes of these kinds with this relation
   word and matrix (nine cells), 0 when not; GK_INVALID_KIND for a kind
   other than point, line, simple line or area, GK_FAILURE for malformed
   code. The code is checked whole before it runs; it must end with a 0
   byte within its first 257 bytes. */
int32_t GkEvaluateRelation(GK_SHAPE_KIND first, GK_SHAPE_KIND second, GK_RELATION_WORD word, const int32_t *matrix,
                           const GK_RELATION_CODE *code);

#ifdef __cplusplus
}
#endif

#endif
