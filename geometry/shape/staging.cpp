// Staging a line or area shape into paths or rings, monotone chains and
// blocks of chains.
#include "shape/gks_staging.h"

#include <algorithm>
#include <cstdlib>

#include "ops/gmath.h"
#include "shape/chain_walk.h"
#include "shape/gks_parts.h"
#include "shape/gks_shape.h"

namespace {

constexpr int64_t kEmptyMin = INT64_MAX;


// Builds the ring records of every part into staged->rings.
GK_ERROR_CODE build_rings(GkStagedShape *staged, size_t room) {
  GkShape *shape = staged->shape;
  const bool area = GksIsAreaKind(shape->kind);
  GkStagedRing *ring = staged->rings;
  GkPointRef *index = nullptr;
  int32_t indexLength = 0;
  uint16_t part = 0;
  GK_ERROR_CODE rc = GK_SUCCESS;

  auto add = [&](int32_t first, int32_t last, double ringArea) {
    if (static_cast<size_t>(ring - staged->rings) == room) return false;
    *ring = GkStagedRing{};
    ring->firstPoint = shape->points + first;
    ring->lastPoint = shape->points + last;
    ring->area = ringArea;
    ring->part = part;
    ring->index = static_cast<uint16_t>(ring - staged->rings);
    ++ring;
    return true;
  };

  for (int32_t first = 0; first < shape->numPoints && rc == GK_SUCCESS;) {
    const int32_t size = GksShapeGetPartSize(shape, first);
    const int32_t last = first + size - 1;
    if (size > 1 && !area) {
      if (!add(first, last, 0.0)) rc = GK_FAILURE;
    } else if (size > 1) {
      const bool useIndex =
          size > GK_SORTED_INDEX_THRESHOLD &&
          GksShapeSortPointArray(shape, first, last, &index, &indexLength) == GK_SUCCESS;
      for (int32_t start = first; start <= last && rc == GK_SUCCESS;) {
        int32_t ringSize = 0;
        if (useIndex) ringSize = GksShapeGetSubPartSize(shape, start, last, index, indexLength);
        if (ringSize == 0) ringSize = GksShapeGetSubPartSize(shape, start, last, nullptr, 0);
        if (ringSize == 0) {
          rc = GK_INTEGRITY_ERROR;
          break;
        }
        const int32_t end = start + ringSize - 1;
        const double ringArea = GksShellArea(shape->points + start, shape->points + end);
        if (start == first ? !(ringArea > 0.0) : !(ringArea < 0.0)) {
          rc = GK_INTEGRITY_ERROR;
        } else if (!add(start, end, ringArea)) {
          rc = GK_FAILURE;
        }
        start = end + 1;
      }
    }
    first = last + 2;
    ++part;
  }
  std::free(index);
  staged->ringsEnd = ring;
  staged->ringCount = static_cast<uint32_t>(ring - staged->rings);
  return rc;
}

void extend_box(int64_t *box, const GkSysPoint *p) {
  box[0] = std::min(box[0], p->x);
  box[1] = std::min(box[1], p->y);
  box[2] = std::max(box[2], p->x);
  box[3] = std::max(box[3], p->y);
}

bool box_misses(const int64_t *box, const int64_t *filter) {
  return box[0] > filter[2] || box[1] > filter[3] || box[2] < filter[0] || box[3] < filter[1];
}

// Whether a record fits before limit (no limit when null).
template <typename T>
bool fits(const T *record, const void *limit) {
  return limit == nullptr ||
         reinterpret_cast<const char *>(record + 1) <= static_cast<const char *>(limit);
}

// Chains and blocks of the rings already in staged, written from
// staged->chains on and never past limit.
GK_ERROR_CODE parse_paths(GkStagedShape *staged, const int64_t *filter, const void *limit) {
  const GkShape *shape = staged->shape;
  const int64_t *zs = shape->zValues;
  GkStagedChain *chain = staged->chains;
  for (GkStagedRing *ring = staged->rings; ring != staged->ringsEnd; ++ring) {
    ring->chainBegin = chain;
    for (const GkSysPoint *p = ring->firstPoint; p < ring->lastPoint;) {
      const int64_t *z = zs != nullptr ? zs + (p - shape->points) : nullptr;
      const GK_CHAIN_CLASS cls = gks::segment_class(p, z);
      if (cls >= 4 && zs == nullptr) return GK_FAILURE;
      const GkSysPoint *q = p + 1;
      while (q < ring->lastPoint &&
             gks::segment_class(q, z != nullptr ? z + (q - p) : nullptr) == cls) {
        ++q;
      }
      int64_t box[4] = {kEmptyMin, kEmptyMin, INT64_MIN, INT64_MIN};
      extend_box(box, p);
      extend_box(box, q);
      if (filter == nullptr || !box_misses(box, filter)) {
        if (!fits(chain, limit)) return GK_FAILURE;
        *chain++ = GkStagedChain{p, q, cls, ring->index};
      }
      p = q;
    }
    ring->chainEnd = chain;
  }
  staged->chainsEnd = chain;
  staged->chainCount = static_cast<uint32_t>(chain - staged->chains);

  GkStagedBlock *block = staged->blocks = reinterpret_cast<GkStagedBlock *>(chain);
  for (GkStagedRing *ring = staged->rings; ring != staged->ringsEnd; ++ring) {
    ring->blockBegin = block;
    int64_t ringBox[4] = {kEmptyMin, kEmptyMin, 0, 0};
    for (GkStagedChain *c = ring->chainBegin; c != ring->chainEnd;) {
      if (!fits(block, limit)) return GK_FAILURE;
      GkStagedChain *end = c + std::min<ptrdiff_t>(GK_CHAINS_PER_BLOCK, ring->chainEnd - c);
      int64_t box[4] = {kEmptyMin, kEmptyMin, INT64_MIN, INT64_MIN};
      for (GkStagedChain *k = c; k != end; ++k) {
        extend_box(box, k->firstPoint);
        extend_box(box, k->lastPoint);
      }
      *block++ = GkStagedBlock{c, end, box[0], box[1], box[2], box[3]};
      if (c == ring->chainBegin) {
        std::copy(box, box + 4, ringBox);
      } else {
        ringBox[0] = std::min(ringBox[0], box[0]);
        ringBox[1] = std::min(ringBox[1], box[1]);
        ringBox[2] = std::max(ringBox[2], box[2]);
        ringBox[3] = std::max(ringBox[3], box[3]);
      }
      c = end;
    }
    ring->blockEnd = block;
    ring->minX = ringBox[0];
    ring->minY = ringBox[1];
    ring->maxX = ringBox[2];
    ring->maxY = ringBox[3];
  }
  staged->blocksEnd = block;
  staged->blockCount = static_cast<uint32_t>(block - staged->blocks);
  return GK_SUCCESS;
}

void repair_multipart_bit(GkShape *shape, uint32_t parts) {
  if ((shape->kind & GK_SHAPE_MULTIPART) && parts < 2) {
    shape->kind = static_cast<GK_SHAPE_KIND>(shape->kind & ~GK_SHAPE_MULTIPART);
  } else if (!(shape->kind & GK_SHAPE_MULTIPART) && parts > 1) {
    shape->kind = static_cast<GK_SHAPE_KIND>(shape->kind | GK_SHAPE_MULTIPART);
  }
}

}  // namespace

