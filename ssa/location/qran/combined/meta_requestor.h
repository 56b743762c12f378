// The requestor of a combined database: the requestor of each member in
// turn, made by the member's factory of the same kind.
#ifndef QRAN_COMBINED_META_REQUESTOR_H
#define QRAN_COMBINED_META_REQUESTOR_H

#include "requestors/requestor.h"

#include <memory>

class CMetaQRAN;

class CMetaRequestor : public CQRANBaseRequestor
{
public:
  using Factory = std::unique_ptr<CQRANBaseRequestor> (CQRANBase::*)(const _ESRect &);

  CMetaRequestor(CMetaQRAN &database, const _ESRect &rect, Factory factory);

  void Start() override;
  int32_t Loop(int32_t count) override;
  bool IsFinished() const override;
  const void *GetResultPtr() const override;
  int32_t GetResultSize() const override;
  void VerboseResultFunc(void *out) override;

private:
  _ESRect m_rect;
  CMetaQRAN &m_database;
  Factory m_factory;
  size_t m_member = 0;
  std::unique_ptr<CQRANBaseRequestor> m_requestor;
};

#endif
