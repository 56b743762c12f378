// Match rule files: VAR lines lay out candidate texts, MATCH lines give the
// rules with their probabilities.
#include "match/kora_match.h"

namespace kora
{
namespace
{

struct KindWord {
  const char *word;
  RuleKind kind;
  std::size_t references;
};

const KindWord kKinds[] = {
    {"CHAR", kChar, 1},
    {"UNCERT", kUncert, 1},
    {"LR_CHAR", kLrChar, 2},
    {"LR_UNCERT", kLrUncert, 2},
    {"INTERVAL_NOPAR", kIntervalNoParity, 2},
    {"INTERVAL_PARITY", kIntervalParity, 2},
    {"D_INT", kDualInterval, 4},
};

int32_t read_var(const std::vector<std::string> &tokens, KORA_RULES &rules)
{
  CandidateVar var;
  int32_t start = 0;
  if (tokens[1].size() > KORA_MAX_NAME || !parse_count(tokens[2], &start) || start < 1 ||
      !parse_count(tokens[3], &var.length) || var.length < 1 || tokens[4].size() != 1 ||
      start - 1 > 32767 - var.length)
    return KORA_ERR_SYNTAX;
  var.name = upper(tokens[1]);
  var.offset = start - 1;
  for (const CandidateVar &other : rules.vars)
    if (other.name == var.name)
      return KORA_ERR_SYNTAX;
  rules.vars.push_back(var);
  return KORA_OK;
}

int32_t read_match(const std::vector<std::string> &tokens, const KeyDef &def, KORA_RULES &rules)
{
  if (tokens.size() < 2)
    return KORA_ERR_SYNTAX;
  const std::string kind_word = upper(tokens[1]);
  const KindWord *kind = nullptr;
  for (const KindWord &candidate : kKinds)
    if (kind_word == candidate.word)
      kind = &candidate;
  if (kind == nullptr || tokens.size() != 3 + kind->references + 2)
    return KORA_ERR_SYNTAX;
  MatchRule rule;
  rule.kind = kind->kind;
  if (def.find(tokens[2].c_str()) == nullptr)
    return KORA_ERR_UNKNOWN_FIELD;
  rule.key_field = upper(tokens[2]);
  for (std::size_t i = 0; i < kind->references; ++i) {
    const std::string name = upper(tokens[3 + i]);
    int32_t found = -1;
    for (std::size_t v = 0; v < rules.vars.size(); ++v)
      if (rules.vars[v].name == name)
        found = static_cast<int32_t>(v);
    if (found < 0)
      return KORA_ERR_UNKNOWN_FIELD;
    rule.vars.push_back(found);
  }
  double m = 0.0;
  double u = 0.0;
  if (!parse_number(tokens[3 + kind->references], &m) ||
      !parse_number(tokens[4 + kind->references], &u) || !(m > 0.0 && m < 1.0) ||
      !(u > 0.0 && u < 1.0))
    return KORA_ERR_SYNTAX;
  rule.agreement = KORA_weight_agreement(m, u);
  rule.disagreement = KORA_weight_disagreement(m, u);
  rules.rules.push_back(rule);
  return KORA_OK;
}

} // namespace

int32_t read_match_rules(KORA_LIB *lib, const char *file, const KeyDef &def, KORA_RULES &rules)
{
  std::vector<std::string> lines;
  int32_t status = read_rule_lines(lib, file, lines);
  if (status != KORA_OK)
    return status;
  // The VAR lines first: a MATCH line may name a field defined below it.
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string &line : lines) {
      const std::vector<std::string> tokens = split_tokens(line);
      if (tokens.empty())
        continue;
      const std::string keyword = upper(tokens[0]);
      if (pass == 0 && keyword == "VAR" && tokens.size() == 5)
        status = read_var(tokens, rules);
      else if (pass == 1 && keyword == "MATCH")
        status = read_match(tokens, def, rules);
      if (status != KORA_OK)
        return status;
    }
  }
  return rules.rules.empty() ? KORA_ERR_SYNTAX : KORA_OK;
}

} // namespace kora
