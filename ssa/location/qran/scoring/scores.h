// The sub-scores that compare a street chain with a searched address and
// their weighted sum. Scores run from 0 to 100; the weighted score is in
// hundredths of a percent (0 to 10000).
#ifndef QRAN_SCORING_SCORES_H
#define QRAN_SCORING_SCORES_H

#include "records/address_code.h"

#include <array>
#include <cstdint>

// Name, type, direction, address, zone and ZIP.
constexpr int32_t kSubScores = 6;
using ScoreWeights = std::array<int32_t, kSubScores>;
constexpr ScoreWeights kDefaultScoreWeights = {18, 12, 12, 10, 6, 8};

// Sides of a chain: the first (left) and the second (right) address range.
constexpr int32_t kLeftSide = 1;
constexpr int32_t kRightSide = 0;

// The likeness of two direction codes: equal 100, either 9 or more 0,
// either none 50, sharing a cardinal component 60, else 0.
int32_t DirMatched(int32_t a, int32_t b);
// Prefix and suffix comparisons weighted 60 and 40.
int32_t DirectionScore(uint8_t searched, uint8_t street);

// The address score of a house number against a chain's ranges, with the
// side it lies on.
int32_t AddressScore(int32_t house, const AddressRanges &ranges, int32_t &side);
// The score of a house number outside both ranges by its distance to the
// nearest range end (ends of 0 count as absent), and that end's side.
int32_t HouseDiffScore(int32_t house, const AddressRanges &ranges, int32_t &side);

// The score of a zone or ZIP value against a chain's left and right ones:
// 100 on the matched side, 90 on the other, else 0.
int32_t SideScore(int32_t value, int32_t left, int32_t right, int32_t side);

// The weighted score of the six sub-scores, scaled by the zone lookup's
// score.
int32_t WeightedScore(const std::array<int32_t, kSubScores> &scores, const ScoreWeights &weights,
                      int32_t zone_score);

#endif
