#include "scoring/scores.h"

#include <algorithm>
#include <cstdlib>

namespace
{

// The cardinal components of direction codes 1 to 8 as bits N 1, S 2, E 4,
// W 8.
constexpr int32_t kComponents[] = {0, 1, 2, 4, 8, 9, 5, 10, 6};

bool InRange(int64_t house, int32_t from, int32_t to)
{
  return std::min(from, to) <= house && house <= std::max(from, to);
}

int64_t Distance(int64_t house, int32_t end)
{
  return std::llabs(house - (end == 0 ? int64_t{INT32_MAX} : end));
}

} // namespace

int32_t DirMatched(int32_t a, int32_t b)
{
  if (a == b)
    return 100;
  if (a >= 9 || b >= 9 || a < 0 || b < 0)
    return 0;
  if (a == 0 || b == 0)
    return 50;
  return (kComponents[a] & kComponents[b]) != 0 ? 60 : 0;
}

int32_t DirectionScore(uint8_t searched, uint8_t street)
{
  const int32_t prefix = DirMatched(searched & 0x0F, street & 0x0F);
  const int32_t suffix = DirMatched(searched >> 4, street >> 4);
  return (suffix * 40 + prefix * 60) / 100;
}

int32_t HouseDiffScore(int32_t house, const AddressRanges &ranges, int32_t &side)
{
  const int64_t h = house;
  const int64_t left = std::min(Distance(h, ranges.left_from), Distance(h, ranges.left_to));
  const int64_t right = std::min(Distance(h, ranges.right_from), Distance(h, ranges.right_to));
  side = left < right ? kLeftSide : kRightSide;
  const int64_t d = std::min(left, right);
  if (d + h <= 0)
    return 0;
  return static_cast<int32_t>(h * 50 / (d + h));
}

int32_t AddressScore(int32_t house, const AddressRanges &ranges, int32_t &side)
{
  const bool left = InRange(house, ranges.left_from, ranges.left_to);
  const bool right = InRange(house, ranges.right_from, ranges.right_to);
  const bool even = house % 2 == 0;
  if (even ? right : left) {
    side = even ? kRightSide : kLeftSide;
    return 100;
  }
  if (even ? left : right) {
    side = even ? kLeftSide : kRightSide;
    return 66;
  }
  return HouseDiffScore(house, ranges, side);
}

int32_t SideScore(int32_t value, int32_t left, int32_t right, int32_t side)
{
  const int32_t same = side == kLeftSide ? left : right;
  const int32_t other = side == kLeftSide ? right : left;
  if (value == same)
    return 100;
  return value == other ? 90 : 0;
}

int32_t WeightedScore(const std::array<int32_t, kSubScores> &scores, const ScoreWeights &weights,
                      int32_t zone_score)
{
  int64_t sum = 0, total = 0;
  for (int32_t i = 0; i < kSubScores; ++i) {
    sum += static_cast<int64_t>(scores[i]) * weights[i];
    total += weights[i];
  }
  if (total <= 0)
    return 0;
  const int64_t score = sum * 100 / total;
  return static_cast<int32_t>(score * zone_score / 100);
}
