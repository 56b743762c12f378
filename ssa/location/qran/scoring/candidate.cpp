#include "scoring/candidate.h"

#include "database/qran.h"
#include "qran_vocabulary.h"
#include "records/long_array.h"
#include "scoring/location.h"
#include "scoring/record_format.h"
#include "search/search_case.h"
#include "status/candidate_formats.h"
#include "status/library_context.h"

#include <cctype>
#include <cstdio>

namespace
{

std::string ZipText(int32_t zip)
{
  if (zip == 0)
    return "";
  char text[16];
  std::snprintf(text, sizeof text, "%05d", zip);
  return text;
}

} // namespace

CCandidate::CCandidate(CQRAN *database, CSearchCase *search, const ESFullBox &box,
                       const _QRANStreetChain &chain, const ESStreetComplete &street)
    : m_chain(chain), m_street(street), m_search(search), m_database(database),
      m_shape_base(box.box.shape_start)
{
  m_chain.state_code = database->StateCode();
  const std::string abbreviation = GetStAbbrByFIPS(database->StateCode());
  abbreviation.copy(m_chain.state_abbreviation, sizeof m_chain.state_abbreviation - 1);
}

CCandidate::CCandidate(const CCandidate &other)
    : m_chain(other.m_chain), m_shape(other.m_shape), m_shape_loaded(other.m_shape_loaded),
      m_location(other.m_location), m_percent(other.m_percent), m_street(other.m_street),
      m_search(other.m_search), m_score(other.m_score), m_scores(other.m_scores),
      m_database(other.m_database), m_shape_base(other.m_shape_base), m_side(other.m_side)
{
}

int32_t CCandidate::CalcNameMatch() const
{
  const std::string name = m_database->GetStreetName(m_street).substr(0, 32);
  const std::string searched = m_search->Params().street_name;
  if (name == searched)
    return 100;
  if (const std::optional<std::string> full = m_search->TryFullName(); full && *full == name)
    return 100;
  return GetMatchCoeff(name.c_str(), searched.c_str());
}

int32_t CCandidate::CalcZoneMatch() const
{
  const CLongArray *boxes = m_database->ZoneBoxTable();
  if (boxes == nullptr || boxes->Count() == 0 || m_search->Params().city[0] == '\0')
    return 100;
  return SideScore(m_search->ZoneNumber(), m_chain.left_zone, m_chain.right_zone, m_side);
}

int32_t CCandidate::CalcZipMatch() const
{
  if (m_search->Zip() == 0)
    return 100;
  return SideScore(m_search->Zip(), m_chain.left_zip, m_chain.right_zip, m_side);
}

void CCandidate::CalcScore()
{
  const AddressRanges ranges{m_chain.left_from, m_chain.left_to, m_chain.right_from,
                             m_chain.right_to};
  m_scores[0] = CalcNameMatch();
  m_scores[1] = (m_search->TypeCode() & 0x7F) == (m_street.type & 0x7F) ? 100 : 0;
  m_scores[2] = DirectionScore(m_search->Directions(), m_street.directions);
  m_scores[3] = AddressScore(m_search->HouseNumber(), ranges, m_side);
  m_scores[4] = CalcZoneMatch();
  m_scores[5] = CalcZipMatch();
  ScoreWeights weights = kDefaultScoreWeights;
  if (const QRANLib *library = m_database->Library(); library && library->score_weights)
    std::copy_n(library->score_weights, kSubScores, weights.begin());
  m_score = WeightedScore(m_scores, weights, m_search->ZoneScore());
  m_percent = static_cast<uint8_t>(m_score / 100);
}

void CCandidate::GetShape()
{
  if (m_shape_loaded || m_database == nullptr)
    return;
  m_database->GetShape_(m_chain.shape_offset + static_cast<int32_t>(m_street.first_run_start),
                        m_shape_base, m_chain.box);
  m_shape = m_database->ShapePoints();
  m_shape_loaded = true;
}

_ESIPoint CCandidate::GetLocation()
{
  if (m_database == nullptr)
    return m_location;
  GetShape();
  const bool left = m_side == kLeftSide;
  m_location = InterpolateLocation(m_shape, left ? m_chain.left_from : m_chain.right_from,
                                   left ? m_chain.left_to : m_chain.right_to,
                                   m_search->HouseNumber());
  return m_location;
}

const char *CCandidate::GetQRANGeocodeExCandidate(int32_t number)
{
  if (!m_text.empty() || m_search == nullptr)
    return m_text.c_str();
  const std::optional<RecordFormat> format =
      RecordFormat::Parse(m_search->GetQRANGeocodeExCandidateFormatString());
  std::string line = format->Render(
      {int64_t{m_chain.left_from}, int64_t{m_chain.left_to}, int64_t{m_chain.right_from},
       int64_t{m_chain.right_to}, std::string(m_chain.prefix_direction),
       std::string(m_chain.prefix_type), std::string(m_chain.street_name),
       std::string(m_chain.street_type), std::string(m_chain.suffix_direction),
       std::string(m_chain.left_zone_name), std::string(m_chain.right_zone_name),
       ZipText(m_chain.left_zip), ZipText(m_chain.right_zip),
       std::string(m_chain.state_abbreviation), int64_t{m_chain.chain_id}});
  if (m_search->RecordLength() == 0)
    m_search->RecordLength() = static_cast<int32_t>(line.size());
  for (char &c : line)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  char ordinal[kCandidateOrdinalLength + 8];
  std::snprintf(ordinal, sizeof ordinal, kCandidateOrdinalFormat, number);
  m_text = line + ordinal;
  return m_text.c_str();
}

void CCandidate::FillResult(_QRANGeocodeResult &result, bool with_shape)
{
  result.chain = m_chain;
  result.shape = {0, nullptr};
  if (with_shape)
    result.shape = {static_cast<int32_t>(m_shape.size()), m_shape.empty() ? nullptr : m_shape.data()};
  result.location_x = m_location.x;
  result.location_y = m_location.y;
  result.score = m_percent;
}
