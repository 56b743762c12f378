// Matchers: rules loaded for a key, candidate lists, and the ranking of a
// list against the key's current values.
#include "match/kora_match.h"

#include <algorithm>
#include <cstring>

namespace
{

std::string cut_field(const std::string &text, const kora::CandidateVar &var)
{
  if (static_cast<std::size_t>(var.offset) >= text.size())
    return std::string();
  return kora::upper(kora::trim(
      text.substr(static_cast<std::size_t>(var.offset), static_cast<std::size_t>(var.length))));
}

KORA_RESULT::Ranked score_candidate(const KORA_RULES &rules, const kora::KeyDef &def,
                                    const std::string &text)
{
  KORA_RESULT::Ranked ranked;
  ranked.text = text;
  bool placed = false;
  for (const kora::MatchRule &rule : rules.rules) {
    const kora::KeyField *field = def.find(rule.key_field.c_str());
    const std::string key = field != nullptr ? kora::upper(kora::trim(field->value)) : "";
    std::vector<std::string> references;
    for (int32_t var : rule.vars)
      references.push_back(cut_field(text, rules.vars[static_cast<std::size_t>(var)]));
    const kora::RuleScore score = kora::score_rule(rule, key, references);
    ranked.score += score.weight;
    if (score.side != ' ' && ranked.side == ' ')
      ranked.side = score.side;
    if (score.placed && !placed) {
      placed = true;
      ranked.position = score.position;
    }
  }
  return ranked;
}

} // namespace

extern "C" {

int32_t KORA_mtInit(KORA_MT **mt, KORA_MK *mk)
{
  if (mt == nullptr || mk == nullptr)
    return KORA_ERR_ARGUMENT;
  *mt = kora::make<KORA_MT>(mk->lib, mk->lib, mk);
  return *mt != nullptr ? KORA_OK : KORA_ERR_MEMORY;
}

int32_t KORA_mtLoad(KORA_MT *mt, const char *file, const char *key, int32_t options,
                    KORA_RULES **rules)
{
  if (mt == nullptr || file == nullptr || key == nullptr || rules == nullptr || options != 0)
    return KORA_ERR_ARGUMENT;
  *rules = nullptr;
  const kora::KeyDef *def = mt->mk->find(key);
  if (def == nullptr)
    return KORA_ERR_UNKNOWN_KEY;
  KORA_RULES *made = kora::make<KORA_RULES>(mt->lib, mt->lib);
  if (made == nullptr)
    return KORA_ERR_MEMORY;
  int32_t status;
  try {
    made->key = def->name;
    status = kora::read_match_rules(mt->lib, file, *def, *made);
  } catch (const std::bad_alloc &) {
    status = KORA_ERR_MEMORY;
  }
  if (status != KORA_OK) {
    kora::destroy(mt->lib, made);
    return status;
  }
  *rules = made;
  return KORA_OK;
}

int32_t KORA_mtNewList(KORA_MT *mt, int16_t length, KORA_LIST **list)
{
  if (mt == nullptr || list == nullptr || length < 1)
    return KORA_ERR_ARGUMENT;
  *list = kora::make<KORA_LIST>(mt->lib, mt->lib, length);
  return *list != nullptr ? KORA_OK : KORA_ERR_MEMORY;
}

int32_t KORA_mtNewCand(KORA_MT *mt, KORA_LIST *list, const char *text)
{
  if (mt == nullptr || list == nullptr || text == nullptr)
    return KORA_ERR_ARGUMENT;
  if (list->candidates.size() >= KORA_MAX_CANDIDATES)
    return KORA_LIST_FULL;
  try {
    const std::size_t length = static_cast<std::size_t>(list->length);
    std::string candidate(text, strnlen(text, length));
    candidate.resize(length, ' ');
    list->candidates.push_back(std::move(candidate));
  } catch (const std::bad_alloc &) {
    return KORA_ERR_MEMORY;
  }
  return KORA_OK;
}

int32_t KORA_mtMatch(KORA_MT *mt, KORA_RULES *rules, KORA_LIST *list, KORA_RESULT **result)
{
  if (mt == nullptr || rules == nullptr || list == nullptr || result == nullptr)
    return KORA_ERR_ARGUMENT;
  *result = nullptr;
  const kora::KeyDef *def = mt->mk->find(rules->key.c_str());
  if (def == nullptr)
    return KORA_ERR_UNKNOWN_KEY;
  KORA_RESULT *made = kora::make<KORA_RESULT>(mt->lib, mt->lib);
  if (made == nullptr)
    return KORA_ERR_MEMORY;
  try {
    for (const std::string &text : list->candidates)
      made->ranked.push_back(score_candidate(*rules, *def, text));
    std::stable_sort(made->ranked.begin(), made->ranked.end(),
                     [](const KORA_RESULT::Ranked &a, const KORA_RESULT::Ranked &b) {
                       return a.score > b.score;
                     });
  } catch (const std::bad_alloc &) {
    kora::destroy(mt->lib, made);
    return KORA_ERR_MEMORY;
  }
  *result = made;
  return made->ranked.empty() ? KORA_NO_CANDIDATES : KORA_OK;
}

int32_t KORA_mtGetCand(KORA_MT *mt, KORA_RESULT *result, int32_t rank, char *candidate,
                       int16_t *score, char *side, float *position)
{
  if (mt == nullptr || result == nullptr || candidate == nullptr || score == nullptr ||
      side == nullptr || position == nullptr)
    return KORA_ERR_ARGUMENT;
  const int32_t index = ~rank;
  if (index < 0 || static_cast<std::size_t>(index) >= result->ranked.size())
    return KORA_ERR_RANK;
  const KORA_RESULT::Ranked &ranked = result->ranked[static_cast<std::size_t>(index)];
  std::memcpy(candidate, ranked.text.c_str(), ranked.text.size() + 1);
  const int32_t clamped =
      std::clamp(ranked.score, static_cast<int32_t>(INT16_MIN), static_cast<int32_t>(INT16_MAX));
  *score = static_cast<int16_t>(clamped);
  *side = ranked.side;
  *position = ranked.position;
  return KORA_OK;
}

int32_t KORA_mtEndMatch(KORA_MT *mt, KORA_RESULT **result)
{
  if (mt == nullptr || result == nullptr)
    return KORA_ERR_ARGUMENT;
  kora::destroy(mt->lib, *result);
  *result = nullptr;
  return KORA_OK;
}

int32_t KORA_mtFreeCands(KORA_MT *mt, KORA_LIST **list)
{
  if (mt == nullptr || list == nullptr)
    return KORA_ERR_ARGUMENT;
  kora::destroy(mt->lib, *list);
  *list = nullptr;
  return KORA_OK;
}

int32_t KORA_mtFreeRules(KORA_RULES **rules)
{
  if (rules == nullptr)
    return KORA_ERR_ARGUMENT;
  if (*rules != nullptr)
    kora::destroy((*rules)->lib, *rules);
  *rules = nullptr;
  return KORA_OK;
}

int32_t KORA_mtClose(KORA_MT *mt)
{
  if (mt == nullptr)
    return KORA_ERR_ARGUMENT;
  kora::destroy(mt->lib, mt);
  return KORA_OK;
}

} // extern "C"
