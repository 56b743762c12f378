// The working point arrays of the horizon builders: (x, y) pairs in blocks
// from kp_allocate, freed with the object.
#ifndef KP_HORIZON_POINT_BUFFER_H
#define KP_HORIZON_POINT_BUFFER_H

#include "horizon/horizon_record.h"

#include <algorithm>
#include <cstdint>

namespace kp
{

// A fixed number of points.
class PointBuffer
{
public:
  explicit PointBuffer(int32_t count)
      : points_(
            static_cast<double *>(kp_allocate(2 * count * static_cast<int32_t>(sizeof(double)))))
  {
  }
  ~PointBuffer()
  {
    kp_deallocate(points_);
  }
  PointBuffer(const PointBuffer &) = delete;
  PointBuffer &operator=(const PointBuffer &) = delete;

  bool ok() const
  {
    return points_ != nullptr;
  }
  double &x(int32_t i)
  {
    return points_[2 * i];
  }
  double &y(int32_t i)
  {
    return points_[2 * i + 1];
  }
  double *data()
  {
    return points_;
  }

private:
  double *points_;
};

// Points appended one by one; the block doubles when full. A failed
// growth leaves the buffer failed (ok() false) and later appends do
// nothing, so a builder checks once at the end.
class PointList
{
public:
  explicit PointList(int32_t capacity) : capacity_(capacity), points_(allocate(capacity)) {}
  ~PointList()
  {
    kp_deallocate(points_);
  }
  PointList(const PointList &) = delete;
  PointList &operator=(const PointList &) = delete;

  bool ok() const
  {
    return points_ != nullptr;
  }
  int32_t size() const
  {
    return size_;
  }
  void push(double x, double y)
  {
    if (points_ == nullptr)
      return;
    if (size_ == capacity_ && !grow())
      return;
    points_[2 * size_] = x;
    points_[2 * size_ + 1] = y;
    ++size_;
  }
  void drop_last()
  {
    if (size_ > 0)
      --size_;
  }
  double &x(int32_t i)
  {
    return points_[2 * i];
  }
  double &y(int32_t i)
  {
    return points_[2 * i + 1];
  }
  double *data()
  {
    return points_;
  }
  // Adds `shift` to every x.
  void shift_x(double shift)
  {
    for (int32_t i = 0; i < size_; ++i)
      points_[2 * i] += shift;
  }
  // The points as one record of flag 1; null when the buffer failed or the
  // record cannot be allocated.
  KP_HORIZON *ring_record(int32_t kind, int32_t code)
  {
    if (points_ == nullptr || size_ < 1)
      return nullptr;
    KP_HORIZON *record = new_horizon_record(1, kind, code, size_);
    if (record != nullptr)
      std::copy(points_, points_ + 2 * size_, record->vertices);
    return record;
  }

private:
  static double *allocate(int32_t count)
  {
    if (count < 1 || count > INT32_MAX / 16)
      return nullptr;
    return static_cast<double *>(kp_allocate(2 * count * static_cast<int32_t>(sizeof(double))));
  }
  bool grow()
  {
    double *larger = allocate(2 * capacity_);
    if (larger != nullptr)
      std::copy(points_, points_ + 2 * size_, larger);
    kp_deallocate(points_);
    points_ = larger;
    if (larger == nullptr)
      return false;
    capacity_ *= 2;
    return true;
  }

  int32_t capacity_;
  double *points_;
  int32_t size_ = 0;
};

// Code of a ring by the signs of its longitudes: 3 with some east and some
// west of Greenwich, 1 with some east and none west, else 2.
inline int32_t code_by_signs(const double *vertices, int32_t count)
{
  bool east = false;
  bool west = false;
  for (int32_t i = 0; i < count; ++i) {
    east = east || vertices[2 * i] > 0.0;
    west = west || vertices[2 * i] < 0.0;
  }
  if (east && west)
    return 3;
  return east ? 1 : 2;
}

} // namespace kp

#endif
