/* Status codes shared by every library of the system, and the extended
 * error record that connections, streams and the DBMS layer keep. */
#ifndef VLM_ERROR_H
#define VLM_ERROR_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 0 is success, -1 to -410 are errors, -1000 to -1014 are warnings. */
typedef int32_t VL_ERROR_CODE;

#define VL_SUCCESS       0
#define VL_FINISHED      (-4) /* normal end of a fetch or locate loop */
#define VL_INDEX_EXISTS  (-63)
#define VL_INDEX_NOEXIST (-64)

/* Internal out-of-memory value without a text; turned into -13 before a
 * public caller sees it. */
#define VLS_NO_MEMORY_INTERNAL (-999)

#define VL_ERROR_MSG1_SIZE 512
#define VL_ERROR_MSG2_SIZE 4096

/* The extended error record; the same layout on client, worker and DBMS layer. */
typedef struct {
  int32_t vlm_error;                 /* status code */
  int32_t ext_error;                 /* the database's own error code, 0 when none */
  char err_msg1[VL_ERROR_MSG1_SIZE]; /* database message or the text of vlm_error */
  char err_msg2[VL_ERROR_MSG2_SIZE]; /* statement or context of the failure */
} VL_ERROR;

/* The message text of a status code, or NULL when the code has none
 * (anything outside 0..-410 and -1000..-1014). */
const char *VLS_error_text(VL_ERROR_CODE code);

/* The status that stands for a geometry library error code; unknown codes
 * give -1 and -2018 (out of memory) gives -999. */
VL_ERROR_CODE VLS_map_shape_error_to_vlm(int32_t shape_error);
/* The same for a public caller: out of memory is -13. */
VL_ERROR_CODE VLS_map_shape_error_to_client(int32_t shape_error);

#ifdef __cplusplus
}
#endif

#endif
