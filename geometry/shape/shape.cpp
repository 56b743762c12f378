// The shape record: life cycle, storage growth, copying and appending parts.
#include "gk_shape.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gk_coordref.h"
#include "shape/gks_changes.h"
#include "shape/gks_coordref.h"
#include "shape/gks_shape.h"

namespace {

constexpr char kTag[4] = {'H', 'i', 'L', '\0'};
constexpr uint16_t kCalcFlags = GK_EXTENT_FLAG | GK_AREA_FLAG | GK_LENGTH_FLAG;

// Resizes *array to count elements; new elements are zeroed only when the
// array did not exist. False (array untouched) when memory runs out.
template <typename T>
bool resize(T **array, int64_t count) {
  if (count > static_cast<int64_t>(SIZE_MAX / sizeof(T))) return false;
  const size_t bytes = static_cast<size_t>(count) * sizeof(T);
  void *grown = *array == nullptr ? std::calloc(static_cast<size_t>(count), sizeof(T))
                                  : std::realloc(*array, bytes);
  if (grown == nullptr) return false;
  *array = static_cast<T *>(grown);
  return true;
}

void fill(int64_t *values, int32_t from, int32_t to, int64_t value) {
  std::fill(values + from, values + to, value);
}

}  // namespace

extern "C" {

void GksShapeSetActive(GkShape *shape) { std::memcpy(shape->tag, kTag, sizeof kTag); }

int GksShapeIsActive(const GkShape *shape) {
  return shape != nullptr && std::memcmp(shape->tag, kTag, sizeof kTag) == 0;
}

int GksShapeHasCoordRef(const GkShape *shape) {
  return shape != nullptr && shape->coordRef != nullptr;
}

int GkpIsReadOnly(const GkShape *shape) { return (shape->flags & GK_READ_ONLY_FLAG) != 0; }

void GkpSetFlagBits(uint16_t mask, int on, uint16_t *flags) {
  *flags = on ? static_cast<uint16_t>(*flags | mask) : static_cast<uint16_t>(*flags & ~mask);
}

void GksShapeSetExtentFlag(GkShape *shape, int on) {
  if (!on) GksShapeChanged(shape);
  GkpSetFlagBits(GK_EXTENT_FLAG, on, &shape->flags);
}
void GksShapeSetAreaFlag(GkShape *shape, int on) {
  GkpSetFlagBits(GK_AREA_FLAG, on, &shape->flags);
}
void GksShapeSetLengthFlag(GkShape *shape, int on) {
  GkpSetFlagBits(GK_LENGTH_FLAG, on, &shape->flags);
}
void GksShapeSetCalcFlags(GkShape *shape, int on) {
  if (!on) GksShapeChanged(shape);
  GkpSetFlagBits(kCalcFlags, on, &shape->flags);
}
int GksShapeIsExtentFlagSet(const GkShape *shape) { return (shape->flags & GK_EXTENT_FLAG) != 0; }
int GksShapeIsAreaFlagSet(const GkShape *shape) { return (shape->flags & GK_AREA_FLAG) != 0; }
int GksShapeIsLengthFlagSet(const GkShape *shape) { return (shape->flags & GK_LENGTH_FLAG) != 0; }

void GksShapeMakeEmpty(GkShape *shape) {
  GksShapeChanged(shape);
  shape->reserved[0] = shape->reserved[1] = 0;
  shape->numPoints = 0;
  shape->envelope = GkSysEnvelope{};
  shape->zRange[0] = shape->zRange[1] = 0;
  shape->mRange[0] = shape->mRange[1] = 0;
  shape->area = 0.0;
  shape->length = 0.0;
  shape->flags = 0;
  shape->kind = GK_SHAPE_NIL;
}

void GksShapeFree(GkShape *shape) {
  GksShapeChanged(shape);
  shape->numPoints = 0;
  std::free(shape->points);
  std::free(shape->zValues);
  std::free(shape->mValues);
  shape->points = nullptr;
  shape->zValues = nullptr;
  shape->mValues = nullptr;
  shape->capacity = 0;
}

GK_ERROR_CODE GksShapeAllocate(GkShape *shape, int32_t numPoints, int32_t withZ, int32_t withM) {
  GksShapeChanged(shape);
  const int64_t capacity = shape->capacity;
  const bool grow = capacity < numPoints || capacity == 0;
  const int64_t newCapacity =
      grow ? std::max<int64_t>(numPoints, capacity + GK_SHAPE_GROWTH) : capacity;
  if (newCapacity > INT32_MAX) return GK_OUT_OF_MEMORY;

  bool changed = false;
  auto step = [&](auto **array, bool create) {
    if ((*array != nullptr && grow) || (*array == nullptr && create)) {
      if (!resize(array, newCapacity)) return false;
      changed = true;
    }
    return true;
  };
  if (!step(&shape->points, true) || !step(&shape->zValues, withZ == 1) ||
      !step(&shape->mValues, withM == 1)) {
    return GK_OUT_OF_MEMORY;
  }
  if (changed) shape->capacity = static_cast<int32_t>(newCapacity);
  return GK_SUCCESS;
}

GK_ERROR_CODE GksShapeInit(GkShape *shape, const VL_COORDREF *coordref) {
  GksShapeChanged(shape);
  shape->kind = GK_SHAPE_NIL;
  shape->numPoints = 0;
  GK_ERROR_CODE rc = GkCoordRefCreate(&shape->coordRef);
  if (rc != GK_SUCCESS) return rc;
  if (coordref != nullptr) {
    rc = GkCoordRefDuplicate(coordref, shape->coordRef);
    if (rc != GK_SUCCESS) return rc;
  }
  GksShapeSetActive(shape);
  return GksShapeAllocate(shape, 0, 0, 0);
}

GK_ERROR_CODE GksShapeMemcpy(GkShape *target, const GkShape *source) {
  if (target == nullptr || source == nullptr) return GK_NULL_ARGUMENT;
  if (target == source) return GK_SUCCESS;
  if (target->points == nullptr) return GK_NULL_ARGUMENT;
  const int32_t n = source->numPoints;
  if (source->points == nullptr && source->kind != GK_SHAPE_NIL) return GK_NULL_ARGUMENT;
  if (target->capacity < n) {
    const GK_ERROR_CODE rc = GksShapeAllocate(target, n, 0, 0);
    if (rc != GK_SUCCESS) return rc;
  }

  GksShapeChanged(target);
  std::memcpy(target->reserved, source->reserved, sizeof target->reserved);
  target->numPoints = n;
  target->kind = source->kind;
  target->envelope = source->envelope;
  std::memcpy(target->zRange, source->zRange, sizeof target->zRange);
  std::memcpy(target->mRange, source->mRange, sizeof target->mRange);
  target->area = source->area;
  target->length = source->length;
  target->flags = source->flags;

  if (source->points != nullptr && n > 0) {
    std::memcpy(target->points, source->points, sizeof(GkSysPoint) * n);
  }
  if (target->zValues != nullptr) {
    if (source->zValues != nullptr && n > 0) {
      std::memcpy(target->zValues, source->zValues, sizeof(int64_t) * n);
    } else {
      fill(target->zValues, 0, n, 0);
    }
  }
  if (target->mValues != nullptr) {
    if (source->mValues != nullptr && n > 0) {
      std::memcpy(target->mValues, source->mValues, sizeof(int64_t) * n);
    } else {
      fill(target->mValues, 0, n, GK_NO_MEASURE);
    }
  }
  GksCoordRefMemcpy(target->coordRef, source->coordRef);
  return GK_SUCCESS;
}

GK_ERROR_CODE GksShapeDuplicate(const GkShape *source, GkShape *target) {
  if (source == target) return GK_SUCCESS;
  if (source->zValues == nullptr) {
    std::free(target->zValues);
    target->zValues = nullptr;
  }
  if (source->mValues == nullptr) {
    std::free(target->mValues);
    target->mValues = nullptr;
  }
  int64_t room = source->numPoints;
  if (GksIsAreaKind(source->kind)) room = 4 * room / 3 + 1;  // room for ring work
  const GK_ERROR_CODE rc =
      room > INT32_MAX ? GK_OUT_OF_MEMORY
                       : GksShapeAllocate(target, static_cast<int32_t>(room),
                                          source->zValues != nullptr, source->mValues != nullptr);
  if (rc != GK_SUCCESS) {
    GksShapeMakeEmpty(target);
    return rc;
  }
  return GksShapeMemcpy(target, source);
}

GK_ERROR_CODE GksShapeAddPart(const GkShape *part, GkShape *target) {
  if (!GkCoordRefIsEqual(part->coordRef, target->coordRef)) return GK_INCOMPATIBLE_COORDREFS;
  if (part->kind == GK_SHAPE_NIL) return GK_SUCCESS;
  const int32_t had = target->numPoints;
  if (had > 0 && GksKindFamily(part->kind) != GksKindFamily(target->kind)) {
    return GK_INCOMPATIBLE_KINDS;
  }
  const int32_t added = part->numPoints;
  const int64_t room = (static_cast<int64_t>(had) + added) * 2 + 2;
  if (room > INT32_MAX) return GK_TOO_MANY_POINTS;

  const bool hadMeasures = target->mValues != nullptr;
  GK_ERROR_CODE rc = GksShapeAllocate(target, static_cast<int32_t>(room),
                                      part->zValues != nullptr, part->mValues != nullptr);
  if (rc != GK_SUCCESS) return rc;
  // Points that were there before the measures existed have none.
  if (!hadMeasures && target->mValues != nullptr) fill(target->mValues, 0, had, GK_NO_MEASURE);

  int32_t at = had;
  if (had > 0 && GksKindFamily(target->kind) != GK_SHAPE_POINT) {
    target->points[at] = GkSysPoint{GK_SEPARATOR_X, 0};
    if (target->zValues != nullptr) target->zValues[at] = 0;
    if (target->mValues != nullptr) target->mValues[at] = GK_NO_MEASURE;
    ++at;
  }
  if (added > 0) {
    std::memcpy(target->points + at, part->points, sizeof(GkSysPoint) * added);
  }
  if (target->zValues != nullptr) {
    if (part->zValues != nullptr && added > 0) {
      std::memcpy(target->zValues + at, part->zValues, sizeof(int64_t) * added);
    } else {
      fill(target->zValues, at, at + added, 0);
    }
  }
  if (target->mValues != nullptr) {
    if (part->mValues != nullptr && added > 0) {
      std::memcpy(target->mValues + at, part->mValues, sizeof(int64_t) * added);
    } else {
      fill(target->mValues, at, at + added, GK_NO_MEASURE);
    }
  }
  if (had == 0) target->kind = part->kind;
  target->numPoints = at + added;
  GksShapeSetCalcFlags(target, 0);
  return GK_SUCCESS;
}

GK_ERROR_CODE GkShapeCreate(const VL_COORDREF *coordref, GkShape **out) {
  if (out == nullptr) return GK_NULL_ARGUMENT;
  auto *shape = static_cast<GkShape *>(std::calloc(1, sizeof(GkShape)));
  *out = nullptr;
  if (shape == nullptr) return GK_OUT_OF_MEMORY;
  const GK_ERROR_CODE rc = GksShapeInit(shape, coordref);
  if (rc != GK_SUCCESS) {
    GkCoordRefFree(shape->coordRef);
    GksShapeFree(shape);
    std::free(shape);
    return rc;
  }
  *out = shape;
  return GK_SUCCESS;
}

void GkShapeFree(GkShape *shape) {
  if (!GksShapeIsActive(shape) || GkpIsReadOnly(shape)) return;
  GkCoordRefFree(shape->coordRef);
  shape->coordRef = nullptr;
  GksShapeFree(shape);
  std::memset(shape->tag, 0, sizeof shape->tag);
  std::free(shape);
}

void GkShapeFreeArray(int32_t count, GkShape **shapes) {
  if (shapes == nullptr || count <= 0) return;
  for (int32_t i = 0; i < count; ++i) GkShapeFree(shapes[i]);
  std::free(shapes);
}

GK_ERROR_CODE GkShapeDuplicate(const GkShape *source, GkShape *target) {
  if (!GksShapeIsActive(source) || !GksShapeIsActive(target)) return GK_INVALID_SHAPE;
  if (GkpIsReadOnly(target)) return GK_READ_ONLY_SHAPE;
  return GksShapeDuplicate(source, target);
}

GK_ERROR_CODE GkShapeAllocate(GkShape *shape, int32_t numPoints, int32_t withZ, int32_t withM) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (numPoints < 1) return GK_INVALID_VALUE;
  if (GkpIsReadOnly(shape)) return GK_READ_ONLY_SHAPE;
  return GksShapeAllocate(shape, numPoints, withZ, withM);
}

GK_ERROR_CODE GkShapeSetCoordRef(GkShape *shape, const VL_COORDREF *coordref) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (!GksCoordRefIsActive(coordref)) return GK_INVALID_COORDREF;
  if (GkpIsReadOnly(shape)) return GK_READ_ONLY_SHAPE;
  GksCoordRefMemcpy(shape->coordRef, coordref);
  return GK_SUCCESS;
}

GK_ERROR_CODE GkShapeSetReadOnly(GkShape *shape, int32_t readOnly) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  GkpSetFlagBits(GK_READ_ONLY_FLAG, readOnly != 0, &shape->flags);
  return GK_SUCCESS;
}

}  // extern "C"
