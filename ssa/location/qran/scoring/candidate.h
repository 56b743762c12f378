// A street chain found by an address search: its chain record, its six
// sub-scores against the searched address and their weighted score, its
// shape and the location of the house number along it, and its text
// record.
#ifndef QRAN_SCORING_CANDIDATE_H
#define QRAN_SCORING_CANDIDATE_H

#include "grid/box_record.h"
#include "qran_records.h"
#include "records/packed_records.h"
#include "scoring/scores.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CQRAN;
class CSearchCase;

class CCandidate
{
public:
  // The empty candidate: every field zero.
  CCandidate() = default;
  CCandidate(CQRAN *database, CSearchCase *search, const ESFullBox &box,
             const _QRANStreetChain &chain, const ESStreetComplete &street);
  // Copies all but the text record, which the copy formats again.
  CCandidate(const CCandidate &other);
  CCandidate &operator=(const CCandidate &) = delete;

  // Computes the six sub-scores, the side and the weighted score.
  void CalcScore();
  // Reads the chain's points once.
  void GetShape();
  // Places the house number along the shape of the scored side.
  _ESIPoint GetLocation();
  // The text record with the candidate's number behind it, made at the
  // first request.
  const char *GetQRANGeocodeExCandidate(int32_t number);
  // The candidate as an interface record; its shape points stay the
  // candidate's.
  void FillResult(_QRANGeocodeResult &result, bool with_shape);

  const _QRANStreetChain &Chain() const
  {
    return m_chain;
  }
  int32_t Score() const
  {
    return m_score;
  }
  uint8_t ScorePercent() const
  {
    return m_percent;
  }
  const std::array<int32_t, kSubScores> &SubScores() const
  {
    return m_scores;
  }
  int32_t Side() const
  {
    return m_side;
  }
  _ESIPoint Location() const
  {
    return m_location;
  }
  const std::vector<_ESIPoint> &Shape() const
  {
    return m_shape;
  }

private:
  int32_t CalcNameMatch() const;
  int32_t CalcZoneMatch() const;
  int32_t CalcZipMatch() const;

  _QRANStreetChain m_chain{};
  std::vector<_ESIPoint> m_shape;
  bool m_shape_loaded = false;
  _ESIPoint m_location{0, 0};
  uint8_t m_percent = 0;
  ESStreetComplete m_street;
  CSearchCase *m_search = nullptr;
  int32_t m_score = 0;
  std::array<int32_t, kSubScores> m_scores{};
  CQRAN *m_database = nullptr;
  int32_t m_shape_base = 0;
  std::string m_text;
  int32_t m_side = kRightSide;
};

#endif
