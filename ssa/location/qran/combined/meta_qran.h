// A combined database: the databases of a container's member containers
// (and its own), each asked in turn.
#ifndef QRAN_COMBINED_META_QRAN_H
#define QRAN_COMBINED_META_QRAN_H

#include "database/qran_base.h"

#include <memory>
#include <vector>

class CMetaQRAN : public CQRANBase
{
public:
  CMetaQRAN(QRANLib *library, CQRANGenMetafile *container);
  ~CMetaQRAN() override;

  void Add(std::unique_ptr<CQRANBase> member);
  const std::vector<std::unique_ptr<CQRANBase>> &Members() const
  {
    return m_members;
  }

  using CQRANBase::FindAddress;
  using CQRANBase::FindShape;
  // Asks the members of the search's state until one finds a candidate
  // with a score of 100 percent.
  int32_t FindAddress(CSearchCase &search) override;
  int32_t FindShape(CSearchCase &search) override;
  std::unique_ptr<CQRANBaseRequestor> GetShapeRequestor(const _ESRect &rect) override;
  std::unique_ptr<CQRANBaseRequestor> GetChainRequestor(const _ESRect &rect) override;
  std::unique_ptr<CQRANBaseRequestor> GetChainCFCCRequestor(const _ESRect &rect) override;
  std::unique_ptr<CQRANBaseRequestor> GetStreetRequestor(const _ESRect &rect) override;
  int32_t ContainsBox(int32_t box) override;
  int32_t ContainsPointCheck(_ESIPoint point) override;
  int32_t BelongsToState(int32_t state) const override;
  int32_t GetChain(int32_t chain_id, _QRANStreetChain &chain) override;
  int32_t GetShape(int32_t chain_id, _ESIPoint *&points, int32_t &count) override;
  int32_t SelectByLocation(_QRANStreetChain *chain, int32_t x, int32_t y, int32_t x2, int32_t y2,
                           _ESIPoint *points, int32_t max_points, int32_t &count,
                           int32_t expand) override;
  // The smallest cell width and height of the members.
  void GetGridSize(int32_t &width, int32_t &height) const override;
  int32_t SetGeocodeComparisonFunc(QRANNameComparisonFunc compare, void *user_data) override;
  // With all bounds 0: the members' bounds merged and their largest point
  // count.
  void ValidateDescr() override;

private:
  CQRANGenMetafile *m_container;
  std::vector<std::unique_ptr<CQRANBase>> m_members;
};

#endif
