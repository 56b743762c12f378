// One locate of a matcher: the key filled from the inputs, the candidates
// of the generator scored by the matching library, and the ranked results
// turned into candidates with their status and location.
#include "Src/korageo_library.h"

#include "korageo.h"
#include "korageo_matcher.h"
#include "korageo_routines.h"
#include "le_instance.h"
#include "le_row.h"
#include "le_shape.h"
#include "le_text.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

const char *const LABEL = "ssa/location/Locators/KORALocator/Src/Matcher";

void set_status(Candidate *candidate, char status)
{
  candidate->Status[0] = status;
  candidate->Status[1] = '\0';
}

// A candidate buffer that holds a text of the current search.
int32_t fit_buffer(Candidate *candidate, int16_t length)
{
  if (candidate->CandSize > length)
    return 0;
  char *grown =
      static_cast<char *>(std::realloc(candidate->CandBuf, static_cast<std::size_t>(length) + 1));
  if (grown == nullptr)
    return -12;
  candidate->CandBuf = grown;
  candidate->CandSize = length + 1;
  return 0;
}

// The library's result of rank `rank` into the candidate.
int32_t result_into(Matcher *m, int32_t rank, Candidate *candidate)
{
  if (m->result == nullptr)
    return LE_NO_MATCH;
  if (fit_buffer(candidate, m->CandLength) != 0)
    return korageo::trace_failed_check(LABEL, __LINE__, "CandBuf", -12);
  int16_t raw = 0;
  float position = 0.0f;
  const int32_t status =
      KORA_mtGetCand(m->mt, m->result, ~rank, candidate->CandBuf, &raw, candidate->Side, &position);
  if (status != KORA_OK && status != KORA_NO_CANDIDATES)
    return status;
  candidate->Side[1] = '\0';
  if (position < 0.0f || position > 100.0f)
    position = 50.0f;
  candidate->Position = std::trunc(position * 10.0 + 0.5) / 10.0;
  const int32_t maximum = m->MaxCandScore > INT16_MAX ? INT16_MAX : m->MaxCandScore;
  candidate->Score = MatchNormalizeScore(raw, static_cast<int16_t>(maximum));
  return 0;
}

// One search: the generator's candidates handed to the library and ranked.
int32_t search(Matcher *m, const MatchPref *preferences)
{
  m->Handed = 0;
  int16_t length = 0;
  int32_t status = m->ACG->vtbl->return_candidate_len(m->ACG, m->IsIntersection, &length);
  if (status != 0)
    return korageo::trace_failed_call(LABEL, __LINE__, "return_candidate_len", status);
  m->CandLength = length;
  status =
      m->ACG->vtbl->find(m->ACG, m->IsIntersection, m->Key, const_cast<MatchPref *>(preferences));
  if (status != 0)
    return status;
  if (KORA_mtNewList(m->mt, length, &m->list) != KORA_OK) {
    _Error("%s: the matching library made no candidate list\n", LABEL);
    return LE_NO_MATCH;
  }
  for (;;) {
    char *text = nullptr;
    status = m->ACG->vtbl->get_next_candidate(m->ACG, &text);
    if (status == -4)
      break;
    if (status != 0)
      return status;
    const int32_t added = KORA_mtNewCand(m->mt, m->list, text);
    if (added == KORA_LIST_FULL)
      return korageo::trace_failed_check(LABEL, __LINE__, "KORA_mtNewCand", LE_TOO_MANY_CANDIDATES);
    if (added != KORA_OK) {
      _Error("%s: the matching library refused a candidate (%d)\n", LABEL, added);
      return LE_NO_MATCH;
    }
    ++m->Handed;
  }
  const int32_t matched = KORA_mtMatch(m->mt, m->rules, m->list, &m->result);
  if (matched != KORA_OK && matched != KORA_NO_CANDIDATES)
    return LE_NO_MATCH;
  return m->Handed > 0 ? 0 : LE_NO_MATCH;
}

int32_t first_point(const LE_SHAPE *shape, VL_POINT *point, double *z)
{
  int32_t count = 0;
  int32_t status = LE_shape_get_num_points(shape, 0, 0, &count);
  if (status != 0 || count < 1)
    return status != 0 ? status : -1;
  VL_POINT *points =
      static_cast<VL_POINT *>(std::calloc(static_cast<std::size_t>(count), sizeof(VL_POINT)));
  LFLOAT *zs = static_cast<LFLOAT *>(std::calloc(static_cast<std::size_t>(count), sizeof(LFLOAT)));
  int32_t part_offsets[2] = {0, 0};
  int32_t *subparts =
      static_cast<int32_t *>(std::calloc(static_cast<std::size_t>(count) + 1, sizeof(int32_t)));
  if (points == nullptr || zs == nullptr || subparts == nullptr)
    status = -12;
  else
    status = LE_shape_get_all_points(shape, VL_DEFAULT_ROTATION, part_offsets, subparts, points,
                                     LE_shape_is_3D(shape) ? zs : nullptr, nullptr);
  if (status == 0) {
    *point = points[0];
    *z = LE_shape_is_3D(shape) ? zs[0] : 0.0;
  }
  std::free(points);
  std::free(zs);
  std::free(subparts);
  return status;
}

