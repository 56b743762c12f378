/* Overlay: merging repeated links, ordering the darts round every node and
   labelling the faces between them. */
#include <algorithm>

#include "ops/overlay_work.h"
#include "ops/point_util.h"

namespace gkops
{

namespace
{

int compareAt(const GkSysPoint *a, const GkSysPoint *b)
{
  return comparePoints(*a, *b);
}

/* (to, from, key) by value. */
bool arrivalLess(const Dart &a, const Dart &b)
{
  int c = compareAt(a.to, b.to);
  if (c == 0)
    c = compareAt(a.from, b.from);
  if (c == 0)
    c = compareAt(a.key, b.key);
  return c < 0;
}

bool sameArrival(const Dart &a, const Dart &b)
{
  return compareAt(a.to, b.to) == 0 && compareAt(a.from, b.from) == 0 &&
         compareAt(a.key, b.key) == 0;
}

/* (from, to, key) by value. */
int compareDeparture(const Dart &a, const GkSysPoint *from, const GkSysPoint *to,
                     const GkSysPoint *key)
{
  int c = compareAt(a.from, from);
  if (c == 0)
    c = compareAt(a.to, to);
  if (c == 0)
    c = compareAt(a.key, key);
  return c;
}

/* A link met several times keeps the sides that do not cancel out. */
void mergeRun(Dart &first, const Dart *begin, const Dart *end, bool &keep)
{
  int leftCount[2] = {0, 0}, rightCount[2] = {0, 0};
  for (const Dart *d = begin; d != end; ++d) {
    for (int k = 0; k < 2; ++k) {
      leftCount[k] += (d->left >> k) & 1;
      rightCount[k] += (d->right >> k) & 1;
    }
  }
  uint8_t left = 0, right = 0;
  for (int k = 0; k < 2; ++k) {
    if (leftCount[k] > rightCount[k])
      left |= static_cast<uint8_t>(1 << k);
    if (rightCount[k] > leftCount[k])
      right |= static_cast<uint8_t>(1 << k);
  }
  first.left = left;
  first.right = right;
  keep = (left | right) != 0;
}

/* Direction from the node towards the dart's point next to it. */
struct Direction {
  int64_t dx, dy;
  uint32_t dart;
};

Direction departure(const Dart &d, uint32_t index)
{
  const GkSysPoint *beside = d.from < d.to ? d.to - 1 : d.to + 1;
  return {beside->x - d.to->x, beside->y - d.to->y, index};
}

/* Exact comparison of the angles atan2(dy, dx) in (-pi, pi]: -1, 0 or 1. */
int compareAngles(const Direction &a, const Direction &b)
{
  const bool upperA = a.dy > 0 || (a.dy == 0 && a.dx < 0);
  const bool upperB = b.dy > 0 || (b.dy == 0 && b.dx < 0);
  if (upperA != upperB)
    return upperA ? 1 : -1;
  const __int128 cross = static_cast<__int128>(a.dx) * b.dy - static_cast<__int128>(a.dy) * b.dx;
  return cross > 0 ? -1 : (cross < 0 ? 1 : 0);
}

/* Face labels of the sectors round one node, the darts in clockwise order. */
void labelFaces(std::vector<Dart> &darts, const std::vector<uint32_t> &group)
{
  bool in1 = false, in2 = false;
  for (uint32_t i : group) {
    const Dart &h = darts[i];
    if (h.left & kInA)
      in1 = true;
    else if (h.right & kInA)
      in1 = false;
    if (h.left & kInB)
      in2 = true;
    else if (h.right & kInB)
      in2 = false;
  }
  for (uint32_t i : group) {
    Dart &h = darts[i];
    uint8_t face = h.left;
    if (h.right & kInA)
      in1 = false;
    if (h.right & kInB)
      in2 = false;
    if (face == kInA && in2)
      face = kInBoth;
    else if (face == kInB && in1)
      face = kInBoth;
    else if (face == 0 && h.right == kInA && in2)
      face = kInB;
    else if (face == 0 && h.right == kInB && in1)
      face = kInA;
    h.face = face;
    if (h.left & kInA)
      in1 = true;
    if (h.left & kInB)
      in2 = true;
  }
}

} // namespace

GK_ERROR_CODE OverlayWork::linkNodes(bool merge, bool label)
{
  std::sort(darts.begin(), darts.end(), arrivalLess);
  /* Links that all cancel out leave nothing to link. */
  if (darts.empty())
    return GK_SUCCESS;
  if (darts.size() < 4)
    return GK_FAILURE;
  if (merge) {
    size_t kept = 0;
    for (size_t i = 0; i < darts.size();) {
      size_t end = i + 1;
      while (end < darts.size() && sameArrival(darts[i], darts[end]))
        ++end;
      bool keep = true;
      if (end - i > 1)
        mergeRun(darts[i], darts.data() + i, darts.data() + end, keep);
      if (keep)
        darts[kept++] = darts[i];
      i = end;
    }
    darts.resize(kept);
    if (darts.empty())
      return GK_SUCCESS;
    if (darts.size() < 4)
      return GK_FAILURE;
  }
  for (Dart &d : darts)
    d.state &= static_cast<uint8_t>(~(kWalked | kRemoved | kSeesA | kSeesB));

  /* The darts arriving at one node are adjacent in this order; a dart's
   position here is the position of its twin in the final order. */
  std::vector<uint32_t> group;
  std::vector<Direction> directions;
  for (size_t i = 0; i < darts.size();) {
    size_t end = i + 1;
    while (end < darts.size() && compareAt(darts[i].to, darts[end].to) == 0)
      ++end;
    const size_t n = end - i;
    if (n == 1)
      return kDanglingLink;
    uint8_t seen = 0;
    for (size_t k = i; k < end; ++k)
      seen |= darts[k].left | darts[k].right;
    const uint8_t sees =
        static_cast<uint8_t>(((seen & kInA) ? kSeesA : 0) | ((seen & kInB) ? kSeesB : 0));
    for (size_t k = i; k < end; ++k)
      darts[k].state |= sees;
    if (n == 2) {
      darts[i].next = static_cast<uint32_t>(i + 1);
      darts[i + 1].next = static_cast<uint32_t>(i);
      if (label) {
        darts[i].face = darts[i].left;
        darts[i + 1].face = darts[i + 1].left;
      }
    } else {
      /* Clockwise: from the largest angle down. */
      directions.clear();
      for (size_t k = i; k < end; ++k)
        directions.push_back(departure(darts[k], static_cast<uint32_t>(k)));
      std::sort(directions.begin(), directions.end(),
                [](const Direction &a, const Direction &b) { return compareAngles(a, b) > 0; });
      group.clear();
      for (size_t k = 0; k < n; ++k) {
        if (k > 0 && compareAngles(directions[k], directions[k - 1]) == 0)
          return kSameDirection;
        group.push_back(directions[k].dart);
      }
      for (size_t k = 0; k < n; ++k)
        darts[group[k]].next = group[(k + 1) % n];
      if (label)
        labelFaces(darts, group);
    }
    i = end;
  }

  std::sort(darts.begin(), darts.end(), [](const Dart &a, const Dart &b) {
    return compareDeparture(a, b.from, b.to, b.key) < 0;
  });
  return GK_SUCCESS;
}

uint32_t OverlayWork::twinOf(uint32_t dart) const
{
  const Dart &d = darts[dart];
  const auto it =
      std::lower_bound(darts.begin(), darts.end(), d, [&](const Dart &probe, const Dart &) {
        return compareDeparture(probe, d.to, d.from, d.key) < 0;
      });
  return static_cast<uint32_t>(it - darts.begin());
}

void OverlayWork::dropRemovedDarts()
{
  darts.erase(std::remove_if(darts.begin(), darts.end(),
                             [](const Dart &d) { return (d.state & kRemoved) != 0; }),
              darts.end());
}

} // namespace gkops
