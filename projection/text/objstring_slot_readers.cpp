// Readers of PROJCS and GEOGTRAN elements, whose parts may stand in any
// order and whose parameters fill slots.
//
// Tokens of parts found out of place are marked, so that the search for the
// next part skips them.
#include "core/object_model.h"
#include "core/parameter_ranges.h"
#include "text/objstring_readers.h"

#include <algorithm>
#include <vector>

namespace
{

class Marks
{
public:
  explicit Marks(int32_t count) : marked_(static_cast<size_t>(std::max(count, 0)), false) {}

  void mark(const kp::Extent &extent)
  {
    for (int32_t i = std::max(extent.first, 0); i <= extent.last && i < size(); ++i)
      marked_[i] = true;
  }

  // The first unmarked index at or after s; s when every later one is
  // marked.
  int32_t next_unmarked(int32_t s) const
  {
    for (int32_t i = s; i < size(); ++i)
      if (!marked_[i])
        return i;
    return s;
  }

private:
  int32_t size() const
  {
    return static_cast<int32_t>(marked_.size());
  }
  std::vector<bool> marked_;
};

// The parameters of a system by slot; frees what it still holds.
class Slots
{
public:
  Slots() = default;
  Slots(const Slots &) = delete;
  Slots &operator=(const Slots &) = delete;
  ~Slots()
  {
    for (KP_PARAMETER parameter : slots_)
      kp_parameter_del(parameter);
  }

  // Puts the parameter into its slot, replacing an earlier one; drops a
  // parameter whose name has no slot.
  void put(KP_PARAMETER parameter)
  {
    const int32_t slot = kp_parameter_index(parameter);
    if (slot < 0) {
      kp_parameter_del(parameter);
      return;
    }
    kp_parameter_del(slots_[slot]);
    slots_[slot] = parameter;
  }

  KP_PARAMETER *data()
  {
    return slots_;
  }
  void release()
  {
    for (KP_PARAMETER &parameter : slots_)
      parameter = nullptr;
  }

private:
  KP_PARAMETER slots_[KP_PARAMETER_SLOTS] = {};
};

// Parts read so far; whatever is still held when reading stops is freed.
struct Parts {
  Parts() = default;
  Parts(const Parts &) = delete;
  Parts &operator=(const Parts &) = delete;
  ~Parts()
  {
    kp_geogcs_del(gcs);
    kp_geogcs_del(target);
    kp_projection_del(projection);
    kp_method_del(method);
    kp_unit_del(unit);
  }

  KP_GEOGCS gcs = nullptr;
  KP_GEOGCS target = nullptr;
  KP_PROJECTION projection = nullptr;
  KP_METHOD method = nullptr;
  KP_UNIT unit = nullptr;
  Slots slots;
};

bool is_parameter_keyword(const char *token)
{
  return token != nullptr && kp_strcmp_ci(token, "PARAMETER") == 0;
}

} // namespace

extern "C" KP_PROJCS kp_projcs_from_tokens(char **tokens, int32_t count, int32_t start,
                                           int32_t *first, int32_t *last)
{
  kp::Extent extent{start, start};
  auto fail = [&](int32_t last_used) -> KP_PROJCS {
    extent.last = last_used;
    kp::report(extent, first, last);
    return nullptr;
  };
  const int32_t at = kp::find_keyword(tokens, count, start, "PROJCS", 21);
  if (at < 0)
    return fail(start);
  extent.first = at;
  const std::string name = kp::element_name(tokens[at + 1]);
  Marks marks(count);
  Parts parts;
  int32_t s = at + 2;

  kp::Extent gcs_at;
  parts.gcs = kp_geogcs_from_tokens(tokens, count, s, &gcs_at.first, &gcs_at.last);
  if (parts.gcs == nullptr)
    return fail(gcs_at.last);
  const bool gcs_in_place = gcs_at.first == s;
  bool in_order = gcs_in_place;
  if (gcs_in_place) {
    s = gcs_at.last + 1;
  } else {
    marks.mark(gcs_at);
    s = marks.next_unmarked(s);
  }

  kp::Extent projection_at;
  parts.projection =
      kp_projection_from_tokens(tokens, count, s, &projection_at.first, &projection_at.last);
  if (parts.projection == nullptr)
    return fail(projection_at.last);
  if (gcs_in_place && projection_at.first == gcs_at.last + 1) {
    s = projection_at.last + 1;
  } else {
    in_order = false;
    marks.mark(projection_at);
    s = marks.next_unmarked(s);
  }

  int32_t parameters_last = -1;
  for (int32_t j = s; count - j >= 3;) {
    if (!is_parameter_keyword(tokens[j])) {
      ++j;
      continue;
    }
    kp::Extent parameter_at;
    KP_PARAMETER parameter =
        kp_parameter_from_tokens(tokens, count, j, &parameter_at.first, &parameter_at.last);
    if (parameter == nullptr)
      return fail(parameter_at.last);
    if (in_order && parameter_at.first == s)
      s = parameter_at.last + 1;
    else
      in_order = false;
    if (!in_order)
      marks.mark(parameter_at);
    parameters_last = std::max(parameters_last, parameter_at.last);
    parts.slots.put(parameter);
    j = parameter_at.last + 1;
  }
  if (!in_order)
    s = marks.next_unmarked(s);

  kp::Extent unit_at;
  parts.unit = kp_unit_from_tokens(tokens, count, s, &unit_at.first, &unit_at.last);
  if (parts.unit == nullptr)
    return fail(unit_at.last);
  if (!gcs_in_place && unit_at.first > gcs_at.first && unit_at.last <= gcs_at.last) {
    // That unit belongs to the geographic system: the projected one
    // follows it.
    kp_unit_del(parts.unit);
    parts.unit = kp_unit_from_tokens(tokens, count, gcs_at.last + 1, &unit_at.first, &unit_at.last);
    if (parts.unit == nullptr)
      return fail(unit_at.last);
  }
  extent.last = in_order
                    ? unit_at.last
                    : std::max({gcs_at.last, projection_at.last, parameters_last, unit_at.last});
  kp::report(extent, first, last);
  if (!kp::projcs_parameters_sound(parts.gcs, parts.slots.data()))
    return nullptr;

  KP_PROJCS pcs =
      kp_projcs_new(name.c_str(), parts.gcs, parts.projection, parts.slots.data(), parts.unit);
  if (pcs == nullptr)
    return nullptr;
  parts.gcs = nullptr;
  parts.projection = nullptr;
  parts.unit = nullptr;
  parts.slots.release();
  kp_projcs_status_set(pcs, KP_STATUS_FROM_TEXT);
  return pcs;
}

