/* XML index and XML column descriptions. */
#ifndef VLM_XML_RECORDS_H
#define VLM_XML_RECORDS_H

#include "vlm_raster_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Index types. */
#define VL_XML_INDEX_TEMPLATE   1
#define VL_XML_INDEX_DEFINITION 2
#define VL_XML_INDEX_AUTO       3

/* XML index. Tag "XiN". */
typedef struct VL_XMLINDEXINFO {
  char tag[4];
  int32_t index_id;
  int32_t index_type; /* VL_XML_INDEX_* */
  char owner[32];
  char index_name[32];
  char description[64];
  int32_t num_tags;
  VL_XMLTAGINFO *tags; /* owned, or NULL */
} VL_XMLINDEXINFO;

/* Flag bits of an XML column. */
#define VL_XML_COLUMN_LOAD_ONLY    1
#define VL_XML_COLUMN_UNCOMPRESSED 2
#define VL_XML_COLUMN_BLOB         4
#define VL_XML_COLUMN_CLOB         8
#define VL_XML_COLUMN_NCLOB        16

/* XML column. */
typedef struct VL_XMLCOLUMNINFO {
  char tag[4];
  int32_t column_id;
  char table[226]; /* qualified by its owner */
  char column[32];
  char config_keyword[32];
  int32_t minimum_id;
  VL_XMLINDEXINFO *index; /* owned, or NULL */
  int32_t flags;          /* VL_XML_COLUMN_* */
} VL_XMLCOLUMNINFO;

#ifdef __cplusplus
}
#endif

#endif
