#include "dictionaries/name_matches.h"

#include <utility>

bool CNameMatches::Add(const std::string &name, uint32_t reference)
{
  for (const _ESDictEntryStruct &entry : m_entries)
    if (entry.reference == reference)
      return false;
  if (name == m_looked_up)
    m_best = static_cast<uint32_t>(m_entries.size());
  m_entries.push_back({name, reference});
  return true;
}

void CNameMatches::MoveBestFirst()
{
  if (m_best == kNoBest || m_best == 0)
    return;
  std::swap(m_entries[0], m_entries[m_best]);
  m_best = 0;
}
