#include "requestors/record_requestors.h"

#include "search/address_parser.h"

#include <cstring>

const void *CShapeRequestor::GetResultPtr() const
{
  return m_count >= 0 ? m_points.data() : nullptr;
}

int32_t CShapeRequestor::GetOrdNo() const
{
  return m_shapes ? m_shapes->ShapesProduced() : 0;
}

void CShapeRequestor::OnReload()
{
  m_shapes = m_database.GetShapeIterator(m_box);
  m_shapes->Start(0, m_box.box.shape_end - m_box.box.shape_start);
}

int32_t CShapeRequestor::LoopFunc(int32_t)
{
  if (!m_shapes) {
    if (!ReloadBox(CurrentBox()))
      MoveToNextBox();
    return 0;
  }
  if (m_shapes->Loop(1) == 1) {
    m_points = m_shapes->Points();
    m_count = static_cast<int32_t>(m_points.size());
    return 1;
  }
  m_shapes.reset();
  m_points.clear();
  m_count = -1;
  MoveToNextBox();
  return 0;
}

const void *CChainRequestor::GetResultPtr() const
{
  return m_result;
}

int32_t CChainRequestor::GetOrdNo() const
{
  if (m_primary)
    return m_primary->CurrentIndex();
  if (m_secondary)
    return m_primary_count + m_secondary->CurrentIndex();
  return 0;
}

void CChainRequestor::RestartStreets()
{
  m_streets = std::make_unique<CStreetIterator>(m_database.Source(), m_box);
  m_streets->StartLoop(0, INT32_MAX);
  m_has_street = m_streets->Next();
  m_street_changed = true;
}

void CChainRequestor::OnReload()
{
  m_secondary.reset();
  m_primary = GetChain1Iterator(m_database.Source(), m_box, false);
  m_primary->StartLoop(0, INT32_MAX);
  RestartStreets();
}

void CChainRequestor::FollowStreet(int32_t consumed, bool primary)
{
  while (m_has_street) {
    const ESStreetComplete &street = m_streets->CurrentStreet();
    if ((primary ? street.primary_end : street.secondary_end) >= consumed)
      return;
    m_has_street = m_streets->Next();
    m_street_changed = true;
  }
}

int32_t CChainRequestor::LoopFunc(int32_t count)
{
  if (!m_primary && !m_secondary) {
    if (!ReloadBox(CurrentBox()))
      MoveToNextBox();
    return 0;
  }
  CBaseChainIterator &chains = m_primary ? *m_primary : *m_secondary;
  int32_t advanced = 0;
  while (advanced < count && chains.Next())
    ++advanced;
  if (advanced > 0) {
    FollowStreet(chains.CurrentIndex(), m_primary != nullptr);
    m_result = &chains.CurrentChain();
    return advanced;
  }
  m_result = nullptr;
  if (m_primary) {
    m_primary_count = m_box.box.primary_count;
    m_primary.reset();
    m_secondary = GetChain2Iterator(m_database.Source(), m_box, false);
    m_secondary->StartLoop(0, INT32_MAX);
    RestartStreets();
    return 0;
  }
  m_secondary.reset();
  m_streets.reset();
  MoveToNextBox();
  return 0;
}

void CChainRequestor::VerboseResultFunc(void *out)
{
  if (m_result == nullptr || !m_has_street || out == nullptr)
    return;
  CBaseChainIterator &chains = m_primary ? *m_primary : *m_secondary;
  m_database.FillQRANChainStructWithResult(m_box, GetOrdNo() - 1, m_streets->CurrentStreet(),
                                           *m_result, chains.FeatureClass(),
                                           chains.FeatureClassCode(), m_chain, m_street_changed);
  m_street_changed = false;
  std::memcpy(out, &m_chain, sizeof m_chain);
}

int32_t CChainCFCCRequestor::GetResultSize() const
{
  return m_result != nullptr ? m_result->FeatureClass() : -1;
}

void CChainCFCCRequestor::VerboseResultFunc(void *out)
{
  if (out == nullptr)
    return;
  auto *chain = static_cast<_QRANStreetChain *>(out);
  chain->feature_class = GetResultSize();
  SetField(chain->feature_class_code, m_result != nullptr ? m_result->FeatureClassCode() : "");
}

void CChainCFCCRequestor::OnReload()
{
  m_secondary.reset();
  m_primary = GetChain1Iterator(m_database.Source(), m_box, true);
  m_primary->StartLoop(0, INT32_MAX);
}

int32_t CChainCFCCRequestor::LoopFunc(int32_t count)
{
  if (!m_primary && !m_secondary) {
    if (!ReloadBox(CurrentBox()))
      MoveToNextBox();
    return 0;
  }
  CBaseChainIterator &chains = m_primary ? *m_primary : *m_secondary;
  int32_t advanced = 0;
  while (advanced < count && chains.Next())
    ++advanced;
  if (advanced > 0) {
    m_result = &chains;
    return advanced;
  }
  m_result = nullptr;
  if (m_primary) {
    m_primary.reset();
    m_secondary = GetChain2Iterator(m_database.Source(), m_box, true);
    m_secondary->StartLoop(0, INT32_MAX);
    return 0;
  }
  m_secondary.reset();
  MoveToNextBox();
  return 0;
}

const void *CStreetRequestor::GetResultPtr() const
{
  return m_result;
}

int32_t CStreetRequestor::GetOrdNo() const
{
  return m_streets ? m_streets->CurrentIndex() : 0;
}

void CStreetRequestor::OnReload()
{
  m_streets = std::make_unique<CStreetIterator>(m_database.Source(), m_box);
  m_streets->StartLoop(0, INT32_MAX);
}

int32_t CStreetRequestor::LoopFunc(int32_t count)
{
  if (!m_streets) {
    if (!ReloadBox(CurrentBox()))
      MoveToNextBox();
    return 0;
  }
  bool any = false;
  for (int32_t i = 0; i < count && m_streets->Next(); ++i)
    any = true;
  if (any) {
    m_result = &m_streets->CurrentStreet();
    return count;
  }
  m_result = nullptr;
  m_streets.reset();
  MoveToNextBox();
  return 0;
}

void CStreetRequestor::VerboseResultFunc(void *out)
{
  if (m_result == nullptr || out == nullptr)
    return;
  auto *street = static_cast<_QRANStreet *>(out);
  SetField(street->full_street_name, m_database.GetFullStreetName(*m_result).full);
}