extern "C" KP_GEOGTRAN kp_geogtran_from_tokens(char **tokens, int32_t count, int32_t start,
                                               int32_t *first, int32_t *last)
{
  kp::Extent extent{start, start};
  auto fail = [&](int32_t last_used) -> KP_GEOGTRAN {
    extent.last = last_used;
    kp::report(extent, first, last);
    return nullptr;
  };
  const int32_t at = kp::find_keyword(tokens, count, start, "GEOGTRAN", 32);
  if (at < 0)
    return fail(start);
  extent.first = at;
  const std::string name = kp::element_name(tokens[at + 1]);
  Marks marks(count);
  Parts parts;

  kp::Extent source_at;
  parts.gcs = kp_geogcs_from_tokens(tokens, count, at + 2, &source_at.first, &source_at.last);
  if (parts.gcs == nullptr)
    return fail(source_at.last);
  bool in_order = source_at.first == at + 2;
  marks.mark(source_at);

  kp::Extent target_at;
  parts.target =
      kp_geogcs_from_tokens(tokens, count, source_at.last + 1, &target_at.first, &target_at.last);
  if (parts.target == nullptr)
    return fail(target_at.last);
  int32_t s;
  if (in_order && target_at.first == source_at.last + 1) {
    s = target_at.last + 1;
  } else {
    in_order = false;
    marks.mark(target_at);
    s = marks.next_unmarked(at + 2);
  }

  kp::Extent method_at;
  parts.method = kp_method_from_tokens(tokens, count, s, &method_at.first, &method_at.last);
  if (parts.method == nullptr)
    return fail(method_at.last);
  if (in_order && method_at.first == s) {
    s = method_at.last + 1;
  } else {
    in_order = false;
    marks.mark(method_at);
    s = marks.next_unmarked(s);
  }

  int32_t parameters_last = method_at.last;
  for (int32_t j = s; count - j >= 3;) {
    if (!is_parameter_keyword(tokens[j])) {
      ++j;
      continue;
    }
    kp::Extent parameter_at;
    KP_PARAMETER parameter =
        kp_parameter_from_tokens(tokens, count, j, &parameter_at.first, &parameter_at.last);
    if (parameter == nullptr)
      return fail(parameter_at.last);
    parameters_last = parameter_at.last;
    parts.slots.put(parameter);
    j = parameter_at.last + 1;
  }
  extent.last = in_order
                    ? parameters_last
                    : std::max({source_at.last, target_at.last, method_at.last, parameters_last});
  kp::report(extent, first, last);

  KP_GEOGTRAN gt =
      kp_geogtran_new(name.c_str(), parts.gcs, parts.target, parts.method, parts.slots.data());
  if (gt == nullptr)
    return nullptr;
  parts.gcs = nullptr;
  parts.target = nullptr;
  parts.method = nullptr;
  parts.slots.release();
  kp_geogtran_status_set(gt, KP_STATUS_FROM_TEXT);
  return gt;
}
