/* Growable pointer lists with owned items, and string lists on top of them.
 * These routines record no errors of their own: a failure shows in the
 * result only. */
#ifndef LE_LIST_H
#define LE_LIST_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct List List;

/* Frees one item; `index` is its position in the list. */
typedef void (*LIST_FREE_FUNC)(void *item, int32_t index);
/* Compares through pointers to two item slots (qsort style): 0 for equal,
 * negative or positive for order. ListFind passes the address of its key
 * as the second argument. */
typedef int (*LIST_COMPARE_FUNC)(const void *item_slot, const void *key_slot);

/* Slots of a new list, and the step by which it grows; a list keeps at
 * least one free slot after an add. */
#define LIST_GROWTH 16

/* An empty list without callbacks, whose items are heap blocks freed with
 * free(); NULL when out of memory. */
List *ListNew(void);
/* An empty list whose items are freed through `free_func` (free() when
 * NULL) and compared through `compare_func` (may be NULL). */
List *ListBasicNew(LIST_FREE_FUNC free_func, LIST_COMPARE_FUNC compare_func);

/* Appends `item`: 0, or -12 when the list cannot grow (nothing is added). */
int32_t ListAdd(List *list, void *item);
/* Appends a new heap block of `size` bytes filled with the byte `fill` and
 * returns it; NULL when out of memory (nothing is added). */
void *ListAddNew(List *list, int32_t size, int32_t fill);

int32_t ListGetCount(const List *list);
/* The item at `index`, or NULL outside 0 to count-1. */
void *ListGet(const List *list, int32_t index);
/* The item array (ListGetCount entries); valid until the list changes. */
void **ListGetList(const List *list);
/* Rewinds the cursor of ListGetNext. */
void ListReset(List *list);
/* The item at the cursor, advancing it; NULL at the end. */
void *ListGetNext(List *list);
/* Removes the last item without freeing it and returns it; NULL when empty. */
void *ListPop(List *list);
/* Removes the item at `index`, freeing it when `free_it` is nonzero, and
 * moves the later items down. 0, or -1 for an index outside the list. */
int32_t ListRemove(List *list, int32_t index, int32_t free_it);
/* Frees the item at `index` and leaves a NULL slot (the count stays). */
void ListFreeElt(List *list, int32_t index);
/* Removes the NULL slots, keeping the order of the rest. */
void ListPurgeFreed(List *list);
/* Frees every item; count and cursor go to 0. */
void ListRemoveAll(List *list);
/* Frees every item and the list; NULL is ignored. */
void ListDelete(List *list);

/* The first of the items 0, stride, 2*stride, ... that the compare callback
 * finds equal to `key`, with its index in `*index` (may be NULL); NULL and
 * index -1 when none matches, the list has no compare callback or the
 * stride is below 1. */
void *ListFind(const List *list, const void *key, int32_t stride, int32_t *index);
/* Sorts the items with the compare callback (nothing without one). */
void ListSort(List *list);

/* A list that owns copies of strings, ordered by byte comparison when
 * `case_sensitive` is nonzero, else ignoring ASCII case; NULL items sort
 * first. NULL when out of memory. */
List *StrListNew(int32_t case_sensitive);
/* The free callback of string lists. */
void StrListFreeFunc(void *item, int32_t index);
int str_list_sort_func_case_sens(const void *item_slot, const void *key_slot);
int str_list_sort_func_case_insens(const void *item_slot, const void *key_slot);
/* Appends a copy of `text` (NULL is stored as a NULL item): 1 when the
 * stored item is NULL, else 0, or -12 when out of memory (nothing added). */
int32_t StrListAdd(List *list, const char *text);
/* Sorts `list` in place and returns a new list with the same callbacks
 * holding one copy of each distinct string in sorted order (NULL items
 * left out); NULL when out of memory. */
List *ListReturnUniques(List *list);
/* A new array of ListGetCount copies of the strings (NULL items stay NULL);
 * the caller frees each and the array with free(). NULL when out of
 * memory. */
char **StrListReturnList(const List *list);

#ifdef __cplusplus
}
#endif

#endif
