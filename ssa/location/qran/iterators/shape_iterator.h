// The shapes of a box's shape area ("Shape", from the box's shape area
// start to its end), read segment by segment (the segment sizes come from
// "ShapeIndex"; no shape crosses a segment) and decoded one at a time.
// The identifier form looks for the first shape that passes near a point.
#ifndef QRAN_ITERATORS_SHAPE_ITERATOR_H
#define QRAN_ITERATORS_SHAPE_ITERATOR_H

#include "grid/box_record.h"
#include "iterators/street_source.h"
#include "records/shape_codec.h"

#include <cstdint>
#include <vector>

// The most segment sizes a box stores; the last segment's size is implied.
constexpr int32_t kMaxStoredSegments = 23;

class CShapeIterator
{
public:
  // Reads the box's segment sizes. Raises CQranX (1, 24) for more than
  // kMaxStoredSegments stored sizes or segments that do not fit the area.
  CShapeIterator(const StreetSource &source, const ESFullBox &box);
  CShapeIterator(const CShapeIterator &) = delete;
  CShapeIterator &operator=(const CShapeIterator &) = delete;
  virtual ~CShapeIterator() = default;

  // Iterates the shapes from byte offset `from` up to `to` of the area;
  // raises CQranX (1, 24) for offsets outside it.
  void Start(int32_t from, int32_t to);
  // Runs the procedure on up to `count` shapes, stopping after the first
  // that it accepts: the number of shapes examined (0 at the end).
  int32_t Loop(int32_t count);

  // The points of the last shape examined, its offset and packed size.
  const std::vector<_ESIPoint> &Points() const
  {
    return m_points;
  }
  int32_t LastOffset() const
  {
    return m_last_offset;
  }
  int32_t LastSize() const
  {
    return m_last_size;
  }
  // Whether the procedure accepted the last shape examined.
  bool LastResult() const
  {
    return m_last_result;
  }
  int32_t ShapesProduced() const
  {
    return m_produced;
  }

protected:
  // Decodes the shape at `bytes`: its packed size.
  virtual int32_t UnpackShape(const uint8_t *bytes, int32_t available);
  // Whether the shape just decoded ends the loop.
  virtual bool Accept()
  {
    return true;
  }

  const StreetSource &m_source;
  const ESFullBox &m_box;
  ShapeFrame m_frame;
  std::vector<_ESIPoint> m_points;

private:
  struct Segment {
    int32_t start;
    int32_t size;
  };
  void GetSegments();
  // Loads the segment that holds `offset` when another is loaded.
  const Segment &LoadSegmentOf(int32_t offset);

  std::vector<Segment> m_segments;
  int32_t m_area_size = 0;
  int32_t m_loaded_segment = -1;
  std::vector<uint8_t> m_buffer;
  int32_t m_offset = 0;
  int32_t m_to = 0;
  int32_t m_last_offset = -1;
  int32_t m_last_size = 0;
  bool m_last_result = false;
  int32_t m_produced = 0;
};

// Version-1 shapes, placed from the version-1 box corner.
class CShapeIteratorV1 : public CShapeIterator
{
public:
  CShapeIteratorV1(const StreetSource &source, const ESFullBox &box);

protected:
  int32_t UnpackShape(const uint8_t *bytes, int32_t available) override;
};

// Accepts the first shape that passes within the tolerance of the point.
template <typename Base> class CShapeIdentifier : public Base
{
public:
  CShapeIdentifier(const StreetSource &source, const ESFullBox &box, _ESIPoint target,
                   _ESIPoint tolerance)
      : Base(source, box), m_target(target), m_tolerance(tolerance)
  {
  }

protected:
  bool Accept() override
  {
    const std::vector<_ESIPoint> &points = this->m_points;
    for (size_t i = 1; i < points.size(); ++i)
      if (LocOnSegment(m_target, points[i - 1], points[i], m_tolerance))
        return true;
    return false;
  }

private:
  _ESIPoint m_target;
  _ESIPoint m_tolerance;
};

using CShapeIdTor = CShapeIdentifier<CShapeIterator>;
using CShapeIdTorV1 = CShapeIdentifier<CShapeIteratorV1>;

#endif
