// The code of an object: the kind's codes are walked in range order, each
// code's object built by the kind's factory and compared with the given one.
// Projected systems walk only the codes of their name's index entry and the
// codes of the user file's records.
#include "catalogue/catalogue_kinds.h"
#include "catalogue/objedit/objedit_records.h"
#include "catalogue/projcs_index.h"
#include "kp_catalogue.h"

#include <algorithm>
#include <vector>

namespace
{

using kp::catalogue::Kind;
using kp::catalogue::KindEntry;

constexpr uint8_t kLastCurrentStatus = KP_STATUS_USER_FILE;
constexpr uint8_t kNoMatchStatus = 64;

struct Match {
  int32_t code = 0;
  uint8_t status = kNoMatchStatus;
};

// Builds a code's object and compares it. True when the walk ends: the first
// match ends it unless the kind has retired codes; then a current match ends
// it, and of the retired matches the first of the lowest status is kept.
bool try_code(const KindEntry &entry, int32_t code, const void *object, bool has_retired_codes,
              Match &match)
{
  void *candidate = entry.factory(code);
  if (candidate == nullptr)
    return false;
  const bool equal = entry.eq(candidate, object) != 0;
  const uint8_t status = entry.status(candidate);
  entry.del(candidate);
  if (!equal)
    return false;
  if (!has_retired_codes || status <= kLastCurrentStatus) {
    match = {code, status};
    return true;
  }
  if (status < match.status)
    match = {code, status};
  return false;
}

// Walks the kind's codes in range order, or only the given ascending
// candidates among them.
bool walk(const KindEntry &entry, const void *object, bool has_retired_codes,
          const std::vector<int32_t> *candidates, Match &match)
{
  for (const kp::catalogue::CodeRange &range : entry.ranges) {
    if (candidates == nullptr) {
      for (int32_t code = range.first; code <= range.last; ++code)
        if (try_code(entry, code, object, has_retired_codes, match))
          return true;
      continue;
    }
    for (auto it = std::lower_bound(candidates->begin(), candidates->end(), range.first);
         it != candidates->end() && *it <= range.last; ++it)
      if (try_code(entry, *it, object, has_retired_codes, match))
        return true;
  }
  return false;
}

} // namespace

extern "C" int32_t kp_factory_code(const void *object)
{
  using kp::catalogue::kind_entry;
  // Units walk the angular codes before the linear ones.
  static constexpr Kind kOrder[] = {Kind::projcs,      Kind::geogcs,     Kind::angular_unit,
                                    Kind::linear_unit, Kind::spheroid,   Kind::datum,
                                    Kind::primem,      Kind::projection, Kind::parameter,
                                    Kind::method,      Kind::geogtran};
  Match match;
  for (const Kind kind : kOrder) {
    const KindEntry &entry = kind_entry(kind);
    if (!entry.test(object))
      continue;
    if (entry.factory == nullptr)
      return 0;
    const bool has_retired_codes = kind == Kind::datum || kind == Kind::geogcs ||
                                   kind == Kind::projcs || kind == Kind::geogtran;
    std::vector<int32_t> candidates;
    bool indexed = false;
    if (kind == Kind::projcs) {
      char name[KP_NAME_SIZE];
      entry.name(object, name);
      indexed = kp::catalogue::projcs_candidates(name, candidates);
      if (indexed) {
        // A user record may give any code a system of this name.
        const std::vector<int32_t> user =
            kp::catalogue::objedit::record_codes(kp::catalogue::objedit::UserFile::projcs);
        candidates.insert(candidates.end(), user.begin(), user.end());
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
      }
    }
    if (walk(entry, object, has_retired_codes, indexed ? &candidates : nullptr, match))
      return match.code;
  }
  return match.code;
}