// Places the candidate on its line: the position squeezed away from the
// ends, moved by the side offset.
void place_on_line(Candidate *candidate, const MatchPref *preferences)
{
  double offset = preferences->OffsetRef;
  if (candidate->Side[0] == 'R')
    offset = -offset;
  double p = candidate->Position / 100.0;
  p = p < 0.0 ? 0.0 : p > 1.0 ? 1.0 : p;
  double s = preferences->Squeeze / 100.0;
  s = s > 0.5 ? 0.5 : s;
  GeoPoint point{candidate->Pt[0], candidate->Pt[1]};
  double z = candidate->Z;
  const int32_t status = arc_calc_along(candidate->Shape, &point, &z, offset, s + p * (1 - 2 * s),
                                        preferences->UnitFactor, preferences->UseGeoOffset);
  if (status != 0)
    _Error("%s: arc_calc_along failed (%d)\n", LABEL, status);
  candidate->Pt[0] = point.x;
  candidate->Pt[1] = point.y;
  candidate->Z = z;
}

int32_t locate_candidate(Matcher *m, Candidate *candidate, const MatchPref *preferences)
{
  if (candidate->Shape == nullptr) {
    const int32_t made = LE_shape_create(m->LeInstance, m->Coordref, &candidate->Shape);
    if (made != 0)
      return korageo::trace_failed_call(LABEL, __LINE__, "LE_shape_create", made);
  }
  int32_t at_end = 0;
  int32_t status = m->ACG->vtbl->get_candidate_parameters(
      m->ACG, candidate->CandBuf, candidate->Shape, &candidate->RefID, &at_end);
  if (status != 0)
    return korageo::trace_failed_call(LABEL, __LINE__, "get_candidate_parameters", status);
  if (LE_shape_is_nil(candidate->Shape)) {
    set_status(candidate, 'U');
    return 0;
  }
  const bool has_z = LE_shape_is_3D(candidate->Shape) != 0;
  VL_POINT point{};
  double z = 0.0;
  if (LE_shape_is_point(candidate->Shape)) {
    status = first_point(candidate->Shape, &point, &z);
    if (status != 0)
      return korageo::trace_failed_call(LABEL, __LINE__, "points of the shape", status);
    candidate->Pt[0] = point.x;
    candidate->Pt[1] = point.y;
    candidate->Z = z;
    candidate->Position = at_end ? 100.0 : 0.0;
    return 0;
  }
  if (preferences->Interpolate) {
    place_on_line(candidate, preferences);
  } else {
    status = LE_shape_generate_label_point(candidate->Shape, &point);
    if (status != 0)
      return korageo::trace_failed_call(LABEL, __LINE__, "LE_shape_generate_label_point", status);
    candidate->Pt[0] = point.x;
    candidate->Pt[1] = point.y;
    LFLOAT low = 0.0;
    LFLOAT high = 0.0;
    candidate->Z = has_z && LE_shape_get_Zrange(candidate->Shape, 0, &low, &high) == 0
                       ? (low + high) / 2.0
                       : 0.0;
  }
  point.x = candidate->Pt[0];
  point.y = candidate->Pt[1];
  const LFLOAT point_z = candidate->Z;
  status =
      LE_shape_generate_point(1, &point, has_z ? &point_z : nullptr, nullptr, candidate->Shape);
  if (status != 0)
    return korageo::trace_failed_call(LABEL, __LINE__, "LE_shape_generate_point", status);
  return 0;
}

int32_t best_result_pass(Matcher *m, Candidate *candidate, const MatchPref *preferences)
{
  int32_t status = search(m, preferences);
  if (status == 0) {
    status = Matcher_process_candidate(m, 0, candidate, preferences);
    if (status == 0) {
      if (preferences->MinMatchScore > candidate->Score)
        set_status(candidate, 'U');
      else if (Matcher_candidates_tie(m, candidate))
        set_status(candidate, 'T');
    }
  }
  m->ACG->vtbl->free_candidates(m->ACG);
  Matcher_reset_match_case(m);
  return status;
}

int32_t candidates_pass(Matcher *m, const MatchPref *preferences)
{
  int32_t status = search(m, preferences);
  for (int32_t rank = 0; status == 0 && rank < m->Handed; ++rank) {
    Candidate *candidate = nullptr;
    status = Candidate_create(&candidate, m->CandLength);
    if (status != 0)
      break;
    const int32_t processed = Matcher_process_candidate(m, rank, candidate, preferences);
    if (processed == LE_CAND_LOW_SCORE) {
      Candidate_free(candidate);
      continue;
    }
    if (processed != 0 || ListAdd(m->Candidates, candidate) != 0) {
      Candidate_free(candidate);
      status = processed != 0 ? processed : -12;
    }
  }
  m->ACG->vtbl->free_candidates(m->ACG);
  Matcher_reset_match_case(m);
  return status;
}

