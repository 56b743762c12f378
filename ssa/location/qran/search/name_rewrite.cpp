#include "search/name_rewrite.h"

#include "qran_vocabulary.h"

#include <sstream>
#include <strings.h>
#include <vector>

namespace
{

constexpr int32_t kAnyWord = -1;
constexpr int32_t kFirstWord = 0;

struct NameSubst {
  const char *key;
  const char *replacement;
  int32_t position;
};

// The first row that applies wins: "HIGHWAY" first becomes "STATE HWY",
// elsewhere "HWY"; "SAINT" becomes "ST" and "ST" "SAINT".
constexpr NameSubst kNameSubstTable[] = {
    {"INTERSTATE", "I", kAnyWord},      {"HWY", "STATE HWY", kFirstWord},
    {"HIGHWAY", "STATE HWY", kFirstWord}, {"HIGHWAY", "HWY", kAnyWord},
    {"SAINT", "ST", kAnyWord},          {"RR", "RANCH RD", kFirstWord},
    {"FM", "RANCH RD", kFirstWord},     {"F-M", "RANCH RD", kFirstWord},
    {"CNTRL", "CENTRAL", kAnyWord},     {"HSE", "HOUSE", kAnyWord},
    {"FLS", "FALLS", kAnyWord},         {"FLLS", "FALLS", kAnyWord},
    {"HLS", "HILLS", kAnyWord},         {"HL", "HILL", kAnyWord},
    {"HTS", "HEIGHTS", kAnyWord},       {"HGTS", "HEIGHTS", kAnyWord},
    {"HT", "HEIGHT", kAnyWord},         {"MEM", "MEMORIAL", kAnyWord},
    {"MLTRY", "MILITARY", kAnyWord},    {"MLTARY", "MILITARY", kAnyWord},
    {"EXEC", "EXECUTIVE", kAnyWord},    {"AVENUE", "", kFirstWord},
    {"AVE", "", kFirstWord},            {"VLG", "VILLAGE", kAnyWord},
    {"ST", "SAINT", kAnyWord},          {"FT", "FORT", kAnyWord},
    {"MT", "MOUNT", kAnyWord},          {"N", "NORTH", kFirstWord},
    {"S", "SOUTH", kFirstWord},         {"E", "EAST", kFirstWord},
    {"W", "WEST", kFirstWord},          {"ROAD", "RD", kAnyWord},
};

} // namespace

std::string SubstKey(const std::string &word, int32_t position)
{
  for (const NameSubst &row : kNameSubstTable)
    if ((row.position == kAnyWord || row.position == position) &&
        strcasecmp(row.key, word.c_str()) == 0)
      return row.replacement;
  return word;
}

std::optional<std::string> WiseProcessName(const std::string &name)
{
  std::istringstream words(name);
  std::string word, rewritten;
  for (int32_t position = 0; words >> word; ++position) {
    const std::string replacement = SubstKey(word, position);
    if (replacement.empty())
      continue;
    if (!rewritten.empty())
      rewritten += ' ';
    rewritten += replacement;
  }
  if (SoundexCompFunc(rewritten.c_str(), name.c_str()) == 0)
    return std::nullopt;
  return rewritten;
}
