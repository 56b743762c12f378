#include "search/search_case.h"

#include "database/qran.h"
#include "grid/box_manager.h"
#include "grid/box_rect.h"
#include "iterators/chain_iterators.h"
#include "iterators/street_iterator.h"
#include "iterators/zone_iterator.h"
#include "qran_vocabulary.h"
#include "scoring/candidate.h"
#include "scoring/intersection_heap.h"
#include "scoring/search_result.h"
#include "search/address_parser.h"
#include "status/candidate_formats.h"
#include "search/name_rewrite.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

namespace
{

// A zone found only with this score or less is no match.
constexpr int32_t kLowestZoneScore = 9;

int32_t DecimalValue(const char *text)
{
  return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

std::string Trimmed(const char *text, size_t width)
{
  std::string copy(text != nullptr ? text : "");
  if (copy.size() > width)
    copy.resize(width);
  const size_t first = copy.find_first_not_of(' ');
  if (first == std::string::npos)
    return "";
  return copy.substr(first, copy.find_last_not_of(' ') - first + 1);
}

// The type codes whose full name completes a street name.
bool TypeCompletesName(uint8_t type)
{
  switch (type) {
  case 5:
  case 9:
  case 12:
  case 20:
  case 24:
  case 26:
  case 31:
  case 37:
  case 47:
    return true;
  default:
    return false;
  }
}

} // namespace

CSearchCase::CSearchCase(const _QRANGeocodeParams &params) : m_params(params)
{
  ZeroInit();
  TranslateParamsToBinaries();
  m_own_result = std::make_unique<CSearchResult>();
  m_result = m_own_result.get();
}

CSearchCase::CSearchCase(const char *address, const char *zone, const char *zip,
                         const char *state, std::unique_ptr<CSearchResult> &result)
{
  Init(address, zone, zip, state);
  if (!result)
    result = std::make_unique<CSearchResult>();
  m_result = result.get();
}

CSearchCase::CSearchCase(const char *address, const char *zone, const char *zip,
                         const char *state, std::unique_ptr<CShapesMatched> &shapes)
{
  Init(address, zone, zip, state);
  if (!shapes)
    shapes = std::make_unique<CShapesMatched>();
  m_shapes = shapes.get();
}

CSearchCase::~CSearchCase() = default;

void CSearchCase::ZeroInit()
{
  m_status = 0;
  m_record_length = 0;
  m_database = nullptr;
  m_boxes.reset();
  m_names.reset();
  m_streets.clear();
  m_zone_score = 100;
  m_zone_text.clear();
  m_house_number = 0;
  m_zone_number = kNoZone;
  m_state_code = -1;
  m_zip = 0;
}

void CSearchCase::Init(const char *address, const char *zone, const char *zip, const char *state)
{
  m_params = {};
  SetField(m_params.city, Trimmed(zone, sizeof m_params.city - 1));
  SetField(m_params.state, Trimmed(state, sizeof m_params.state - 1));
  SetField(m_params.zip, Trimmed(zip, sizeof m_params.zip - 1));
  ZeroInit();
  if (!ParseAddress(address, m_params))
    m_status = kSearchBadAddress;
  TranslateParamsToBinaries();
  if (m_zip != 0)
    m_params.search_mode = QRAN_SEARCH_ADDRESS_ZIP;
  else if (m_params.city[0] != '\0')
    m_params.search_mode = QRAN_SEARCH_ADDRESS_CITY;
  else
    m_params.search_mode = QRAN_SEARCH_ADDRESS_NO_ZONE;
}

void CSearchCase::TranslateParamsToBinaries()
{
  const std::string state = FieldText(m_params.state);
  m_state_code = state.empty() ? -1 : GetStateFIPS(state.c_str());
  SetField(m_params.prefix_direction,
           TranslateDirection(FieldText(m_params.prefix_direction).c_str()));
  SetField(m_params.suffix_direction,
           TranslateDirection(FieldText(m_params.suffix_direction).c_str()));
  m_directions = static_cast<uint8_t>((GetDirection(m_params.prefix_direction) & 0x0F) |
                                      (GetDirection(m_params.suffix_direction) & 0x0F) << 4);
  SetField(m_params.street_type, TranslateStreetType(FieldText(m_params.street_type).c_str()));
  m_type = static_cast<uint8_t>(GetStreetType(m_params.street_type) & 0x7F);
  std::string house = FieldText(m_params.house_number);
  for (char &c : house)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  SetField(m_params.house_number, house);
  m_house_number = HouseNumberValue(house.c_str());
  m_zip = DecimalValue(FieldText(m_params.zip).c_str());
  // The fields the search reads are terminated from here on.
  m_params.street_name[sizeof m_params.street_name - 1] = '\0';
  m_params.second_street_name[sizeof m_params.second_street_name - 1] = '\0';
  m_params.city[sizeof m_params.city - 1] = '\0';
  m_params.candidate_format[sizeof m_params.candidate_format - 1] = '\0';
}

bool CSearchCase::SetQran(CQRANBase &database, CQRAN *single)
{
  if (database.BelongsToState(m_state_code) == 0) {
    m_status = kSearchNoState;
    return false;
  }
  m_database = single;
  return true;
}

bool CSearchCase::GetBoxes()
{
  m_boxes = std::make_unique<CZoneBoxIndArray>();
  switch (Mode()) {
  case QRAN_SEARCH_ADDRESS_CITY:
  case QRAN_SEARCH_INTERSECTION_CITY:
    return GetBoxesForAddrCityStyle();
  case QRAN_SEARCH_ADDRESS_ZIP:
  case QRAN_SEARCH_INTERSECTION_ZIP:
    return GetBoxesForAddrZipStyle();
  case QRAN_SEARCH_ADDRESS_NO_ZONE:
  case QRAN_SEARCH_INTERSECTION_NO_ZONE:
    return GetBoxesForWholeQRAN();
  default:
    return false;
  }
}

bool CSearchCase::GetBoxesForAddrCityStyle()
{
  m_zone_text = m_params.city;
  if (!FindZone())
    return false;
  m_boxes->GetBoxesForZone(*m_database, m_zone_number);
  return true;
}

bool CSearchCase::GetBoxesForAddrZipStyle()
{
  m_boxes->GetBoxesForZip(*m_database, m_zip);
  return !m_boxes->Boxes().empty();
}

bool CSearchCase::GetBoxesForWholeQRAN()
{
  m_database->ValidateDescr();
  int32_t left, top, right, bottom;
  m_database->GetBounds(left, top, right, bottom);
  const _ESRect bounds{static_cast<float>(left), static_cast<float>(top),
                       static_cast<float>(right), static_cast<float>(bottom)};
  const CBoxRect rect = m_database->GetBoxesToProcess(bounds);
  CBoxMan *index = m_database->BoxManager();
  if (rect.First() < 0 || !index)
    return true;
  // Only boxes with a record can hold an address: walk the index's rows
  // instead of every box of a grid that may have billions. The order is the
  // rectangle's: each row from its first column, across the east border
  // when the rectangle wraps.
  const int32_t columns = index->GetBoxPerRow();
  const int32_t first_column = rect.First() % columns;
  const bool wraps = rect.LastColumn() < first_column;
  const int32_t last_row = std::min(rect.LastRow(), index->GetBoxPerColumn() - 1);
  for (int32_t row = rect.First() / columns; row <= last_row; ++row) {
    const std::vector<int32_t> stored = index->StoredColumns(row);
    auto add = [&](int32_t from, int32_t to) {
      for (int32_t column : stored)
        if (from <= column && column <= to && m_database->ContainsBox(row * columns + column) != 0)
          m_boxes->Add(static_cast<uint32_t>(row * columns + column));
    };
    if (wraps) {
      add(first_column, columns - 1);
      add(0, rect.LastColumn());
    } else {
      add(first_column, rect.LastColumn());
    }
  }
  return true;
}

bool CSearchCase::FindZone()
{
  m_zone_number = kNoZone;
  int32_t score = 0;
  const int32_t reference = FindZoneName(score);
  if (reference == -1 || score <= kLowestZoneScore) {
    m_status = kSearchNoZone;
    return false;
  }
  m_zone_score = score;
  m_status = kSearchZoneNotInState;
  const ESFullBox no_box;
  CZoneIterator zones(m_database->Source(), no_box);
  zones.StartLoop(0, INT32_MAX);
  while (zones.Next()) {
    const ESZone &zone = zones.CurrentZone();
    if (static_cast<int32_t>(zone.dictionary_reference) == reference &&
        (m_state_code == -1 || zone.state == m_state_code)) {
      if (zones.CurrentIndex() > UINT16_MAX - 1)
        break;
      m_zone_number = static_cast<uint16_t>(zones.CurrentIndex());
      m_status = 0;
      return true;
    }
  }
  return false;
}

int32_t CSearchCase::FindZoneName(int32_t &score)
{
  auto lookup = [this](const std::string &name, int32_t &found_score) {
    int32_t reference = m_database->ZoneDictFind(name.c_str());
    if (reference != -1) {
      found_score = 100;
      return reference;
    }
    reference = m_database->ZoneDictFindSoundexComp(name.c_str(), found_score);
    if (reference == -1)
      reference = m_database->ZoneDictFindThroughAll(name.c_str(), found_score);
    return reference;
  };
  int32_t reference = lookup(m_zone_text, score);
  if (const std::optional<std::string> rewritten = WiseProcessName(m_zone_text)) {
    int32_t second_score = 0;
    const int32_t second = lookup(*rewritten, second_score);
    if (second_score > score) {
      score = second_score;
      reference = second;
    }
  }
  return reference;
}

std::optional<std::string> CSearchCase::TryFullName() const
{
  std::string name = m_params.street_name;
  bool added = false;
  if (const int32_t suffix = m_directions >> 4; suffix != 0 && GetFullDirection(suffix)[0] != '\0') {
    name += std::string(" ") + GetFullDirection(suffix);
    added = true;
  }
  if (TypeCompletesName(m_type)) {
    name += std::string(" ") + GetStreetTypeFullName(m_type);
    added = true;
  }
  if (!added)
    return std::nullopt;
  return name;
}

bool CSearchCase::GetNameMatches(std::unique_ptr<CNameMatches> &matches, const std::string &name)
{
  matches = std::make_unique<CNameMatches>(name);
  CQRANPlainDict *dictionary = m_database->StreetDictionary();
  if (dictionary == nullptr)
    return false;
  dictionary->Find(name.c_str(), *matches);
  if (name == m_params.street_name)
    if (const std::optional<std::string> full = TryFullName())
      dictionary->Find(full->c_str(), *matches);
  if (const std::optional<std::string> rewritten = WiseProcessName(name))
    dictionary->Find(rewritten->c_str(), *matches);
  if (matches->Entries().empty())
    return false;
  matches->MoveBestFirst();
  return true;
}

bool CSearchCase::LoadBox(uint32_t box)
{
  if (!m_box)
    m_box = std::make_unique<ESFullBox>();
  m_chains.reset();
  if (!m_database->BoxManager()->LoadFullBox(static_cast<int32_t>(box), *m_box))
    return false;
  m_chains = GetChain1Iterator(m_database->Source(), *m_box, false);
  return true;
}

int32_t CSearchCase::GetStreetMatched(const CNameMatches &names, CStreetMatched &streets,
                                      bool reset)
{
  if (reset)
    streets.clear();
  std::unordered_set<uint32_t> references;
  for (const _ESDictEntryStruct &entry : names.Entries())
    references.insert(entry.reference & 0xFFFFFF);
  const size_t before = streets.size();
  CStreetIterator iterator(m_database->Source(), *m_box);
  iterator.StartLoop(0, INT32_MAX);
  while (iterator.Next()) {
    const ESStreetComplete &street = iterator.CurrentStreet();
    if (references.count(street.name_reference) != 0)
      streets.push_back(street);
  }
  return static_cast<int32_t>(streets.size() - before);
}

void CSearchCase::AddCandidate(int32_t ordinal, const ESStreetComplete &street,
                               CBaseChainIterator &chains)
{
  _QRANStreetChain record;
  m_database->FillQRANChainStructWithResult(*m_box, ordinal, street, chains.CurrentChain(),
                                            chains.FeatureClass(), chains.FeatureClassCode(),
                                            record);
  CCandidate candidate(m_database, this, *m_box, record, street);
  candidate.CalcScore();
  m_result->Add(candidate);
}

int32_t CSearchCase::GetChainsMatched(const ESStreetComplete &street)
{
  int32_t added = 0;
  if (street.primary_end > street.first_primary) {
    m_chains->StartLoop(street.first_primary, street.primary_end - 1);
    for (int32_t ordinal = street.first_primary; m_chains->Next(); ++ordinal, ++added)
      AddCandidate(ordinal, street, *m_chains);
  }
  if (m_box->box.altrefs_end <= m_box->box.altrefs_start)
    return added;
  CAltRefsIterator references(m_database->Source(), *m_box);
  AltRef reference;
  while (references.NextRecord(reference)) {
    for (uint16_t number : reference.streets) {
      if (number != street.street_number || reference.chain >= m_box->box.primary_count)
        continue;
      CStreetIterator owners(m_database->Source(), *m_box);
      owners.StartLoop(0, INT32_MAX);
      while (owners.Next()) {
        const ESStreetComplete owner = owners.CurrentStreet();
        if (owner.first_primary > reference.chain || reference.chain >= owner.primary_end)
          continue;
        m_chains->StartLoop(reference.chain, reference.chain);
        if (m_chains->Next()) {
          _QRANStreetChain record;
          m_database->FillQRANChainStructWithResult(
              *m_box, reference.chain, street, m_chains->CurrentChain(),
              m_chains->FeatureClass(), m_chains->FeatureClassCode(), record);
          CCandidate candidate(m_database, this, *m_box, record, owner);
          candidate.CalcScore();
          m_result->Add(candidate);
          ++added;
        }
        break;
      }
    }
  }
  return added;
}

int32_t CSearchCase::Find()
{
  if (!GetBoxes())
    return 0;
  if (!GetNameMatches(m_names, m_params.street_name)) {
    m_status = kSearchNoStreetName;
    return 0;
  }
  int32_t streets = 0, candidates = 0;
  for (uint32_t box : m_boxes->Boxes()) {
    if (!LoadBox(box))
      continue;
    streets += GetStreetMatched(*m_names, m_streets, true);
    for (const ESStreetComplete &street : m_streets)
      candidates += GetChainsMatched(street);
  }
  if (streets == 0)
    m_status = kSearchNoStreet;
  else if (candidates == 0)
    m_status = kSearchNoSegment;
  else
    m_result->GetBest().GetLocation();
  return candidates;
}

int32_t CSearchCase::GetShapesMatched(const ESStreetComplete &street)
{
  std::unique_ptr<CShapeIterator> shapes = m_database->GetShapeIterator(*m_box);
  int32_t added = 0;
  const int32_t first_part = m_box->box.shape_first_part;
  const std::pair<int64_t, int64_t> runs[] = {
      {street.first_run_start, street.first_run_end},
      {static_cast<int64_t>(first_part) + street.second_run_start,
       static_cast<int64_t>(first_part) + street.second_run_end}};
  for (const auto &[from, to] : runs) {
    if (to <= from)
      continue;
    shapes->Start(static_cast<int32_t>(from), static_cast<int32_t>(to));
    while (shapes->Loop(1) == 1) {
      m_shapes->Add(shapes->Points());
      ++added;
    }
  }
  return added;
}

int32_t CSearchCase::FindOnlyShapes()
{
  if (!GetBoxes())
    return 0;
  CQRANPlainDict *dictionary = m_database->StreetDictionary();
  const int32_t exact = dictionary != nullptr ? dictionary->FindExact(m_params.street_name) : -1;
  if (exact == -1)
    return 0;
  m_names = std::make_unique<CNameMatches>(m_params.street_name);
  m_names->Add(m_params.street_name, static_cast<uint32_t>(exact));
  int32_t added = 0;
  for (uint32_t box : m_boxes->Boxes()) {
    if (!LoadBox(box) || GetStreetMatched(*m_names, m_streets, true) == 0)
      continue;
    const ESStreetComplete *best = nullptr;
    int32_t best_score = -1;
    for (const ESStreetComplete &street : m_streets) {
      int32_t score = 0;
      if (street.first_run_end > street.first_run_start ||
          street.second_run_end > street.second_run_start)
        score = ((street.directions >> 4) == (m_directions >> 4) ? 1 : 0) +
                ((street.directions & 0x0F) == (m_directions & 0x0F) ? 1 : 0) +
                ((street.type & 0x7F) == m_type ? 2 : 0);
      if (score > best_score) {
        best_score = score;
        best = &street;
      }
    }
    added += GetShapesMatched(*best);
  }
  return added;
}

int32_t CSearchCase::GetNoOfQRANGeocodeExCandidate(const char *text) const
{
  const size_t length = std::strlen(text);
  const size_t at = length > kCandidateOrdinalLength ? length - kCandidateOrdinalLength : 0;
  return OrdinalAt(text, at);
}

int32_t CSearchCase::GetNodeNumber(const char *text) const
{
  if (m_record_length <= 0 || std::strlen(text) < static_cast<size_t>(m_record_length))
    return -1;
  return OrdinalAt(text, static_cast<size_t>(m_record_length));
}

int32_t CSearchCase::OrdinalAt(const char *text, size_t at)
{
  char digits[kCandidateOrdinalLength + 1] = {};
  std::strncpy(digits, text + at, kCandidateOrdinalLength);
  char *end = nullptr;
  const long value = std::strtol(digits, &end, 10);
  if (end == digits || value < INT32_MIN || value > INT32_MAX)
    return -1;
  return static_cast<int32_t>(value);
}
