#include "iterators/zone_iterator.h"

#include "container/generic_file.h"
#include "status/qran_status.h"

#include <algorithm>

CZoneIterator::CZoneIterator(const StreetSource &source, const ESFullBox &box)
    : CGenericQranIterator(source, box, kZoneRecordBytes, 511)
{
}

CQRANGenericFile *CZoneIterator::SetFile()
{
  return m_source.zone;
}

int32_t CZoneIterator::SetCount()
{
  return m_source.zone->Size() / kZoneRecordBytes;
}

void CZoneIterator::OnChangeCurr(const uint8_t *record)
{
  m_zone = UnpackZone(record);
}

int32_t CAltRefsIterator::SectionSize(const ESFullBox &box)
{
  const int64_t size = static_cast<int64_t>(box.box.altrefs_end) - box.box.altrefs_start;
  if (size < 0 || size > kIteratorBufferBytes)
    RaiseQranX(1, 24, static_cast<int32_t>(std::clamp<int64_t>(size, INT32_MIN, INT32_MAX)),
               "AltRefs");
  return static_cast<int32_t>(size);
}

CAltRefsIterator::CAltRefsIterator(const StreetSource &source, const ESFullBox &box)
    : CGenericQranIterator(source, box, 1, std::max(1, SectionSize(box)))
{
}

CQRANGenericFile *CAltRefsIterator::SetFile()
{
  return m_source.alt_refs;
}

int32_t CAltRefsIterator::SetCount()
{
  return SectionSize(m_box);
}

int64_t CAltRefsIterator::SetCluOffs()
{
  return m_box.box.altrefs_start;
}

bool CAltRefsIterator::NextRecord(AltRef &record)
{
  if (!m_loaded) {
    StartLoop(0, INT32_MAX);
    m_loaded = true;
  }
  const int32_t size = Count();
  if (m_position >= size)
    return false;
  if (!ReadAltRef(m_buffer.data(), size, m_position, record))
    RaiseQranX(1, 24, m_position, "AltRefs");
  return true;
}
