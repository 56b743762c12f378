/* An XML document held in memory. */
#ifndef VLM_XMLDOC_H
#define VLM_XMLDOC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VL_XMLDOC {
  char tag[4]; /* "XdN" while valid */
  int32_t doc_id;
  int32_t length;   /* bytes of text, no terminating NUL */
  int32_t capacity; /* bytes of the owned text buffer; 0: text not owned */
  char *text;       /* heap memory when owned */
} VL_XMLDOC;

#ifdef __cplusplus
}
#endif

#endif
