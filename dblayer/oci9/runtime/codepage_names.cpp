// The built-in code page names and what follows from a code page number.
#include "runtime/codepage_names.h"

#include <array>
#include <cstring>

namespace
{

// Position i holds the name of number i + 1; the last two come only from LANG.
constexpr std::array<const char *, 48> kNames = {
    "big5",   "tw_euc", "zh",     "sjis",  "jpn_euc", "ko",    "88591",    "88592",
    "88593",  "88594",  "88595",  "88596", "88597",   "88598", "88599",    "885910",
    "885913", "885915", "roman8", "437",   "850",     "851",   "852",      "855",
    "857",    "860",    "861",    "862",   "863",     "864",   "865",      "866",
    "869",    "708",    "720",    "737",   "775",     "1250",  "1251",     "1252",
    "1253",   "1254",   "1255",   "1256",  "1257",    "1258",  "dechanyu", "th",
};

constexpr int32_t kBuiltInCount = 46;

} // namespace

const char *db_codepage_name(int32_t number)
{
  if (number < 1 || number > static_cast<int32_t>(kNames.size())) {
    return nullptr;
  }
  return kNames[static_cast<size_t>(number - 1)];
}

int32_t db_codepage_number(const char *name)
{
  if (name == nullptr) {
    return 0;
  }
  for (int32_t i = 0; i < kBuiltInCount; ++i) {
    if (std::strcmp(kNames[static_cast<size_t>(i)], name) == 0) {
      return i + 1;
    }
  }
  return 0;
}

int32_t db_codepage_width(int32_t number)
{
  if (number == CODEPAGE_TW_EUC) {
    return 4;
  }
  if (number >= CODEPAGE_88591 && number != CODEPAGE_DECHANYU) {
    return 1;
  }
  return number == 0 ? 0 : 2;
}

void db_codepage_describe(CODEPAGE_INFO *info, int32_t number)
{
  info->number = number;
  info->width = db_codepage_width(number);
  std::memset(info->name, 0, sizeof info->name);
  if (const char *name = db_codepage_name(number)) {
    std::strncpy(info->name, name, sizeof info->name - 1);
  }
}
