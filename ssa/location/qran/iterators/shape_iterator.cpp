#include "iterators/shape_iterator.h"

#include "container/container_format.h"
#include "container/generic_file.h"
#include "grid/base_size.h"
#include "status/qran_status.h"

#include <algorithm>

namespace
{

[[noreturn]] void RaiseBadArea(int32_t info)
{
  RaiseQranX(1, 24, info, "Shape");
}

} // namespace

CShapeIterator::CShapeIterator(const StreetSource &source, const ESFullBox &box)
    : m_source(source), m_box(box)
{
  m_frame.origin = source.grid->GetBoxOrigin(box.box.box);
  m_frame.shift = source.grid->shift;
  m_frame.max_points = source.max_points;
  GetSegments();
}

void CShapeIterator::GetSegments()
{
  const int64_t area = static_cast<int64_t>(m_box.box.shape_end) - m_box.box.shape_start;
  const int32_t stored = m_box.box.segment_count;
  if (area < 0 || area > INT32_MAX || stored > kMaxStoredSegments)
    RaiseBadArea(stored);
  m_area_size = static_cast<int32_t>(area);
  std::vector<uint8_t> sizes(static_cast<size_t>(stored) * 2);
  if (stored > 0)
    m_source.shape_index->ReadAt(m_box.box.segment_table_offset, sizes.data(),
                                 static_cast<int32_t>(sizes.size()));
  int32_t start = 0;
  for (int32_t i = 0; i < stored; ++i) {
    const int32_t size = ReadU16(sizes.data() + 2 * i);
    if (start + size > m_area_size)
      RaiseBadArea(i);
    m_segments.push_back({start, size});
    start += size;
  }
  // The last segment's size is the rest of the area, which a 16-bit size
  // must hold.
  if (m_area_size - start > 0xFFFF)
    RaiseBadArea(stored);
  m_segments.push_back({start, m_area_size - start});
}

void CShapeIterator::Start(int32_t from, int32_t to)
{
  if (from < 0 || to > m_area_size)
    RaiseBadArea(from < 0 ? from : to);
  m_offset = from;
  m_to = to;
  m_produced = 0;
  m_last_offset = -1;
  m_last_size = 0;
  m_last_result = false;
}

const CShapeIterator::Segment &CShapeIterator::LoadSegmentOf(int32_t offset)
{
  int32_t index = 0;
  while (offset >= m_segments[static_cast<size_t>(index)].start +
                       m_segments[static_cast<size_t>(index)].size)
    ++index;
  const Segment &segment = m_segments[static_cast<size_t>(index)];
  if (index != m_loaded_segment) {
    m_buffer.resize(static_cast<size_t>(segment.size));
    m_source.shape->ReadAt(m_box.box.shape_start + segment.start, m_buffer.data(), segment.size);
    m_loaded_segment = index;
  }
  return segment;
}

int32_t CShapeIterator::Loop(int32_t count)
{
  int32_t examined = 0;
  while (examined < count && m_offset < m_to) {
    const Segment &segment = LoadSegmentOf(m_offset);
    const int32_t within = m_offset - segment.start;
    const int32_t available = std::min(segment.start + segment.size, m_to) - m_offset;
    m_last_offset = m_offset;
    m_last_size = UnpackShape(m_buffer.data() + within, available);
    m_offset += m_last_size;
    ++examined;
    ++m_produced;
    m_last_result = Accept();
    if (m_last_result)
      break;
  }
  return examined;
}

int32_t CShapeIterator::UnpackShape(const uint8_t *bytes, int32_t available)
{
  return ::UnpackShape(bytes, available, m_frame, m_points);
}

CShapeIteratorV1::CShapeIteratorV1(const StreetSource &source, const ESFullBox &box)
    : CShapeIterator(source, box)
{
  m_frame.origin = source.grid->GetBoxOffsetV1(box.box.box);
}

int32_t CShapeIteratorV1::UnpackShape(const uint8_t *bytes, int32_t available)
{
  return UnpackArc(bytes, available, m_frame, m_points);
}