extern "C" {

GK_ERROR_CODE GksStageShape(GkStagedShape *staged, const int64_t *filter) {
  GkShape *shape = staged->shape;
  const unsigned family = GksKindFamily(shape->kind);
  if (family != GK_SHAPE_LINE && family != GK_SHAPE_SIMPLE_LINE && family != GK_SHAPE_AREA) {
    return GK_FAILURE;
  }
  GkPathCounts counts;
  GK_ERROR_CODE rc = GksCalcShapePaths(shape, &counts);
  if (rc != GK_SUCCESS) return rc;
  repair_multipart_bit(shape, counts.parts);

  const size_t rings = std::max(counts.rings, counts.parts);
  const size_t blocks = counts.chains / 30 + rings;
  const size_t bytes = rings * sizeof(GkStagedRing) + counts.chains * sizeof(GkStagedChain) +
                       blocks * sizeof(GkStagedBlock);
  staged->work = std::calloc(1, std::max<size_t>(bytes, 1));
  if (staged->work == nullptr) return GK_OUT_OF_MEMORY;

  staged->rings = static_cast<GkStagedRing *>(staged->work);
  staged->partCount = counts.parts;
  rc = build_rings(staged, rings);
  if (rc == GK_SUCCESS) {
    staged->chains = reinterpret_cast<GkStagedChain *>(staged->ringsEnd);
    rc = parse_paths(staged, filter, static_cast<char *>(staged->work) + bytes);
  }
  if (rc != GK_SUCCESS) {
    std::free(staged->work);
    staged->work = nullptr;
  }
  return rc;
}

GK_ERROR_CODE GksParsePaths(GkStagedShape *staged, const int64_t *filter) {
  return parse_paths(staged, filter, nullptr);
}

}  // extern "C"
