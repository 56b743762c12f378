#include "iterators/street_iterator.h"

#include "container/container_format.h"
#include "status/qran_status.h"

CStreetIterator::CStreetIterator(const StreetSource &source, const ESFullBox &box)
    : CGenericQranIterator(source, box, kStreetRecordSize, 2520)
{
}

CQRANGenericFile *CStreetIterator::SetFile()
{
  return m_source.street;
}

int32_t CStreetIterator::SetCount()
{
  const int64_t bytes = static_cast<int64_t>(m_box.box.street_end) - m_box.box.street_start;
  if (bytes < 0)
    RaiseQranX(1, 24, m_box.box.box, "Street");
  return static_cast<int32_t>(bytes / kStreetRecordSize);
}

int64_t CStreetIterator::SetCluOffs()
{
  return m_box.box.street_start;
}

void CStreetIterator::OnStart()
{
  m_first_bases = {};
  m_second_bases = {};
}

void CStreetIterator::Advance(BaseCursor &cursor, const std::vector<ESBaseEntry> &table) const
{
  // The table ends with a marker entry that is never moved onto.
  const int32_t next = cursor.position + 1;
  if (next + 1 < static_cast<int32_t>(table.size()) &&
      table[static_cast<size_t>(next)].first_street < CurrentIndex()) {
    cursor.position = next;
    cursor.base = table[static_cast<size_t>(next)].base;
  }
}

void CStreetIterator::OnChangeCurr(const uint8_t *record)
{
  UnpackStreet(record, m_first_bases.base, m_second_bases.base, m_street);
  m_street.street_number = static_cast<uint16_t>(CurrentIndex());
  m_ends_stale = true;
  Advance(m_first_bases, m_box.first_run_bases);
  Advance(m_second_bases, m_box.second_run_bases);
}

const ESStreetComplete &CStreetIterator::CurrentStreet()
{
  if (!m_ends_stale)
    return m_street;
  m_ends_stale = false;
  if (const uint8_t *next = CurrentIndex() < Count() ? Pointer() : nullptr) {
    m_street.first_run_end = ReadU16(next + 5) + m_first_bases.base;
    m_street.second_run_end = ReadU16(next + 7) + m_second_bases.base;
    m_street.primary_end = ReadU16(next + 9);
    m_street.secondary_end = ReadU16(next + 11);
  } else {
    const ESBox &box = m_box.box;
    m_street.first_run_end = static_cast<uint32_t>(box.shape_first_part);
    m_street.second_run_end = static_cast<uint32_t>(box.shape_end) -
                              static_cast<uint32_t>(box.shape_start) -
                              static_cast<uint32_t>(box.shape_first_part);
    m_street.primary_end = static_cast<uint16_t>(box.primary_count);
    m_street.secondary_end = static_cast<uint16_t>(box.secondary_count);
  }
  return m_street;
}
