/* The staged form of a line or area shape: paths and rings, monotone chains
   of segments and blocks of chains, each with a box in system units. The
   records point into the shape's own point array, which must not change
   while the staged form is in use. */
#ifndef GKS_STAGING_H
#define GKS_STAGING_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Direction class of a segment: 0..3 by quadrant, 4 and 5 vertical (equal
   x and y; z going down, or not). */
typedef uint16_t GK_CHAIN_CLASS;

/* Most chains in one block. */
#define GK_CHAINS_PER_BLOCK 31

typedef struct GkStagedChain {
  const GkSysPoint *firstPoint;
  const GkSysPoint *lastPoint; /* the next chain of the ring starts here */
  GK_CHAIN_CLASS chainClass;
  uint16_t ring; /* index of the ring record */
} GkStagedChain;

typedef struct GkStagedBlock {
  GkStagedChain *chainBegin;
  GkStagedChain *chainEnd;
  int64_t minX;
  int64_t minY;
  int64_t maxX;
  int64_t maxY;
} GkStagedBlock;

/* Ring kinds and touch flags are left to verification. */
enum { GK_RING_DISCARDED = 0, GK_RING_HOLE = 1, GK_RING_OUTER = 2 };

typedef struct GkStagedRing {
  GkSysPoint *firstPoint;
  GkSysPoint *lastPoint;
  GkStagedChain *chainBegin;
  GkStagedChain *chainEnd;
  GkStagedBlock *blockBegin;
  GkStagedBlock *blockEnd;
  double area; /* signed, square system units; 0 for paths */
  int64_t minX;
  int64_t minY;
  int64_t maxX;
  int64_t maxY;
  uint16_t part;
  uint16_t index;
  uint16_t ringKind;
  uint16_t touchFlags;
} GkStagedRing;

typedef struct GkStagedShape {
  GkShape *shape;
  void *work; /* owned; release with free() */
  GkStagedChain *chains;
  GkStagedChain *chainsEnd;
  GkStagedBlock *blocks;
  GkStagedBlock *blocksEnd;
  GkStagedRing *rings;
  GkStagedRing *ringsEnd;
  uint32_t partCount;
  uint32_t ringCount;
  uint32_t chainCount;
  uint32_t blockCount;
} GkStagedShape;

/* One pair of segments whose boxes meet; each segment is given by its first
   point and runs to the next. */
typedef struct GkCompareHit {
  const GkSysPoint *segmentA;
  const GkSysPoint *segmentB;
  GkStagedRing *ringA;
  GkStagedRing *ringB;
  GkStagedShape *stagedA;
  GkStagedShape *stagedB;
  void *userData;
} GkCompareHit;

typedef int32_t (*GkCompareCallback)(GkCompareHit *hit);

/* staged is zeroed with its shape set; filter is null or min x, min y,
   max x, max y: chains whose box misses it are left out. */
GK_ERROR_CODE GksStageShape(GkStagedShape *staged, const int64_t *filter);
/* Builds chains and blocks for the ring records already in staged; the
   space from staged->chains on holds them. */
GK_ERROR_CODE GksParsePaths(GkStagedShape *staged, const int64_t *filter);

/* Calls back for every segment pair of a and b whose boxes meet; the first
   non-zero result ends the walk and is returned. */
int32_t GksCompareShapes(GkStagedShape *a, GkStagedShape *b, GkCompareCallback callback,
                         int32_t includeVertical, void *userData);
/* The same walk for the one pair of rings in hit. */
int32_t GksCompareShells(GkCompareHit *hit, int32_t includeVertical, GkCompareCallback callback,
                         void *userData);

/* point is x and y in system units. */
int32_t GksPointInShell(const int64_t *point, const GkStagedRing *ring);
int32_t GksPointInArea(const int64_t *point, const GkStagedShape *staged);
/* Reverses the points strictly between the ring's first and last point. */
void GksReverseShell(GkStagedRing *ring);

#ifdef __cplusplus
}
#endif

#endif
