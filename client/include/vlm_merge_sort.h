/* External merge sort of fixed-size records through temporary files. */
#ifndef VLM_MERGE_SORT_H
#define VLM_MERGE_SORT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Returns how many records it put into `buffer` (at most `max_records`). */
typedef int32_t (*VLS_SORT_READ)(void *context, void *buffer, int32_t max_records);
/* Takes `count` sorted records; negative on failure. */
typedef int32_t (*VLS_SORT_WRITE)(void *context, const void *buffer, int32_t count);
/* As for qsort: 1 or more when the first record is the greater. */
typedef int (*VLS_SORT_COMPARE)(const void *first, const void *second);

/* Reads `record_count` records of `record_size` bytes, sorts them in runs
 * of `run_budget` bytes, merges up to `merge_width` (2 to 10) runs at a
 * time in `merge_budget` bytes and hands the result to `write` in order.
 * Temporary files go to `temp_folder` and are always removed.
 * 0; -1 when a temporary file fails or `write` fails during a merge;
 * the negative result of `write` when everything fitted in one run;
 * -2 when memory runs out or a size is below 1; -3 when `read` delivers
 * nothing before all records are read. */
int32_t VLS_MergeSort(VLS_SORT_COMPARE compare, const char *temp_folder, void *input_context,
                      VLS_SORT_READ read, void *output_context, VLS_SORT_WRITE write,
                      int32_t record_size, int32_t record_count, int32_t run_budget,
                      int32_t merge_budget, int32_t merge_width);

#ifdef __cplusplus
}
#endif

#endif
