// The chains of a box: primary chains ("Chain", with shape offsets and
// address codes) and secondary chains ("Chain2", a run-length packed
// section), in the current form and in the version-1 form. Each step
// takes the chain's feature class and, unless the iterator only wants
// classes, unpacks the chain.
#ifndef QRAN_ITERATORS_CHAIN_ITERATORS_H
#define QRAN_ITERATORS_CHAIN_ITERATORS_H

#include "iterators/generic_iterator.h"
#include "records/packed_records.h"

#include <memory>
#include <vector>

class CBaseChainIterator : public CGenericQranIterator
{
public:
  const ESStreetChain &CurrentChain() const
  {
    return m_chain;
  }
  int32_t FeatureClass() const
  {
    return m_feature_class;
  }
  // The code text of the feature class ("A41").
  const char *FeatureClassCode() const
  {
    return m_feature_class_code;
  }

protected:
  CBaseChainIterator(const StreetSource &source, const ESFullBox &box, int32_t record_size,
                     int32_t records_per_buffer, bool class_only);

  void OnChangeCurr(const uint8_t *record) override;
  virtual int32_t GetCFCC(const uint8_t *record) const = 0;
  virtual void UnpackChain(const uint8_t *record) = 0;

  // The feature class of a current record's class table index; raises
  // CQranX (1, 24) for an index beyond the box's class table.
  int32_t ClassOf(uint16_t class_index) const;

  const bool m_class_only;
  ESStreetChain m_chain;

private:
  int32_t m_feature_class = -1;
  const char *m_feature_class_code = "";
};

// Primary chains: the bad-address section is read when a loop starts.
class CChain1BaseIterator : public CBaseChainIterator
{
protected:
  using CBaseChainIterator::CBaseChainIterator;
  CQRANGenericFile *SetFile() override;
  int32_t SetCount() override;
  int64_t SetCluOffs() override;
  void OnStart() override;
  void LoadBadAddrs();
  // The ranges of bad-address entry `entry` (from 1); raises CQranX (1, 24)
  // beyond the section.
  const AddressRanges &BadAddress(uint32_t entry) const;

  bool m_bad_addresses_loaded = false;

private:
  std::vector<AddressRanges> m_bad_addresses;
};

class CChain1Iterator : public CChain1BaseIterator
{
public:
  CChain1Iterator(const StreetSource &source, const ESFullBox &box, bool class_only);

protected:
  int32_t GetCFCC(const uint8_t *record) const override;
  void UnpackChain(const uint8_t *record) override;
};

class CChain2Iterator : public CBaseChainIterator
{
public:
  CChain2Iterator(const StreetSource &source, const ESFullBox &box, bool class_only);

protected:
  CQRANGenericFile *SetFile() override;
  int32_t SetCount() override;
  int64_t SetCluOffs() override;
  // Unpacks exactly the requested records from the packed section, which
  // is read at the first use; raises CQranX (1, 24) when the section holds
  // fewer.
  void ReadRecords(int32_t index, int32_t count, uint8_t *buffer) override;
  int32_t GetCFCC(const uint8_t *record) const override;
  void UnpackChain(const uint8_t *record) override;

private:
  void LoadPackedBuf();

  std::vector<uint8_t> m_packed;
  bool m_packed_loaded = false;
  int64_t m_unpacked_bytes = 0;
};

class CChain1V1Iterator : public CChain1BaseIterator
{
public:
  CChain1V1Iterator(const StreetSource &source, const ESFullBox &box, bool class_only);

  // The bad-address entry the last chain named (its ranges were left as
  // they were), or 0.
  uint16_t BadAddressEntry() const
  {
    return m_bad_entry;
  }

protected:
  int64_t SetCluOffs() override;
  int32_t GetCFCC(const uint8_t *record) const override;
  void UnpackChain(const uint8_t *record) override;

private:
  uint16_t m_bad_entry = 0;
};

class CChain2V1Iterator : public CBaseChainIterator
{
public:
  CChain2V1Iterator(const StreetSource &source, const ESFullBox &box, bool class_only);

protected:
  CQRANGenericFile *SetFile() override;
  int32_t SetCount() override;
  int64_t SetCluOffs() override;
  int32_t GetCFCC(const uint8_t *record) const override;
  void UnpackChain(const uint8_t *record) override;
};

// The primary and secondary chain iterators of the source's form.
std::unique_ptr<CBaseChainIterator> GetChain1Iterator(const StreetSource &source,
                                                      const ESFullBox &box, bool class_only);
std::unique_ptr<CBaseChainIterator> GetChain2Iterator(const StreetSource &source,
                                                      const ESFullBox &box, bool class_only);

#endif
