// Matchers, compiled match rules, candidate lists and ranked results: the
// records behind KORA_MT, KORA_RULES, KORA_LIST and KORA_RESULT.
#ifndef KORA_MATCH_H
#define KORA_MATCH_H

#include "key/kora_key.h"

#include <string>
#include <vector>

namespace kora
{

enum RuleKind : int32_t {
  kChar,
  kUncert,
  kLrChar,
  kLrUncert,
  kIntervalNoParity,
  kIntervalParity,
  kDualInterval,
};

// A field of candidate texts (a VAR line).
struct CandidateVar {
  std::string name;
  int32_t offset = 0;
  int32_t length = 0;
};

struct MatchRule {
  RuleKind kind = kChar;
  std::string key_field;
  std::vector<int32_t> vars; // indexes into the rules' vars
  int32_t agreement = 0;
  int32_t disagreement = 0;
};

// The weight, side and range position one rule gives a candidate.
struct RuleScore {
  int32_t weight = 0;
  char side = ' ';
  bool placed = false; // a range rule agreed: position is set
  float position = -1.0f;
};

// Scores `rule` for a key value (trimmed, upper case) and the candidate's
// reference values of the rule's vars, in order.
RuleScore score_rule(const MatchRule &rule, const std::string &key_value,
                     const std::vector<std::string> &references);

// Reads a match rule file for the key `def`.
int32_t read_match_rules(KORA_LIB *lib, const char *file, const KeyDef &def, KORA_RULES &rules);

} // namespace kora

struct KORA_MT {
  KORA_MT(KORA_LIB *owner, KORA_MK *keys) : lib(owner), mk(keys) {}
  KORA_LIB *lib;
  KORA_MK *mk; // outlives the matcher
};

struct KORA_RULES {
  explicit KORA_RULES(KORA_LIB *owner) : lib(owner) {}
  KORA_LIB *lib;
  std::string key;
  std::vector<kora::CandidateVar> vars;
  std::vector<kora::MatchRule> rules;
};

struct KORA_LIST {
  KORA_LIST(KORA_LIB *owner, int16_t size) : lib(owner), length(size) {}
  KORA_LIB *lib;
  int16_t length;
  std::vector<std::string> candidates;
};

struct KORA_RESULT {
  struct Ranked {
    std::string text;
    int32_t score = 0;
    char side = ' ';
    float position = -1.0f;
  };
  explicit KORA_RESULT(KORA_LIB *owner) : lib(owner) {}
  KORA_LIB *lib;
  std::vector<Ranked> ranked;
};

#endif
