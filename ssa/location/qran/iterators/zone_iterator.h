// The zone records ("Zone", 16 bytes each, zone number k at record k - 1)
// and a box's alternate-reference records ("AltRefs").
#ifndef QRAN_ITERATORS_ZONE_ITERATOR_H
#define QRAN_ITERATORS_ZONE_ITERATOR_H

#include "iterators/generic_iterator.h"
#include "records/packed_records.h"

class CZoneIterator : public CGenericQranIterator
{
public:
  CZoneIterator(const StreetSource &source, const ESFullBox &box);

  const ESZone &CurrentZone() const
  {
    return m_zone;
  }

protected:
  CQRANGenericFile *SetFile() override;
  int32_t SetCount() override;
  void OnChangeCurr(const uint8_t *record) override;

private:
  ESZone m_zone;
};

// The box's alternate-reference section, read whole: at most
// kIteratorBufferBytes; a larger section raises CQranX (1, 24).
class CAltRefsIterator : public CGenericQranIterator
{
public:
  CAltRefsIterator(const StreetSource &source, const ESFullBox &box);

  // Reads the section (at the first call) and the next record: false at
  // the end of the section. A record that runs past the section raises
  // CQranX (1, 24).
  bool NextRecord(AltRef &record);

protected:
  CQRANGenericFile *SetFile() override;
  int32_t SetCount() override;
  int64_t SetCluOffs() override;
  void OnChangeCurr(const uint8_t *) override {}

private:
  static int32_t SectionSize(const ESFullBox &box);

  bool m_loaded = false;
  int32_t m_position = 0;
};

#endif
