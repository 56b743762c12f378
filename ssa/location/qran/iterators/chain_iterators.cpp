#include "iterators/chain_iterators.h"

#include "container/generic_file.h"
#include "qran_codec.h"
#include "qran_vocabulary.h"
#include "status/qran_status.h"

#include <algorithm>

CBaseChainIterator::CBaseChainIterator(const StreetSource &source, const ESFullBox &box,
                                       int32_t record_size, int32_t records_per_buffer,
                                       bool class_only)
    : CGenericQranIterator(source, box, record_size, records_per_buffer),
      m_class_only(class_only)
{
}

void CBaseChainIterator::OnChangeCurr(const uint8_t *record)
{
  const int32_t feature_class = GetCFCC(record);
  if (feature_class != m_feature_class) {
    m_feature_class = feature_class;
    m_feature_class_code = GetCFCCCode(feature_class);
  }
  if (!m_class_only)
    UnpackChain(record);
}

int32_t CBaseChainIterator::ClassOf(uint16_t class_index) const
{
  if (class_index >= m_box.classes.size())
    RaiseQranX(1, 24, class_index, "Box classes");
  return m_box.classes[class_index].feature_class;
}

CQRANGenericFile *CChain1BaseIterator::SetFile()
{
  return m_source.chain;
}

int32_t CChain1BaseIterator::SetCount()
{
  return m_box.box.primary_count;
}

int64_t CChain1BaseIterator::SetCluOffs()
{
  return static_cast<int64_t>(m_box.box.first_primary) * kChain1RecordSize;
}

void CChain1BaseIterator::OnStart()
{
  if (!m_class_only && !m_bad_addresses_loaded)
    LoadBadAddrs();
}

void CChain1BaseIterator::LoadBadAddrs()
{
  const int64_t size =
      (static_cast<int64_t>(m_box.box.bad_address_end) - m_box.box.bad_address_start) & ~7;
  m_bad_addresses.clear();
  if (size > 0 && m_source.bad_address != nullptr) {
    if (size > m_source.bad_address->Size())
      RaiseQranX(1, 24, m_box.box.box, "BadAddr");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    ReadAt(*m_source.bad_address, m_box.box.bad_address_start, bytes.data(),
           static_cast<int32_t>(size));
    for (int64_t at = 0; at + kBadAddressSize <= size; at += kBadAddressSize)
      m_bad_addresses.push_back(ReadBadAddress(bytes.data() + at));
  }
  m_bad_addresses_loaded = true;
}

const AddressRanges &CChain1BaseIterator::BadAddress(uint32_t entry) const
{
  if (entry == 0 || entry > m_bad_addresses.size())
    RaiseQranX(1, 24, static_cast<int32_t>(entry), "BadAddr");
  return m_bad_addresses[entry - 1];
}

CChain1Iterator::CChain1Iterator(const StreetSource &source, const ESFullBox &box,
                                 bool class_only)
    : CChain1BaseIterator(source, box, kChain1RecordSize, 4095, class_only)
{
}

int32_t CChain1Iterator::GetCFCC(const uint8_t *record) const
{
  return ClassOf(ReadChain1(record).class_index);
}

void CChain1Iterator::UnpackChain(const uint8_t *record)
{
  const ESChain1 packed = ReadChain1(record);
  m_chain.feature_class = static_cast<uint8_t>(FeatureClass());
  m_chain.class_index = packed.class_index;
  m_chain.shape_offset = packed.shape_offset;
  m_chain.extra = 0;
  if (!GetAddr(packed.address_code, m_chain.ranges) && m_bad_addresses_loaded)
    m_chain.ranges = BadAddress(packed.address_code);
}

CChain2Iterator::CChain2Iterator(const StreetSource &source, const ESFullBox &box,
                                 bool class_only)
    : CBaseChainIterator(source, box, kChain2RecordSize, 16380, class_only)
{
}

CQRANGenericFile *CChain2Iterator::SetFile()
{
  return m_source.chain2;
}

int32_t CChain2Iterator::SetCount()
{
  return m_box.box.secondary_count;
}

int64_t CChain2Iterator::SetCluOffs()
{
  return m_box.box.secondary_start;
}

void CChain2Iterator::LoadPackedBuf()
{
  const int64_t size = static_cast<int64_t>(m_box.box.secondary_end) - m_box.box.secondary_start;
  if (size < 0 || size > m_source.chain2->Size())
    RaiseQranX(1, 24, m_box.box.box, "Chain2");
  m_packed.resize(static_cast<size_t>(size));
  ReadAt(*m_source.chain2, m_box.box.secondary_start, m_packed.data(),
         static_cast<int32_t>(size));
  // Runs of one count byte and one 2-byte element; a cut run adds nothing.
  m_unpacked_bytes = 0;
  for (size_t at = 0; at + 3 <= m_packed.size(); at += 3)
    m_unpacked_bytes += 2 * m_packed[at];
  m_packed_loaded = true;
}

void CChain2Iterator::ReadRecords(int32_t index, int32_t count, uint8_t *buffer)
{
  if (!m_packed_loaded)
    LoadPackedBuf();
  const int64_t first = static_cast<int64_t>(index) * kChain2RecordSize;
  const int64_t end = first + static_cast<int64_t>(count) * kChain2RecordSize;
  if (end > m_unpacked_bytes)
    RaiseQranX(1, 24, index, "Chain2");
  RLE_Unpack(kChain2RecordSize, m_packed.data(), static_cast<int32_t>(m_packed.size()), buffer,
             count * kChain2RecordSize, nullptr, nullptr, static_cast<int32_t>(first),
             static_cast<int32_t>(end));
}

int32_t CChain2Iterator::GetCFCC(const uint8_t *record) const
{
  return ClassOf(static_cast<uint16_t>(record[0] | record[1] << 8));
}

void CChain2Iterator::UnpackChain(const uint8_t *record)
{
  m_chain = {};
  m_chain.feature_class = static_cast<uint8_t>(FeatureClass());
  m_chain.shape_offset = -1;
  m_chain.class_index = static_cast<uint16_t>(record[0] | record[1] << 8);
}
