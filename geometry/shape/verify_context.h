// The working records of one verification: point marks, rings or paths,
// monotone chains and monotone blocks over the shape's points.
#ifndef GEOMETRY_SHAPE_VERIFY_CONTEXT_H
#define GEOMETRY_SHAPE_VERIFY_CONTEXT_H

#include <cstdint>
#include <vector>

#include <memory>

#include "ops/box_grid.h"
#include "ops/point_locate.h"
#include "shape/gks_staging.h"

namespace gks
{

// Marks of points.
enum : uint8_t { kMarkTouch = 1, kMarkShared = 4, kMarkSeparator = 16 };
// Touch flags of rings.
enum : uint16_t { kTouchVertex = 1, kTouchSameDirection = 2, kTouchOpposite = 4, kTouchCross = 8 };

struct VerifyContext {
  GkShape *shape = nullptr;
  bool isArea = false;
  bool vertical = false;
  bool touched = false;
  std::vector<uint8_t> marks;
  std::vector<GkStagedRing> rings;
  std::vector<GkStagedChain> chains;
  std::vector<GkStagedBlock> blocks;
};

// Chains (zero-length segments allowed) and monotone blocks of the rings
// already in ctx.rings, with each ring's ranges and box; z holds the z
// values parallel to base, or is null.
void build_chains_and_blocks(VerifyContext &ctx, const GkSysPoint *base, const int64_t *z);

// The rings in ascending order of absolute area, with a grid over their
// boxes in that order.
class RingOrder
{
public:
  explicit RingOrder(const std::vector<GkStagedRing> &rings);
  const std::vector<int32_t> &order() const
  {
    return order_;
  }
  RingOrder(const RingOrder &) = delete;
  RingOrder &operator=(const RingOrder &) = delete;
  // Index of the first ring after position `from` in the order whose box
  // holds ring r's box and that contains the midpoint of r's first segment
  // with a length, tested exactly; -1 when none.
  int32_t find_container(const std::vector<GkStagedRing> &rings, size_t from,
                         const GkStagedRing &r) const;

private:
  std::vector<int32_t> order_;
  gkops::BoxGrid grid_;
  // Parity tests of the rings tried as containers, made when first needed.
  mutable std::vector<std::unique_ptr<gkops::RingParity>> parity_;
};

GK_ERROR_CODE rebuild_rings(VerifyContext &ctx);

} // namespace gks

#endif