int32_t rebuild_standardized_address(Matcher *matcher)
{
  {
    int32_t fields = 0;
    MKey_get_num_vars(matcher->Key, &fields);
    std::string address;
    bool previous_empty = false;
    for (int32_t i = 0; i < fields; ++i) {
      char name[KORA_MAX_NAME + 1];
      int32_t length = 0;
      char value[KORA_MAX_VALUE + 1] = "";
      if (MKey_get_var_info(matcher->Key, i, name, &length) == 0)
        MKey_get_field_value(matcher->Key, name, value, sizeof value);
      if (i > 0)
        address += previous_empty ? "| " : " | ";
      address += value;
      previous_empty = value[0] == '\0';
    }
    // The buffer holds every field's length and three more each.
    std::strcpy(matcher->StanAddrBuf, address.c_str());
  }
  return 0;
}

bool no_match(int32_t status)
{
  return status == LE_NO_MATCH || status == LE_CAND_LOW_SCORE;
}

} // namespace

extern "C" {

int32_t Matcher_standardize(Matcher *matcher, int32_t num_inputs, const LE_INPUT_DESC *input_desc,
                            void **input_values, int32_t num_key_fields, char **key_field_names,
                            const MatchPref *preferences)
{
  if (matcher == nullptr || matcher->Key == nullptr || key_field_names == nullptr ||
      preferences == nullptr ||
      (num_inputs > 0 && (input_desc == nullptr || input_values == nullptr)))
    return -65;
  for (int32_t i = 0; i < num_key_fields; ++i) {
    char value[256] = "";
    if (i < num_inputs && input_values[i] != nullptr &&
        _LE_convert_to_string(input_desc[i].column_type, input_values[i], 0, sizeof value, value) !=
            0)
      value[0] = '\0';
    Trim(value);
    const int32_t status = STRICMP(key_field_names[i], "XX") == 0
                               ? Stan_standardize(matcher->StanHandle, matcher->Key, value)
                               : MKey_set_field_value(matcher->Key, key_field_names[i], value);
    if (status != 0) {
      MKey_reset(matcher->Key);
      return status;
    }
  }
  if (preferences->OutputStanAddress && matcher->StanAddrBuf != nullptr)
    return korageo::guarded([&] { return rebuild_standardized_address(matcher); });
  return 0;
}

int32_t Matcher_process_candidate(Matcher *matcher, int32_t rank, Candidate *candidate,
                                  const MatchPref *preferences)
{
  if (matcher == nullptr || candidate == nullptr || preferences == nullptr)
    return -65;
  int32_t status = result_into(matcher, rank, candidate);
  if (status != 0)
    return status;
  candidate->Status[1] = '\0';
  if (preferences->MinCandScore > candidate->Score) {
    set_status(candidate, 'U');
    return LE_CAND_LOW_SCORE;
  }
  set_status(candidate, 'M');
  status = locate_candidate(matcher, candidate, preferences);
  if (status != 0) {
    if (candidate->Shape != nullptr)
      LE_shape_make_nil(candidate->Shape);
    set_status(candidate, 'U');
  }
  return status;
}

int32_t Matcher_candidates_tie(Matcher *matcher, Candidate *candidate)
{
  if (matcher == nullptr || candidate == nullptr || matcher->TieCand == nullptr)
    return 0;
  return result_into(matcher, 1, matcher->TieCand) == 0 &&
                 matcher->TieCand->Score == candidate->Score
             ? 1
             : 0;
}

int32_t Matcher_get_best_result(Matcher *matcher, Candidate *candidate,
                                const MatchPref *preferences)
{
  if (matcher == nullptr || candidate == nullptr || preferences == nullptr)
    return -65;
  set_status(candidate, 'U');
  MatchPref first = *preferences;
  first.UseFallback = 0;
  int32_t status = best_result_pass(matcher, candidate, &first);
  if (no_match(status) && preferences->UseFallback)
    status = best_result_pass(matcher, candidate, preferences);
  if (preferences->OutputStanAddress && matcher->StanAddrBuf != nullptr) {
    std::strncpy(candidate->StanAddr, matcher->StanAddrBuf, 79);
    candidate->StanAddr[79] = '\0';
  }
  if (candidate->Status[0] == 'U' || (candidate->Status[0] == 'T' && !preferences->MatchIfScoreTie))
    Candidate_reset(candidate);
  return status;
}

int32_t Matcher_get_candidates(Matcher *matcher, const MatchPref *preferences)
{
  if (matcher == nullptr || matcher->Candidates == nullptr || preferences == nullptr)
    return -65;
  ListRemoveAll(matcher->Candidates);
  MatchPref first = *preferences;
  first.UseFallback = 0;
  int32_t status = candidates_pass(matcher, &first);
  if (no_match(status) && matcher->Handed == 0 && preferences->UseFallback)
    status = candidates_pass(matcher, preferences);
  return status;
}

} // extern "C"
