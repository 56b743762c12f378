// The match-rule-file readers: the locator's field list (every field it
// keeps lies inside a candidate text) and the matching library's rules,
// which then score a few candidates.
#include "common/scratch_folder.h"

#include "korageo_mkey.h"
#include "le_instance.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

struct Matching {
  KORA_LIB *lib = nullptr;
  KORA_MK *mk = nullptr;
  KORA_STAN *stan = nullptr;
  KORA_MT *mt = nullptr;
};

// An engine instance for the locator's errors, and a matcher over the
// street-address key with "123 N MAIN ST" standardised into it.
Matching &matching()
{
  static Matching made = [] {
    Matching m;
    LE_INSTANCE *instance = nullptr;
    if (LE_init() != 0 || LE_instance_init(&instance) != 0)
      abort();
    const std::string key = "FIELD HN 10 HOUSE\nFIELD PD 2 PREDIR\nFIELD SN 40 NAME\n"
                            "FIELD ST 4 TYPE\nFIELD SD 2 SUFDIR\nFIELD ZN 10 ZONE\n"
                            "DIR N N\nTYPE ST ST\n";
    const std::string path = vlm_fuzz::write_scratch_file("key.stn", key.data(), key.size());
    char tokens[256];
    char classes[256];
    int16_t flag = 1;
    if (path.empty() || KORA_LibInit(&m.lib) == 0 || KORA_mkInit(m.lib, &m.mk) != KORA_OK ||
        KORA_asStanComp(path.c_str(), &m.stan, m.mk, nullptr) != KORA_OK ||
        KORA_asProcStan(m.stan, "123 N MAIN ST", tokens, classes, &flag, "") != KORA_OK ||
        KORA_mtInit(&m.mt, m.mk) != KORA_OK)
      abort();
    return m;
  }();
  return made;
}

const char *const kCandidates[] = {
    "100       198       101       199       N MAIN                                    ST  ", "1",
    "", "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  Matching &m = matching();
  const std::string path = vlm_fuzz::write_scratch_file("input.mat", data, size);
  if (path.empty())
    return 0;

  List *list = NewMFieldList();
  int32_t max_score = 0;
  MFieldList_read_match_rules(list, "input.mat", vlm_fuzz::scratch_folder().c_str(), &max_score);
  for (int32_t i = 0; i < ListGetCount(list); ++i) {
    const auto *field = static_cast<const MField *>(ListGet(list, i));
    if (field->Offset < 0 || field->Length < 1 || field->Offset > 32767 - field->Length ||
        strnlen(field->Name, sizeof field->Name) == sizeof field->Name ||
        strnlen(field->MKeyField, sizeof field->MKeyField) == sizeof field->MKeyField)
      __builtin_trap();
  }
  int32_t buffer = 0;
  MFieldList_calc_candidate_buffer(list, &buffer);
  ListDelete(list);

  KORA_RULES *rules = nullptr;
  if (KORA_mtLoad(m.mt, path.c_str(), "key", 0, &rules) == KORA_OK) {
    KORA_LIST *candidates = nullptr;
    if (KORA_mtNewList(m.mt, 90, &candidates) != KORA_OK)
      abort();
    for (const char *candidate : kCandidates)
      KORA_mtNewCand(m.mt, candidates, candidate);
    KORA_RESULT *result = nullptr;
    const int32_t status = KORA_mtMatch(m.mt, rules, candidates, &result);
    if (status != KORA_OK)
      __builtin_trap();
    int16_t previous = INT16_MAX;
    for (int32_t rank = 0; rank < 4; ++rank) {
      char text[91];
      int16_t score = 0;
      char side = 0;
      float position = 0.0f;
      if (KORA_mtGetCand(m.mt, result, ~rank, text, &score, &side, &position) != KORA_OK ||
          score > previous)
        __builtin_trap();
      previous = score;
    }
    KORA_mtEndMatch(m.mt, &result);
    KORA_mtFreeCands(m.mt, &candidates);
    KORA_mtFreeRules(&rules);
  }
  LE_clean_errors();
  return 0;
}
