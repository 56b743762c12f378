/* Large-object values of the public interface besides VL_BLOB_INFO
 * (vlm_row.h): character and national character large objects. The
 * length counts bytes; 0 stands for NULL. A buffer handed in must come
 * from malloc: it is grown with realloc when the value is longer. */
#ifndef VLM_LOB_INFO_H
#define VLM_LOB_INFO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VL_CLOB_INFO {
  int32_t clob_length;
  char *clob_buffer;
} VL_CLOB_INFO;

/* 16-bit characters in host byte order. */
typedef struct VL_NCLOB_INFO {
  int32_t nclob_length;
  uint16_t *nclob_buffer;
} VL_NCLOB_INFO;

#ifdef __cplusplus
}
#endif

#endif
