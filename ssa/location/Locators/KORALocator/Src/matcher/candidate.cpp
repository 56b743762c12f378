// Candidates: a candidate text with its score, status and location.
#include "korageo_matcher.h"

#include "le_shape.h"

#include <cfloat>
#include <cstdlib>

extern "C" {

int32_t Candidate_create(Candidate **out, int32_t length)
{
  if (out == nullptr || length < 0)
    return -65;
  auto *candidate = static_cast<Candidate *>(std::calloc(1, sizeof(Candidate)));
  if (candidate != nullptr)
    candidate->CandBuf = static_cast<char *>(std::calloc(static_cast<std::size_t>(length) + 1, 1));
  if (candidate == nullptr || candidate->CandBuf == nullptr) {
    std::free(candidate);
    *out = nullptr;
    return -12;
  }
  candidate->CandSize = length + 1;
  *out = candidate;
  return 0;
}

void Candidate_free(Candidate *candidate)
{
  if (candidate == nullptr)
    return;
  std::free(candidate->CandBuf);
  if (candidate->Shape != nullptr)
    LE_shape_free(candidate->Shape);
  std::free(candidate);
}

void Candidate_reset(Candidate *candidate)
{
  if (candidate == nullptr)
    return;
  candidate->Side[0] = '\0';
  candidate->Score = 0;
  candidate->Pt[0] = DBL_MAX;
  candidate->Pt[1] = DBL_MAX;
  candidate->Position = DBL_MAX;
  candidate->Spare = DBL_MAX;
  candidate->RefID = -1;
  if (candidate->Shape != nullptr)
    LE_shape_make_nil(candidate->Shape);
}

List *NewCandidateList(void)
{
  return ListBasicNew([](void *item, int32_t) { Candidate_free(static_cast<Candidate *>(item)); },
                      nullptr);
}

} // extern "C"
