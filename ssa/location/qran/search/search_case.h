// One address, intersection or shape-only search over a street database:
// the parsed address with its codes, the boxes to visit, the dictionary
// names that match the street name, and the streets of the current box
// that carry them. Every chain of a matched street becomes a scored
// candidate of the search's result.
#ifndef QRAN_SEARCH_SEARCH_CASE_H
#define QRAN_SEARCH_SEARCH_CASE_H

#include "dictionaries/name_matches.h"
#include "grid/box_record.h"
#include "qran_records.h"
#include "search/search_lists.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CBaseChainIterator;
class CIntsecHeap;
class CQRAN;
class CQRANBase;
class CSearchResult;

// Search status codes.
constexpr int32_t kSearchBadAddress = 32;
constexpr int32_t kSearchZoneNotInState = 33;
constexpr int32_t kSearchNoState = 34;
constexpr int32_t kSearchNoZone = 35;
constexpr int32_t kSearchNoStreetName = 36;
constexpr int32_t kSearchNoStreet = 37;
constexpr int32_t kSearchNoSegment = 38;

// The zone number of a search before a zone is found.
constexpr uint16_t kNoZone = 0xFFFF;

class CSearchCase
{
public:
  // A search of a filled parameter record; the search owns its result.
  explicit CSearchCase(const _QRANGeocodeParams &params);
  // A search of a one-line address with its zone, ZIP and state texts
  // into the caller's result (made when the caller has none).
  CSearchCase(const char *address, const char *zone, const char *zip, const char *state,
              std::unique_ptr<CSearchResult> &result);
  // A shape-only search of the same texts into the caller's shape list.
  CSearchCase(const char *address, const char *zone, const char *zip, const char *state,
              std::unique_ptr<CShapesMatched> &shapes);
  ~CSearchCase();
  CSearchCase(const CSearchCase &) = delete;
  CSearchCase &operator=(const CSearchCase &) = delete;

  // Nothing is searched when the state is not recognised or the address
  // could not be parsed.
  bool Valid() const
  {
    return m_state_code != 0 && m_status == 0;
  }
  void ClearStatus()
  {
    m_status = 0;
  }
  // Makes the database the one searched: false, with status 34, when it
  // does not cover the search's state.
  bool SetQran(CQRANBase &database, CQRAN *single);

  // The address search of modes 1, 2 and 5: the number of candidates.
  int32_t Find();
  // The intersection search of modes 3, 4 and 6: the number of records.
  int32_t FindIntersection();
  // The shape-only search: the number of shapes added.
  int32_t FindOnlyShapes();

  // The box selection of the search mode; false when it found no zone or
  // no ZIP box.
  bool GetBoxes();
  // The dictionary names that match `name`, its full form and its
  // rewritten form, the exact one first; false when there is none.
  bool GetNameMatches(std::unique_ptr<CNameMatches> &matches, const std::string &name);
  // The streets of the current box that carry one of the names, appended
  // (or replacing the list when `reset`): the number appended.
  int32_t GetStreetMatched(const CNameMatches &names, CStreetMatched &streets, bool reset);

  // The street name with its suffix direction's and, for some types, its
  // type's full name ("MAIN NORTH", "ELM PARK"), when either was added.
  std::optional<std::string> TryFullName() const;

  // The point of the intersection node whose number the text carries:
  // false for a number outside the result.
  bool GetIntersectionCandidateLocation(const char *text, _ESIPoint &point) const;

  // The ordinal written at the end of a candidate text of this search, or
  // -1.
  int32_t GetNoOfQRANGeocodeExCandidate(const char *text) const;
  // The node number written behind an intersection text's streets, or -1.
  int32_t GetNodeNumber(const char *text) const;
  // The format of the candidate text records: the caller's when it has the
  // standard one's conversions, else the standard one.
  std::string GetQRANGeocodeExCandidateFormatString() const;

  const _QRANGeocodeParams &Params() const
  {
    return m_params;
  }
  int32_t Status() const
  {
    return m_status;
  }
  int32_t Mode() const
  {
    return m_params.search_mode;
  }
  bool IsIntersection() const
  {
    return Mode() == 3 || Mode() == 4 || Mode() == 6;
  }
  int32_t HouseNumber() const
  {
    return m_house_number;
  }
  int32_t Zip() const
  {
    return m_zip;
  }
  int32_t StateCode() const
  {
    return m_state_code;
  }
  uint16_t ZoneNumber() const
  {
    return m_zone_number;
  }
  int32_t ZoneScore() const
  {
    return m_zone_score;
  }
  uint8_t Directions() const
  {
    return m_directions;
  }
  uint8_t TypeCode() const
  {
    return m_type;
  }
  CSearchResult *Result() const
  {
    return m_result;
  }
  CIntsecHeap *IntersectionResult() const
  {
    return m_intersections.get();
  }
  CQRAN *Database() const
  {
    return m_database;
  }
  // The length of the first formatted candidate or intersection record;
  // set once per search.
  int32_t &RecordLength()
  {
    return m_record_length;
  }

private:
  static int32_t OrdinalAt(const char *text, size_t at);
  void ZeroInit();
  void Init(const char *address, const char *zone, const char *zip, const char *state);
  void TranslateParamsToBinaries();
  bool GetBoxesForAddrCityStyle();
  bool GetBoxesForAddrZipStyle();
  bool GetBoxesForWholeQRAN();
  bool FindZone();
  // The zone dictionary reference of the zone text and the lookup's score.
  int32_t FindZoneName(int32_t &score);
  // Candidates of every chain of the street: the number added.
  int32_t GetChainsMatched(const ESStreetComplete &street);
  void AddCandidate(int32_t ordinal, const ESStreetComplete &street, CBaseChainIterator &chains);
  int32_t GetShapesMatched(const ESStreetComplete &street);
  void BuildNodeHeap(const CNameMatches &names, CStreetMatched &streets, CIntsecHeap &tree,
                     int32_t street_index);
  void GetNodesOfStreet(const ESStreetComplete &street, CIntsecHeap &tree, int32_t street_index);
  // The text records of an intersection node: their number.
  int32_t CreateNodeCandidates(int32_t node_number);
  // Loads a box as the current one.
  bool LoadBox(uint32_t box);

  uint8_t m_directions = 0;
  uint8_t m_type = 0;
  int32_t m_status = 0;
  std::string m_zone_text;
  _QRANGeocodeParams m_params{};
  int32_t m_house_number = 0;
  uint16_t m_zone_number = kNoZone;
  int32_t m_state_code = -1;
  int32_t m_zip = 0;
  std::unique_ptr<CSearchResult> m_own_result;
  CSearchResult *m_result = nullptr;
  std::unique_ptr<CIntsecHeap> m_intersections;
  int32_t m_record_length = 0;
  CQRAN *m_database = nullptr;
  std::unique_ptr<ESFullBox> m_box;
  std::unique_ptr<CBaseChainIterator> m_chains;
  std::unique_ptr<CZoneBoxIndArray> m_boxes;
  std::unique_ptr<CNameMatches> m_names;
  CStreetMatched m_streets;
  CShapesMatched *m_shapes = nullptr;
  int32_t m_zone_score = 100;
};

#endif
