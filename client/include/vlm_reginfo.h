/* Table registration record. */
#ifndef VLM_REGINFO_H
#define VLM_REGINFO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Registration flags: row-id kind in the low two bits, then kinds. */
#define VL_REG_ROWID_SYSTEM   1
#define VL_REG_ROWID_USER     2
#define VL_REG_ROWID_NONE     3
#define VL_REG_LAYER          0x4
#define VL_REG_MULTIVERSION   0x8
#define VL_REG_ROW_LOCKS      0x20
#define VL_REG_RASTER         0x40
#define VL_REG_VIEW           0x80
#define VL_REG_LOCATOR        0x100
#define VL_REG_HIDDEN         0x800
#define VL_REG_XML            0x2000
#define VL_REG_INTERIOR_EDITS 0x8000

/* Tag "ReG" while valid. */
typedef struct VL_REGINFO {
  char tag[4];
  int32_t reg_id;
  char database[32];
  char owner[32];
  char table_name[160];
  char rowid_column[32];
  char description[64];
  int32_t flags;
  uint32_t registration_date; /* seconds since 1970 */
  int32_t privileges;
  char config_keyword[32];
  uint32_t minimum_id;
  char imv_view_name[160];
} VL_REGINFO;

#ifdef __cplusplus
}
#endif

#endif
