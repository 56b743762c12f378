/* Working state of the overlay of two lines: per-vertex marks, the cut
   points found on segments, and the pieces cut from each line. */
#ifndef GK_OPS_LOVERLAY_WORK_H
#define GK_OPS_LOVERLAY_WORK_H

#include <cstdint>
#include <vector>

#include "gk_types.h"
#include "shape/gks_staging.h"

namespace gkops::loverlay {

/* Kinds of cut points. */
enum : uint8_t { kStretchEnd = 0, kCrossing = 1, kStretchStart = 2 };

/* Contact bits of a vertex of A. */
enum : uint8_t { kTouches = 1, kEndsStretch = 2 };

/* A point of one line with its z and measure (-1: none). */
struct Vertex {
  GkSysPoint p;
  int64_t z;
  int64_t m;
};

struct Cut {
  int32_t segment; /* index of the segment's first point */
  GkSysPoint p;
  int64_t z;
  int64_t m;
  bool zKnown; /* z fixed where the cut was found (3D mode) */
  int32_t count;
  uint8_t kind;
};

struct Line {
  const GkShape *shape = nullptr;
  GkStagedShape staged{};
  std::vector<uint8_t> sharedMark; /* kStretchStart where a shared stretch starts */
  std::vector<int32_t> shareCount;
  std::vector<uint8_t> contact; /* A only */
  std::vector<bool> touchedPath;
  std::vector<Cut> cuts;

  ~Line();
  bool hasZ() const { return shape->zValues != nullptr; }
  bool hasM() const { return shape->mValues != nullptr; }
  int64_t z(int32_t i) const { return hasZ() ? shape->zValues[i] : 0; }
  int64_t m(int32_t i) const { return hasM() ? shape->mValues[i] : -1; }
  Vertex vertex(int32_t i) const { return {shape->points[i], z(i), m(i)}; }
};

/* Marks both lines from every pair of segments whose boxes meet.
   GK_INTEGRITY_ERROR for a zero-length segment at a shared point in 3D. */
GK_ERROR_CODE findContacts(Line &a, Line &b, bool threeD);

/* Gives every cut its z and measure and sorts the cuts of each line along
   its segments. */
void completeCuts(Line &line, bool threeD);

/* The pieces of one line of the wanted class (shared or own), separators
   (-1, 0) between pieces that do not join. */
std::vector<Vertex> linePieces(const Line &line, bool shared, bool threeD);

} // namespace gkops::loverlay

#endif
