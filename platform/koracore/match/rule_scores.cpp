// The weight one match rule gives a candidate.
#include "match/kora_match.h"

namespace kora
{
namespace
{

RuleScore agreed(const MatchRule &rule, char side = ' ')
{
  RuleScore score;
  score.weight = rule.agreement;
  score.side = side;
  return score;
}

RuleScore disagreed(const MatchRule &rule)
{
  RuleScore score;
  score.weight = rule.disagreement;
  return score;
}

bool all_empty(const std::vector<std::string> &references)
{
  for (const std::string &reference : references)
    if (!reference.empty())
      return false;
  return true;
}

int32_t char_weight(const MatchRule &rule, const std::string &key, const std::string &reference)
{
  return key == reference ? rule.agreement : rule.disagreement;
}

// Between 700 and 900 the weight goes from the disagreement to the agreement.
int32_t uncertain_weight(const MatchRule &rule, const std::string &key,
                         const std::string &reference)
{
  if (key.empty() || reference.empty())
    return key == reference ? rule.agreement : rule.disagreement;
  const int32_t proximity = KORA_proximity(key.c_str(), reference.c_str());
  if (proximity >= 900)
    return rule.agreement;
  if (proximity < 700)
    return rule.disagreement;
  return rule.disagreement + (rule.agreement - rule.disagreement) * (proximity - 700) / 200;
}

// The number within from..to in either direction, with from's parity when
// asked; the position along from -> to.
bool within(int32_t number, const std::string &from_text, const std::string &to_text, bool parity,
            float *position)
{
  int32_t from = 0;
  int32_t to = 0;
  if (!parse_count(from_text, &from) || !parse_count(to_text, &to))
    return false;
  const int32_t low = from < to ? from : to;
  const int32_t high = from < to ? to : from;
  if (number < low || number > high || (parity && number % 2 != from % 2))
    return false;
  *position = from == to
                  ? 50.0f
                  : 100.0f * static_cast<float>(number - from) / static_cast<float>(to - from);
  return true;
}

RuleScore range_score(const MatchRule &rule, const std::string &key,
                      const std::vector<std::string> &references)
{
  if (key.empty())
    return all_empty(references) ? agreed(rule) : disagreed(rule);
  int32_t number = 0;
  if (!parse_count(key, &number))
    return disagreed(rule);
  RuleScore score = agreed(rule);
  score.placed = true;
  switch (rule.kind) {
  case kIntervalNoParity:
  case kIntervalParity:
    if (within(number, references[0], references[1], rule.kind == kIntervalParity, &score.position))
      return score;
    break;
  default:
    if (within(number, references[0], references[1], true, &score.position)) {
      score.side = 'L';
      return score;
    }
    if (within(number, references[2], references[3], true, &score.position)) {
      score.side = 'R';
      return score;
    }
    break;
  }
  return disagreed(rule);
}

} // namespace

RuleScore score_rule(const MatchRule &rule, const std::string &key_value,
                     const std::vector<std::string> &references)
{
  switch (rule.kind) {
  case kChar: {
    RuleScore score;
    score.weight = char_weight(rule, key_value, references[0]);
    return score;
  }
  case kUncert: {
    RuleScore score;
    score.weight = uncertain_weight(rule, key_value, references[0]);
    return score;
  }
  case kLrChar:
  case kLrUncert: {
    const bool uncertain = rule.kind == kLrUncert;
    const int32_t left = uncertain ? uncertain_weight(rule, key_value, references[0])
                                   : char_weight(rule, key_value, references[0]);
    const int32_t right = uncertain ? uncertain_weight(rule, key_value, references[1])
                                    : char_weight(rule, key_value, references[1]);
    RuleScore score;
    score.weight = left >= right ? left : right;
    if (score.weight > rule.disagreement)
      score.side = left >= right ? 'L' : 'R';
    return score;
  }
  default:
    return range_score(rule, key_value, references);
  }
}

} // namespace kora
