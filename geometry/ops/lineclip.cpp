/* The entries of the line clipper: pieces through a callback, pieces as
   shapes through an add function, and the inside/outside overlay. */
#include "ops/lineclip.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "ops/envelope_util.h"
#include "ops/lineclip_engine.h"
#include "shape/gks_shape.h"
#include "shape/gks_verify.h"

using gkops::LineClipper;

namespace {

GK_ERROR_CODE pieceIntoShape(const std::vector<GkSysPoint3M> &piece, GK_SHAPE_KIND lineKind, GkShape &shape) {
  const int32_t count = static_cast<int32_t>(piece.size());
  if (count > shape.capacity) return GK_TOO_MANY_POINTS;
  for (int32_t i = 0; i < count; ++i) {
    shape.points[i] = {piece[i].x, piece[i].y};
    if (shape.zValues) shape.zValues[i] = piece[i].z;
    if (shape.mValues) shape.mValues[i] = piece[i].m;
  }
  shape.numPoints = count;
  shape.kind = (lineKind & 0xff) == GK_SHAPE_LINE ? GK_SHAPE_LINE : GK_SHAPE_SIMPLE_LINE;
  GksShapeSetCalcFlags(&shape, 0);
  return GK_SUCCESS;
}

size_t roundUp(size_t value, size_t step) { return (value + step - 1) / step * step; }

/* Bytes of one result shape: record, points, then z values and measures
   when the line has them. */
size_t shapeBytes(const GkShape &line, size_t points) {
  size_t bytes = sizeof(GkShape) + points * sizeof(GkSysPoint);
  if (line.zValues) bytes += points * sizeof(int64_t);
  if (line.mValues) bytes += points * sizeof(int64_t);
  return roundUp(bytes, sizeof(GkShape));
}

/* Lays out a shape record with its arrays at `at`, for `points` entries. */
GkShape *placeShape(char *at, const GkShape &line, size_t points) {
  GkShape *shape = reinterpret_cast<GkShape *>(at);
  std::memcpy(shape->tag, "HiL", 4);
  char *next = at + sizeof(GkShape);
  shape->points = reinterpret_cast<GkSysPoint *>(next);
  next += points * sizeof(GkSysPoint);
  if (line.zValues) {
    shape->zValues = reinterpret_cast<int64_t *>(next);
    next += points * sizeof(int64_t);
  }
  if (line.mValues) shape->mValues = reinterpret_cast<int64_t *>(next);
  shape->capacity = static_cast<int32_t>(points);
  shape->kind = line.kind;
  return shape;
}

/* The line apart from the area: a copy of it is the outside piece. */
GK_ERROR_CODE copyLine(const GkShape &line, GksOverlayResult &result) {
  const size_t n = static_cast<size_t>(line.numPoints);
  char *block = static_cast<char *>(std::calloc(1, shapeBytes(line, n)));
  if (block == nullptr) return GK_OUT_OF_MEMORY;
  GkShape *copy = placeShape(block, line, n);
  GkSysPoint *points = copy->points;
  int64_t *z = copy->zValues, *m = copy->mValues;
  *copy = line;
  copy->points = points;
  copy->zValues = z;
  copy->mValues = m;
  copy->capacity = line.numPoints;
  std::memcpy(points, line.points, n * sizeof(GkSysPoint));
  if (z) std::memcpy(z, line.zValues, n * sizeof(int64_t));
  if (m) std::memcpy(m, line.mValues, n * sizeof(int64_t));
  result = {block, nullptr, copy, nullptr};
  return GK_SUCCESS;
}

/* Pieces of the both-sides walk, each led by its marker point. */
struct Collected {
  std::vector<GkSysPoint3M> points;
  bool inside = false, outside = false;
  GK_ERROR_CODE failure = GK_SUCCESS;
};

void collectPiece(void *context, const GkSysPoint3M *piece, int32_t count) {
  Collected &c = *static_cast<Collected *>(context);
  if (c.failure != GK_SUCCESS || count < 1) return;
  if (piece[0].x == GK_PIECE_INSIDE)
    c.inside = true;
  else if (piece[0].x == GK_PIECE_OUTSIDE)
    c.outside = true;
  else {
    c.failure = GK_FAILURE;
    return;
  }
  c.points.insert(c.points.end(), piece, piece + count);
}

/* Points and pieces of one side in the collected list. */
void measureSide(const Collected &c, int64_t marker, size_t &points, size_t &pieces) {
  points = pieces = 0;
  bool in = false;
  for (const GkSysPoint3M &p : c.points) {
    if (p.x == GK_PIECE_INSIDE || p.x == GK_PIECE_OUTSIDE) {
      in = p.x == marker;
      pieces += in ? 1 : 0;
    } else if (in) {
      ++points;
    }
  }
}

/* Writes the pieces of one side into `shape`, a separator between two. */
void fillSide(const Collected &c, int64_t marker, GkShape &shape) {
  int32_t n = 0;
  bool in = false;
  for (const GkSysPoint3M &p : c.points) {
    if (p.x == GK_PIECE_INSIDE || p.x == GK_PIECE_OUTSIDE) {
      in = p.x == marker;
      if (in && n > 0) {
        shape.points[n] = {-1, 0};
        if (shape.zValues) shape.zValues[n] = 0;
        if (shape.mValues) shape.mValues[n] = 0;
        ++n;
      }
      continue;
    }
    if (!in) continue;
    shape.points[n] = {p.x, p.y};
    if (shape.zValues) shape.zValues[n] = p.z;
    if (shape.mValues) shape.mValues[n] = p.m;
    ++n;
  }
  shape.numPoints = n;
}

GK_ERROR_CODE assembleSides(const GkShape &line, const Collected &c, GksOverlayResult &result) {
  size_t insidePoints, insidePieces, outsidePoints, outsidePieces;
  measureSide(c, GK_PIECE_INSIDE, insidePoints, insidePieces);
  measureSide(c, GK_PIECE_OUTSIDE, outsidePoints, outsidePieces);
  const size_t insideRoom = insidePoints + insidePieces, outsideRoom = outsidePoints + outsidePieces;
  const size_t insideBytes = c.inside ? shapeBytes(line, insideRoom) : 0;
  const size_t bytes = insideBytes + (c.outside ? shapeBytes(line, outsideRoom) : 0);
  char *block = static_cast<char *>(std::calloc(1, bytes));
  if (block == nullptr) return GK_OUT_OF_MEMORY;
  result.block = block;
  if (c.inside) {
    result.both = placeShape(block, line, insideRoom);
    fillSide(c, GK_PIECE_INSIDE, *result.both);
  }
  if (c.outside) {
    result.firstOnly = placeShape(block + insideBytes, line, outsideRoom);
    fillSide(c, GK_PIECE_OUTSIDE, *result.firstOnly);
  }
  for (GkShape *shape : {result.both, result.firstOnly}) {
    if (shape == nullptr) continue;
    GK_ERROR_CODE rc = GksShapeVerify(shape);
    if (rc == GK_SELF_INTERSECTION && (line.kind & 0xff) == GK_SHAPE_SIMPLE_LINE) {
      /* Cut points rounded to the grid can make pieces of a simple line
         meet or run along one another: they are handed out as a line. */
      fillSide(c, shape == result.both ? GK_PIECE_INSIDE : GK_PIECE_OUTSIDE, *shape);
      shape->kind = GK_SHAPE_LINE;
      rc = GksShapeVerify(shape);
    }
    if (rc != GK_SUCCESS) {
      std::free(block);
      result = {nullptr, nullptr, nullptr, nullptr};
      return rc;
    }
  }
  return GK_SUCCESS;
}

} // namespace

