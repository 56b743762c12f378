/* Layer records: the layer itself, its statistics, its spatial-index
 * statistics and its locks. */
#ifndef VLM_LAYERINFO_H
#define VLM_LAYERINFO_H

#include "gk_types.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bounds of an empty extent: minima hold the first, maxima its negation. */
#define VL_EMPTY_EXTENT 9.999e35

/* Z and measure extent in plane units. */
typedef struct VL_ZMEXTENT {
  double minz;
  double minm;
  double maxz;
  double maxm;
} VL_ZMEXTENT;

/* Bits of VL_LAYERINFO.eflags; the storage kind is in the top byte. */
#define VL_LAYER_64BIT_PRECISION 0x80
#define VL_LAYER_NO_AUTOLOCKING  0x20000
#define VL_LAYER_LOAD_ONLY       0x100000
/* Bit of VL_LAYERINFO.layer_mask. */
#define VL_LAYER_DEFAULT_PRECISION 0x4

/* Tag "LaY" while valid. */
typedef struct VL_LAYERINFO {
  char tag[4];
  int32_t layer_id;
  VL_ENVELOPE envelope; /* empty: VL_EMPTY_EXTENT minima, its negation maxima */
  char description[64];
  double grid_sizes[3];
  int32_t eflags;
  char database[32];
  char owner[32];
  char table[160];
  char spatial_column[32];
  int32_t cdate; /* seconds since 1970 */
  int32_t privileges;
  char layer_config[32];
  int32_t optimal_array_size;
  int32_t stats_date;
  uint32_t minimum_id;
  VL_COORDREF *coordref; /* owned */
  int32_t layer_mask;
  int32_t base_layer_id;
  VL_ZMEXTENT zm_extent;
} VL_LAYERINFO;

typedef struct VL_LAYER_STATS {
  int32_t layer_id;
  int32_t NILs;
  int32_t POINTs;
  int32_t MultiPOINTs;
  int32_t LINEs;
  int32_t MultiLINEs;
  int32_t SIMPLE_LINEs;
  int32_t MultiSIMPLE_LINEs;
  int32_t AREAs;
  int32_t MultiAREAs;
  int32_t TotalFeatures;
  VL_ENVELOPE bounds;
  int32_t lastModified;
  int32_t minFid;
  int32_t maxFid;
  int32_t minPoints;
  int32_t maxPoints;
  double minArea;
  double maxArea;
  double minLength;
  double maxLength;
  double averagePoints;
  double averageArea;
  double averageLength;
} VL_LAYER_STATS;

typedef struct VL_GRID_STATS {
  int32_t features;
  int32_t indexRecords;
  int32_t groupCounts[8];
  int32_t maxFPG;
  int32_t gridCells;
  int32_t featuresInside1;
} VL_GRID_STATS;

typedef struct VL_SI_STATS {
  char table[226];
  char column[32];
  int32_t nGrids;
  VL_GRID_STATS grids[3];
} VL_SI_STATS;

typedef struct VL_LAYER_LOCKS {
  char username[36];
  int32_t lock_type;
  VL_ENVELOPE bounds;
} VL_LAYER_LOCKS;

/* Releases a layer list: one block of `count` record pointers followed by
 * the records (allocated with malloc), each with its own coordinate
 * reference. A count below 1 or a NULL list does nothing. Not traced. */
void VL_layer_free_info_list(int32_t count, VL_LAYERINFO **list);
void VL_layer_free_info_list_API(int32_t count, VL_LAYERINFO **list);

#ifdef __cplusplus
}
#endif

#endif
