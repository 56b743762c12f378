// The buffered iteration over fixed-size records that every record
// iterator shares: a window of records is read from the file at a time,
// and each step hands the record under the pointer to OnChangeCurr.
#ifndef QRAN_ITERATORS_GENERIC_ITERATOR_H
#define QRAN_ITERATORS_GENERIC_ITERATOR_H

#include "grid/box_record.h"
#include "iterators/street_source.h"

#include <cstdint>
#include <vector>

class CQRANGenericFile;

// The bytes one read buffer may hold.
constexpr int32_t kIteratorBufferBytes = 32760;

class CGenericQranIterator
{
public:
  // Records per buffer are capped so that a buffer holds at most
  // kIteratorBufferBytes.
  CGenericQranIterator(const StreetSource &source, const ESFullBox &box, int32_t record_size,
                       int32_t records_per_buffer);
  CGenericQranIterator(const CGenericQranIterator &) = delete;
  CGenericQranIterator &operator=(const CGenericQranIterator &) = delete;
  virtual ~CGenericQranIterator() = default;

  // Positions on record `first`; the loop ends after record `last` (or the
  // last record). Raises CQranX (1, 24) when the records do not lie in the
  // file, (1, 2, size, "Iterator Alloc failed") without a buffer.
  void StartLoop(int32_t first, int32_t last);
  // Consumes the next record of the loop: false when the loop is over.
  bool Next();

  // The number of records consumed up to and including the current one's
  // index plus 1 (the street number of the current street).
  int32_t CurrentIndex() const
  {
    return m_current;
  }
  int32_t Count() const
  {
    return m_count;
  }

protected:
  virtual CQRANGenericFile *SetFile() = 0;
  virtual int32_t SetCount() = 0;
  // The file offset of record 0.
  virtual int64_t SetCluOffs()
  {
    return 0;
  }
  virtual void OnStart() {}
  virtual void OnChangeCurr(const uint8_t *record) = 0;
  // Fills the window with the records from `index` on.
  virtual void Reload(int32_t index);
  // Reads `count` records from `index` on into the buffer.
  virtual void ReadRecords(int32_t index, int32_t count, uint8_t *buffer);

  // The record the pointer is on (the next one after a step), or nullptr.
  const uint8_t *Pointer() const
  {
    return m_left > 0 ? m_buffer.data() + m_pointer : nullptr;
  }
  // Reads `count` bytes of `file` at a 64-bit offset; raises CQranX (1, 24)
  // beyond 32 bits.
  static void ReadAt(CQRANGenericFile &file, int64_t offset, uint8_t *buffer, int32_t count);

  const StreetSource &m_source;
  const ESFullBox &m_box;
  const int32_t m_record_size;
  const int32_t m_records_per_buffer;
  int32_t m_window_records = 1;
  std::vector<uint8_t> m_buffer;
  int32_t m_window_first = INT32_MAX;
  int32_t m_left = 0;

private:
  CQRANGenericFile *m_file = nullptr;
  bool m_started = false;
  int32_t m_count = 0;
  int64_t m_record0 = 0;
  int32_t m_pointer = 0;
  int32_t m_current = 0;
  int32_t m_last = -1;
};

#endif
