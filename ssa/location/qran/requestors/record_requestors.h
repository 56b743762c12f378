// The four kinds of items a single database's requestor hands out.
#ifndef QRAN_REQUESTORS_RECORD_REQUESTORS_H
#define QRAN_REQUESTORS_RECORD_REQUESTORS_H

#include "iterators/chain_iterators.h"
#include "iterators/shape_iterator.h"
#include "iterators/street_iterator.h"
#include "requestors/requestor.h"

#include <memory>
#include <vector>

// Shapes: the points of each shape of each box.
class CShapeRequestor : public CQranRequestor
{
public:
  CShapeRequestor(CQRAN &database, const _ESRect &rect) : CQranRequestor(database, rect, false) {}

  const void *GetResultPtr() const override;
  int32_t GetResultSize() const override
  {
    return m_count;
  }
  int32_t GetOrdNo() const override;

protected:
  int32_t LoopFunc(int32_t count) override;
  void OnReload() override;

private:
  std::unique_ptr<CShapeIterator> m_shapes;
  std::vector<_ESIPoint> m_points;
  int32_t m_count = -1;
};

// Chains with their street's names: the primary chains of a box, then its
// secondary chains.
class CChainRequestor : public CQranRequestor
{
public:
  CChainRequestor(CQRAN &database, const _ESRect &rect) : CQranRequestor(database, rect, true) {}

  const void *GetResultPtr() const override;
  // Fills a _QRANStreetChain.
  void VerboseResultFunc(void *out) override;
  int32_t GetOrdNo() const override;

protected:
  int32_t LoopFunc(int32_t count) override;
  void OnReload() override;

private:
  void RestartStreets();
  // Moves to the street that holds the chain just consumed.
  void FollowStreet(int32_t consumed, bool primary);

  int32_t m_primary_count = 0;
  bool m_street_changed = true;
  _QRANStreetChain m_chain{};
  std::unique_ptr<CBaseChainIterator> m_primary;
  std::unique_ptr<CBaseChainIterator> m_secondary;
  std::unique_ptr<CStreetIterator> m_streets;
  bool m_has_street = false;
  const ESStreetChain *m_result = nullptr;
};

// The feature classes of the chains, without unpacking them.
class CChainCFCCRequestor : public CQranRequestor
{
public:
  CChainCFCCRequestor(CQRAN &database, const _ESRect &rect)
      : CQranRequestor(database, rect, false)
  {
  }

  // The current chain's class, -1 when none.
  int32_t GetResultSize() const override;
  // Fills the class fields of a _QRANStreetChain.
  void VerboseResultFunc(void *out) override;
  int32_t GetOrdNo() const override
  {
    return -1;
  }

protected:
  int32_t LoopFunc(int32_t count) override;
  void OnReload() override;

private:
  std::unique_ptr<CBaseChainIterator> m_primary;
  std::unique_ptr<CBaseChainIterator> m_secondary;
  CBaseChainIterator *m_result = nullptr;
};

// The street records of each box.
class CStreetRequestor : public CQranRequestor
{
public:
  CStreetRequestor(CQRAN &database, const _ESRect &rect) : CQranRequestor(database, rect, true) {}

  const void *GetResultPtr() const override;
  // Fills the full-name field of a _QRANStreet.
  void VerboseResultFunc(void *out) override;
  int32_t GetOrdNo() const override;

protected:
  int32_t LoopFunc(int32_t count) override;
  void OnReload() override;

private:
  std::unique_ptr<CStreetIterator> m_streets;
  const ESStreetComplete *m_result = nullptr;
};

#endif
