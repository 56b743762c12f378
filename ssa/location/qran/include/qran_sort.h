/* The street library's in-place sort with a context for the comparison. */
#ifndef QRAN_SORT_H
#define QRAN_SORT_H

#include "qran_export.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Below 0, 0 or above 0 as the first element sorts before, with or after
   the second. */
typedef int (*QRANCompareFunc)(const void *first, const void *second, void *context);

/* Sorts `count` elements of `width` bytes in place (not stably): ranges of
   up to 8 elements by selection, longer ones by partition about their
   middle element, the smaller part first. */
QRAN_EXPORT void qsortex(void *base, size_t count, size_t width, QRANCompareFunc compare,
                         void *context);

#ifdef __cplusplus
}
#endif

#endif
