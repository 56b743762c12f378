// The streets of a box ("Street", 13-byte records from the box's street
// section): their own fields, with shape-run starts relative to the box's
// base tables, and their end fields from the next record or the box.
#ifndef QRAN_ITERATORS_STREET_ITERATOR_H
#define QRAN_ITERATORS_STREET_ITERATOR_H

#include "iterators/generic_iterator.h"
#include "records/packed_records.h"

class CStreetIterator : public CGenericQranIterator
{
public:
  CStreetIterator(const StreetSource &source, const ESFullBox &box);

  // The street consumed by the last step, with its end fields.
  const ESStreetComplete &CurrentStreet();

protected:
  CQRANGenericFile *SetFile() override;
  int32_t SetCount() override;
  int64_t SetCluOffs() override;
  void OnStart() override;
  void OnChangeCurr(const uint8_t *record) override;

private:
  struct BaseCursor {
    int32_t position = -1;
    uint32_t base = 0;
  };
  void Advance(BaseCursor &cursor, const std::vector<ESBaseEntry> &table) const;

  ESStreetComplete m_street;
  bool m_ends_stale = true;
  BaseCursor m_first_bases;
  BaseCursor m_second_bases;
};

#endif
