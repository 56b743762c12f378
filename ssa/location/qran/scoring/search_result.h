// The candidates of an address search in the order found, with the read
// position of their walk.
#ifndef QRAN_SCORING_SEARCH_RESULT_H
#define QRAN_SCORING_SEARCH_RESULT_H

#include "scoring/candidate.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSearchResult
{
public:
  // Appends a copy of the candidate.
  void Add(const CCandidate &candidate);
  // The candidate with the greatest score, the earliest among equals, with
  // its position; the empty candidate, -1 and not found when there is none.
  CCandidate &GetBest(bool &found, int32_t &index);
  CCandidate &GetBest();
  // The candidate at the read position, which moves on; the empty
  // candidate and not ok at the end.
  CCandidate &GetNext(bool &ok);
  int32_t Position() const
  {
    return static_cast<int32_t>(m_position);
  }
  void Reset()
  {
    m_position = 0;
  }

  int32_t Count() const
  {
    return static_cast<int32_t>(m_candidates.size());
  }
  // The candidate at a position inside the list.
  CCandidate &At(int32_t index)
  {
    return *m_candidates[static_cast<size_t>(index)];
  }

private:
  std::vector<std::unique_ptr<CCandidate>> m_candidates;
  size_t m_position = 0;
  CCandidate m_empty;
};

#endif