extern "C" {

int32_t GksClipLineToArea(const GkShape *area, const GkShape *line, GkClipPieceCallback callback, GkAddPieceFunction add,
                          void *context, GkShape *pieceShape, int32_t bothSides) {
  if (area == nullptr || line == nullptr || (callback == nullptr && add == nullptr)) return GK_NULL_ARGUMENT;
  if (area->points == nullptr || line->points == nullptr) return GK_NULL_ARGUMENT;
  if (!(area->kind & GK_SHAPE_AREA)) return GK_INVALID_KIND;
  const int family = line->kind & 0xff;
  if (family != GK_SHAPE_LINE && family != GK_SHAPE_SIMPLE_LINE && family != GK_SHAPE_AREA) return GK_NULL_ARGUMENT;
  if (callback == nullptr && (pieceShape == nullptr || pieceShape->points == nullptr)) return GK_NULL_ARGUMENT;

  const gkops::PieceSink sink = [&](const std::vector<GkSysPoint3M> &piece) -> GK_ERROR_CODE {
    if (callback != nullptr) {
      callback(context, piece.data(), static_cast<int32_t>(piece.size()));
      return GK_SUCCESS;
    }
    const GK_ERROR_CODE rc = pieceIntoShape(piece, line->kind, *pieceShape);
    if (rc != GK_SUCCESS) return rc;
    if (GksShapeVerify(pieceShape) == GK_SUCCESS) add(context, pieceShape); /* a degenerate piece is dropped */
    return GK_SUCCESS;
  };
  try {
    LineClipper clipper(*area, *line, bothSides != 0);
    return clipper.run(sink);
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}

int32_t GksLinearFClipToArea(const GkShape *area, const GkShape *line, GkShape *pieceShape, GkAddPieceFunction add,
                             void *context) {
  if (add == nullptr) return GK_NULL_ARGUMENT;
  return GksClipLineToArea(area, line, nullptr, add, context, pieceShape, 0);
}

int32_t GksLinearClipToArea(const GkShape *area, const GkShape *line, GkClipPieceCallback callback, void *context) {
  if (callback == nullptr) return GK_NULL_ARGUMENT;
  return GksClipLineToArea(area, line, callback, nullptr, context, nullptr, 0);
}

GK_ERROR_CODE GksLineAreaOverlay(const GkShape *area, const GkShape *line, GksOverlayResult *result) {
  if (area == nullptr || line == nullptr || result == nullptr || area->points == nullptr || line->points == nullptr)
    return GK_NULL_ARGUMENT;
  if (!(line->kind & (GK_SHAPE_LINE | GK_SHAPE_SIMPLE_LINE)) || !(area->kind & GK_SHAPE_AREA)) return GK_INVALID_KIND;
  *result = {nullptr, nullptr, nullptr, nullptr};
  if (!gkops::boxesMeet(area->envelope, line->envelope)) return copyLine(*line, *result);
  try {
    Collected collected;
    const int32_t pieces = GksClipLineToArea(area, line, collectPiece, nullptr, &collected, nullptr, 1);
    if (pieces < 0) return pieces;
    if (collected.failure != GK_SUCCESS) return collected.failure;
    if (pieces == 0) return GK_INTEGRITY_ERROR;
    return assembleSides(*line, collected, *result);
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}

} // extern "C"
