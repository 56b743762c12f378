#include "iterators/generic_iterator.h"

#include "container/generic_file.h"
#include "status/qran_status.h"

#include <algorithm>
#include <new>

CGenericQranIterator::CGenericQranIterator(const StreetSource &source, const ESFullBox &box,
                                           int32_t record_size, int32_t records_per_buffer)
    : m_source(source), m_box(box), m_record_size(record_size),
      m_records_per_buffer(std::max(1, std::min(records_per_buffer,
                                                kIteratorBufferBytes / record_size)))
{
}

void CGenericQranIterator::ReadAt(CQRANGenericFile &file, int64_t offset, uint8_t *buffer,
                                  int32_t count)
{
  if (offset < 0 || offset > INT32_MAX)
    RaiseQranX(1, 24, 0, file.Internal().name);
  file.ReadAt(static_cast<int32_t>(offset), buffer, count);
}

void CGenericQranIterator::StartLoop(int32_t first, int32_t last)
{
  if (!m_started) {
    m_file = SetFile();
    if (m_file == nullptr)
      RaiseQranX(1, 5);
    m_count = std::max(0, SetCount());
    m_record0 = SetCluOffs();
    // The window never holds more records than the loop can have.
    m_window_records = std::max(1, std::min(m_records_per_buffer, m_count));
    try {
      m_buffer.resize(static_cast<size_t>(m_window_records) * m_record_size);
    } catch (const std::bad_alloc &) {
      CAllocX(1, 2, m_window_records * m_record_size, "Iterator Alloc failed").Raise();
    }
    m_started = true;
  }
  m_current = std::max(first, 0);
  if (m_current < m_window_first || m_current >= m_window_first + m_left + m_pointer / m_record_size)
    Reload(m_current);
  else {
    const int32_t skip = m_current - m_window_first;
    const int32_t loaded = m_left + m_pointer / m_record_size;
    m_pointer = skip * m_record_size;
    m_left = loaded - skip;
  }
  m_last = std::min(last, m_count - 1);
  OnStart();
}

void CGenericQranIterator::Reload(int32_t index)
{
  m_window_first = index;
  m_pointer = 0;
  m_left = index < m_count ? std::min(m_window_records, m_count - index) : 0;
  if (m_left > 0)
    ReadRecords(index, m_left, m_buffer.data());
}

void CGenericQranIterator::ReadRecords(int32_t index, int32_t count, uint8_t *buffer)
{
  ReadAt(*m_file, m_record0 + static_cast<int64_t>(index) * m_record_size, buffer,
         count * m_record_size);
}

bool CGenericQranIterator::Next()
{
  if (m_current > m_last || m_left == 0)
    return false;
  const uint8_t *record = m_buffer.data() + m_pointer;
  ++m_current;
  OnChangeCurr(record);
  if (--m_left == 0)
    Reload(m_current);
  else
    m_pointer += m_record_size;
  return true;
}
