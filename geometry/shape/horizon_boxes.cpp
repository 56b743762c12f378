// A horizon never changes with its system, and some projections build it
// from over a thousand points: the box records of the last systems asked
// for are kept per thread, each with a copy of its system.
#include <algorithm>
#include <memory>
#include <utility>

#include "shape/gks_horizon_boxes.h"

namespace
{

struct SystemFree {
  void operator()(KP_PROJCS pcs) const
  {
    kp_projcs_del(pcs);
  }
};
struct HorizonFree {
  void operator()(KP_HORIZON *horizon) const
  {
    kp_horizon_del(horizon);
  }
};
using OwnedSystem = std::unique_ptr<KP_PROJCS_RECORD, SystemFree>;

constexpr size_t kKeptSystems = 4;

struct KeptHorizon {
  OwnedSystem system;
  std::vector<GksHorizonBox> boxes;
};

std::vector<GksHorizonBox> generate(KP_PROJCS pcs)
{
  std::vector<GksHorizonBox> boxes;
  const std::unique_ptr<KP_HORIZON, HorizonFree> horizon(kp_generate_horizon(pcs));
  if (horizon == nullptr || horizon.get()[0].flag != 0)
    return boxes;
  for (int32_t r = 0; r < horizon.get()[0].count; ++r) {
    const KP_HORIZON &record = horizon.get()[r];
    if (record.vertex_count < 2 || record.vertices == nullptr)
      continue;
    const double *v = record.vertices;
    boxes.push_back({VL_ENVELOPE{v[0], v[1], v[2], v[3]}, record.code});
  }
  return boxes;
}

} // namespace

std::vector<GksHorizonBox> GksHorizonBoxes(KP_PROJCS pcs)
{
  // Most recent last.
  thread_local std::vector<KeptHorizon> kept;
  for (size_t i = kept.size(); i-- > 0;) {
    if (!kp_projcs_eqnn(kept[i].system.get(), pcs))
      continue;
    std::rotate(kept.begin() + static_cast<std::ptrdiff_t>(i),
                kept.begin() + static_cast<std::ptrdiff_t>(i) + 1, kept.end());
    return kept.back().boxes;
  }
  std::vector<GksHorizonBox> boxes = generate(pcs);
  OwnedSystem copy(kp_projcs_clone(pcs));
  if (copy == nullptr)
    return boxes;
  if (kept.size() == kKeptSystems)
    kept.erase(kept.begin());
  kept.push_back({std::move(copy), boxes});
  return boxes;
}
