/* Description of an export file that a stream reads or writes instead of
 * the worker. */
#ifndef VLM_FILEINFO_H
#define VLM_FILEINFO_H

#include "vlm_layerinfo.h"
#include "vlm_table_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Object types of a file description; 0 is unset. */
#define VL_FILEINFO_OBJECT_TYPE_EXPORT_FMT 1
#define VL_FILEINFO_OBJECT_TYPE_SHAPEFILE  2
#define VL_FILEINFO_OBJECT_TYPE_COVERAGE   3

/* An open export file, owned by the export file layer. */
typedef struct VL_VLMXINFO VL_VLMXINFO;

/* Tag "ExF" while valid. */
typedef struct VL_FILEINFO {
  char tag[4];
  char name[512]; /* path name, at most 511 characters */
  int32_t io_mode;
  int32_t file_type;      /* VL_FILEINFO_OBJECT_TYPE_*, or 0 */
  int32_t file_version;   /* major release of the export file */
  char feat_class[128];   /* entity types as letters */
  int32_t lyr_eflags;     /* the entity flags feat_class encodes */
  VL_LAYERINFO layerinfo; /* owns its coordinate reference */
  int16_t num_columns;
  VL_COLUMN_DEF *column_defs;  /* owned, num_columns entries */
  VL_VLMXINFO *extfile_handle; /* the open file, or NULL */
} VL_FILEINFO;

#ifdef __cplusplus
}
#endif

#endif
