#include "iterators/chain_iterators.h"

#include "container/generic_file.h"

CChain1V1Iterator::CChain1V1Iterator(const StreetSource &source, const ESFullBox &box,
                                     bool class_only)
    : CChain1BaseIterator(source, box, kChain1V1RecordSize, 2730, class_only)
{
}

int64_t CChain1V1Iterator::SetCluOffs()
{
  return static_cast<int64_t>(m_box.box.first_primary) * kChain1V1RecordSize;
}

int32_t CChain1V1Iterator::GetCFCC(const uint8_t *record) const
{
  return record[2] & 0x3F;
}

void CChain1V1Iterator::UnpackChain(const uint8_t *record)
{
  m_bad_entry = ReadChain1V1(record).Unpack(m_chain);
}

CChain2V1Iterator::CChain2V1Iterator(const StreetSource &source, const ESFullBox &box,
                                     bool class_only)
    : CBaseChainIterator(source, box, kChain2V1RecordSize, 8190, class_only)
{
}

CQRANGenericFile *CChain2V1Iterator::SetFile()
{
  return m_source.chain2;
}

int32_t CChain2V1Iterator::SetCount()
{
  return m_box.box.secondary_count;
}

int64_t CChain2V1Iterator::SetCluOffs()
{
  return m_box.box.secondary_start;
}

int32_t CChain2V1Iterator::GetCFCC(const uint8_t *record) const
{
  return record[2] & 0x3F;
}

void CChain2V1Iterator::UnpackChain(const uint8_t *record)
{
  const ESChain1V1 packed = ReadChain2V1(record);
  m_chain = {};
  m_chain.feature_class = packed.feature_class;
  m_chain.shape_offset = packed.shape_offset;
  m_chain.class_index = packed.zone_index;
}

std::unique_ptr<CBaseChainIterator> GetChain1Iterator(const StreetSource &source,
                                                      const ESFullBox &box, bool class_only)
{
  if (source.version1)
    return std::make_unique<CChain1V1Iterator>(source, box, class_only);
  return std::make_unique<CChain1Iterator>(source, box, class_only);
}

std::unique_ptr<CBaseChainIterator> GetChain2Iterator(const StreetSource &source,
                                                      const ESFullBox &box, bool class_only)
{
  if (source.version1)
    return std::make_unique<CChain2V1Iterator>(source, box, class_only);
  return std::make_unique<CChain2Iterator>(source, box, class_only);
}
