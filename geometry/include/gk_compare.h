/* Relation texts such as "G1 TOUCH G2" compiled to relation code, for the
   client's spatial filters and the engine's relation test. */
#ifndef GK_COMPARE_H
#define GK_COMPARE_H

#include <stdint.h>

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One byte of relation code; a code ends with opcode 28 and a 0 byte. */
typedef uint8_t GK_RELATION_CODE;

/* Compiles `text` into a new code that the caller frees with free(). */
GK_ERROR_CODE GkCompareCompile(const char *text, GK_RELATION_CODE **code);

/* 2 when the code holds a pattern with dimensions, else 1 (also for a
   null or malformed code). */
int32_t GkCodeRelease(const GK_RELATION_CODE *code);

#ifdef __cplusplus
}
#endif

#endif
