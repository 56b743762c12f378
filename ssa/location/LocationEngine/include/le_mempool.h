/* Page-based memory pools, whose blocks live until the pool is emptied or
 * freed, and arrays of fixed-size elements on top of them. Failures are
 * recorded on the active engine instance. */
#ifndef LE_MEMPOOL_H
#define LE_MEMPOOL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MemoryPool MemoryPool;

/* An empty pool whose pages hold `page_size` bytes (at least 1). 0; -65
 * for a NULL `out`; -66 for a page size below 1; -12 when out of memory. */
int32_t MemoryPool_create(MemoryPool **out, int32_t page_size);
/* The next `size` bytes of the current page, or of a new zeroed page of
 * max(size, page size) bytes when they do not fit (the rest of the old
 * page is abandoned). 0; -65 for a NULL pool or `out`; -66 for a negative
 * size; -12 when out of memory. */
int32_t MemoryPool_new_no_align(MemoryPool *pool, int32_t size, void **out);
/* The same, starting at the next multiple of 4 of the page. */
int32_t MemoryPool_new(MemoryPool *pool, int32_t size, void **out);
/* A copy of `text` with its NUL ("" for NULL). */
int32_t MemoryPool_strdup(MemoryPool *pool, const char *text, char **out);
/* Frees every page; the pool is as just created. NULL is ignored. */
void MemoryPool_empty(MemoryPool *pool);
/* Frees the pages and the pool. NULL is ignored. */
void MemoryPool_free(MemoryPool *pool);
/* Pages times the page size. */
int64_t MemoryPool_get_memory_used(const MemoryPool *pool);
/* Bytes handed out. */
int64_t MemoryPool_get_memory_allocated(const MemoryPool *pool);

/* A pool of elements of `element_size` bytes whose pages hold the largest
 * multiple of it not above `page_size` (one element at least). 0; -65 for
 * a NULL `out`; -66 for an element size below 1; -12. */
int32_t MemoryArray_create(MemoryPool **out, int32_t element_size, int32_t page_size);
/* A new zeroed element and its index (either out argument may be NULL).
 * 0; -1 for a pool that is not an array; -65 for a NULL array; -12. */
int32_t MemoryArray_new_elt(MemoryPool *array, void **out, int32_t *index);
/* The element `index`, or NULL outside 0 to size-1. */
void *MemoryArray_elt(const MemoryPool *array, int32_t index);
/* The number of elements. */
int32_t MemoryArray_get_size(const MemoryPool *array);

#ifdef __cplusplus
}
#endif

#endif
