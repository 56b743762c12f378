#include "scoring/search_result.h"

void CSearchResult::Add(const CCandidate &candidate)
{
  m_candidates.push_back(std::make_unique<CCandidate>(candidate));
}

CCandidate &CSearchResult::GetBest(bool &found, int32_t &index)
{
  found = !m_candidates.empty();
  index = found ? 0 : -1;
  for (size_t i = 1; i < m_candidates.size(); ++i)
    if (m_candidates[i]->Score() > m_candidates[static_cast<size_t>(index)]->Score())
      index = static_cast<int32_t>(i);
  return found ? *m_candidates[static_cast<size_t>(index)] : m_empty;
}

CCandidate &CSearchResult::GetBest()
{
  bool found = false;
  int32_t index = -1;
  return GetBest(found, index);
}

CCandidate &CSearchResult::GetNext(bool &ok)
{
  ok = m_position < m_candidates.size();
  return ok ? *m_candidates[m_position++] : m_empty;
}
